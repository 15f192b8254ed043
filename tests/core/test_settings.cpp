/*
 * Checks the settings getters against settings.ini in the program folder: a value in the
 * [Settings] section wins, and a missing or unusable one gives the built-in fallback. Each test
 * that writes a file first resets the globals and makes a temporary program folder, so neither
 * earlier state nor a real file shows through. The last test compares the fallbacks with the file
 * the build lays out.
 */
#include "core/globals.h"
#include "core/ini.h"
#include "core/settings.h"
#include "platform/version.h"
#include "tests/support/testutil.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The expected values, preset to the fallbacks, so a test changes only the fields its settings
// file is meant to alter.
struct Defaults {
    QString serviceWebServer = "http://127.0.0.1:6061";
    int sendShift = 5;
    int receiveShift = 7;
    QString version = platform::BuiltVersion();
    QString partnerSite = "http://127.0.0.1:6061/partner.html";
    QString homePage = "http://127.0.0.1:6061/";
    QString deckSite = "127.0.0.1";
    QString supportEmail = "support@corvanth.invalid";
    QString specialCard = "Lorrel";
};

void ExpectSettings(const Defaults &d)
{
    EXPECT_EQ(ServiceWebServer(), d.serviceWebServer);
    EXPECT_EQ(SendShift(), d.sendShift);
    EXPECT_EQ(ReceiveShift(), d.receiveShift);
    EXPECT_EQ(ProgramVersion(), d.version);
    EXPECT_EQ(PartnerSite(), d.partnerSite);
    EXPECT_EQ(HomePage(), d.homePage);
    EXPECT_EQ(DeckSite(), d.deckSite);
    EXPECT_EQ(SupportEmail(), d.supportEmail);
    EXPECT_EQ(SpecialCard(), d.specialCard);
}

}  // namespace

TEST(Settings, WithoutSettingsFileTheDefaultsHold)
{
    ResetGlobals();
    testutil::TempProgramFolder folder;
    ExpectSettings(Defaults{});
}

TEST(Settings, ValuesComeFromTheSettingsSection)
{
    ResetGlobals();
    testutil::TempProgramFolder folder;
    // Covers a doubled slash at the end of an address, blanks around a number and a DeckSite under
    // [Other], which must not count. PartnerSite and HomePage are left out and keep their
    // fallbacks.
    folder.write("settings.ini",
                 "[Settings]\r\nServiceWebServer=http://example.invalid:8080//\r\nSendShift=3\r\n"
                 "ReceiveShift= 11 \r\nVersion=2.5.1\r\nSupportEmail=help@example.invalid\r\n"
                 "SpecialCard=Golden Wyrm\r\n[Other]\r\nDeckSite=wrong.invalid\r\n");
    Defaults expected;
    expected.serviceWebServer = "http://example.invalid:8080";  // no trailing slash
    expected.sendShift = 3;
    expected.receiveShift = 11;
    // Version=2.5.1 names no other program: the version stays the built one.
    expected.supportEmail = "help@example.invalid";
    expected.specialCard = "Golden Wyrm";
    ExpectSettings(expected);
}

TEST(Settings, NumbersTakeTheLeadingNumberElseTheFallback)
{
    ResetGlobals();
    testutil::TempProgramFolder folder;
    // "12abc" gives 12. "abc" and the empty value hold no leading number, so they give the
    // fallback 9 and not 0.
    folder.write("settings.ini", "[Settings]\r\nA=12abc\r\nB=abc\r\nC=\r\nD=-4\r\n");
    EXPECT_EQ(SettingInt("A", 9), 12);
    EXPECT_EQ(SettingInt("B", 9), 9);
    EXPECT_EQ(SettingInt("C", 9), 9);
    EXPECT_EQ(SettingInt("D", 9), -4);
    EXPECT_EQ(SettingInt("Missing", 9), 9);
    EXPECT_EQ(Setting("Missing", "fb"), "fb");
}

// The built-in fallbacks and the settings file the build lays out must agree.
TEST(Settings, BuildsSettingsFileMatchesTheFallbacks)
{
    const QString built = testutil::builtProgramFolder();
    if (built.isEmpty() || !QFileInfo::exists(built + "/settings.ini"))
        GTEST_SKIP() << "no laid-out program folder";
    const QString file = built + "/settings.ini";
    const Defaults d;
    // Read straight from the file: the getters would cover up a missing key with the very fallback
    // it is compared to.
    EXPECT_EQ(ReadIni("Settings", "ServiceWebServer", file), d.serviceWebServer);
    EXPECT_EQ(ReadIni("Settings", "SendShift", file), QString::number(d.sendShift));
    EXPECT_EQ(ReadIni("Settings", "ReceiveShift", file), QString::number(d.receiveShift));
    EXPECT_EQ(ReadIni("Settings", "Version", file), d.version);
    EXPECT_EQ(ReadIni("Settings", "PartnerSite", file), d.partnerSite);
    EXPECT_EQ(ReadIni("Settings", "HomePage", file), d.homePage);
    EXPECT_EQ(ReadIni("Settings", "DeckSite", file), d.deckSite);
    EXPECT_EQ(ReadIni("Settings", "SupportEmail", file), d.supportEmail);
    EXPECT_EQ(ReadIni("Settings", "SpecialCard", file), d.specialCard);
}
