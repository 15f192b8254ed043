/*
 * Checks what HandleError does with an error text and a procedure code: the sound, the box, the
 * busy flag and, on a live connection, the QUIT line and the end of the program. The fixture's
 * hooks write sounds and boxes into one log, so tests can check their order and the value of
 * gintBusy while the box is open. Code 645 only reports; the other codes tried also switch the
 * lobby actions off or shut the program down. The last test covers Steps, which runs callables for
 * as long as their owner lives.
 */
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/sound.h"
#include "platform/dialogs.h"
#include "platform/program.h"
#include "tests/support/scriptedserver.h"
#include "tests/support/testutil.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// A program folder with a language file, the error sound and the pictures
// frmCon loads; every sound and box goes into one log, with the busy flag as
// it was when the box showed.
class ErrorReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobals();
        platform::resetProgramEnded();
        gstrLanguage = "english";
        folder.write("data/english.clt",
                     "[Main]\r\nprogramerror=A program error occurred:\r\nsubprocedure=\"Procedure \"\r\n");
        folder.write("wavs/error.WAV", "RIFF");
        // The nickname and the settings file go together: the .kvc file is named after it and
        // holds the sound option.
        gstrNick = "tester";
        folder.write("config/tester.kvc", "[Options]\r\nSounds=1\r\n");
        previousPlayer = setSoundPlayer([this](const QString &path) { log << "sound " + QFileInfo(path).fileName(); });
        previousResponder = platform::setDialogResponder([this](const platform::DialogRecord &r) {
            boxes.push_back(r);
            log << "box busy " + QString::number(gintBusy);
            return platform::DialogAnswer{};
        });
    }
    void TearDown() override
    {
        // Unloaded while the hooks are still in place, so a sound or box from closing the window
        // reaches the log. The hooks capture this fixture and must be put back before it is gone.
        Forms::unload<frmCon>();
        setSoundPlayer(previousPlayer);
        platform::setDialogResponder(previousResponder);
        platform::resetProgramEnded();
    }

    // frmCon connected to a scripted server, its greeting taken.
    frmCon &connectedCon(testsupport::ScriptedServer &server)
    {
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        QImage(4, 4, QImage::Format_RGB32).save(&png, "PNG");
        for (const char *name : {"trading.jpg", "card-back.gif", "card-zdblock.gif", "bolt.gif", "sword.gif"})
            folder.write(QString("skins/") + name, png.data());
        // A cursor file: the icon format with the cursor's type.
        QBuffer cur;
        cur.open(QIODevice::WriteOnly);
        QImage(4, 4, QImage::Format_ARGB32).save(&cur, "ICO");
        QByteArray cursor = cur.data();
        // The type is a little-endian word at bytes 2 and 3 of the header, 1 for an icon and 2 for
        // a cursor, so changing the low byte is enough.
        cursor[2] = 2;
        folder.write("skins/handofzult.cur", cursor);
        frmCon &con = Forms::get<frmCon>();
        con.Winsock.RemoteHost = "127.0.0.1";
        con.Winsock.RemotePort = server.gamePort();
        con.Winsock.Connect();
        // State 7 is connected. Both ends are waited for, since the client can count as connected
        // before the server has taken the connection.
        EXPECT_TRUE(testutil::waitUntil([&] { return con.Winsock.State() == 7 && server.hasClient(); }));
        EXPECT_TRUE(server.expectLine(testutil::versionLine()));
        // Drops whatever loading and connecting logged, so that tests see only what HandleError
        // adds.
        log.clear();
        return con;
    }

    testutil::TempProgramFolder folder;
    QStringList log;
    std::vector<platform::DialogRecord> boxes;
    std::function<void(const QString &)> previousPlayer;
    platform::DialogResponder previousResponder;
};

}  // namespace

TEST_F(ErrorReport, BoxTextTitleAndIcon)
{
    struct Row {
        QString error;
        int code;
        QString text;
    };
    // The text is programerror, a space, the error, a space, subprocedure and the code. The
    // language file quotes "Procedure " to keep its last space before the number. An empty error
    // leaves the two joining spaces side by side.
    const Row rows[] = {
        {"Subscript out of range", 47, "A program error occurred: Subscript out of range Procedure 47"},
        {"Overflow", 9, "A program error occurred: Overflow Procedure 9"},
        {"Printer error", 645, "A program error occurred: Printer error Procedure 645"},
        {"", 110, "A program error occurred:  Procedure 110"},
    };
    for (const Row &row : rows) {
        boxes.clear();
        HandleError(row.error, row.code);
        ASSERT_EQ(boxes.size(), 1u) << row.code;
        EXPECT_EQ(boxes[0].text, row.text);
        EXPECT_EQ(boxes[0].title, "Error");
        EXPECT_EQ(boxes[0].style, platform::vbCritical | platform::vbOKOnly);
    }
}

TEST_F(ErrorReport, WithoutLanguageFileTheBoxStillShowsErrorAndCode)
{
    gstrLanguage = "missing";
    HandleError("Overflow", 131);
    ASSERT_EQ(boxes.size(), 1u);
    // Both language texts are empty here, so only the joining spaces remain: one before "Overflow"
    // and one before 131.
    EXPECT_EQ(boxes[0].text, " Overflow 131");
}

TEST_F(ErrorReport, ReportOnlyCodeHoldsTheLobbyForItsBoxAndGivesItBack)
{
    // Off before the box either way; afterwards as it was found: a free
    // player is free again, a busy one (a match running) stays busy.
    for (const int found : {0, -1}) {
        SCOPED_TRACE(found);
        log.clear();
        // Marks a match as running, to show that a report-only code does not end the program even
        // then.
        gintCwMatch = -1;
        gintBusy = found;
        HandleError("Printer error", 645);
        // The box sees -1 in both rounds. In the round that starts at 0, the flag was therefore
        // changed before the box and put back after it.
        EXPECT_EQ(log, (QStringList{"sound error.WAV", "box busy -1"}));
        EXPECT_EQ(gintBusy, found);
        EXPECT_FALSE(platform::programEnded());
    }
}

TEST_F(ErrorReport, OtherCodesWhileNotConnectedReportAndGoOn)
{
    HandleError("File not found: skins/start.gif", 47);
    // The reverse of code 645: the flag is still 0 while the box is open and turns to -1 only
    // afterwards, where it stays.
    EXPECT_EQ(log, (QStringList{"sound error.WAV", "box busy 0"}));
    EXPECT_EQ(gintBusy, -1) << "the lobby actions go off after the box";
    EXPECT_FALSE(platform::programEnded());
}

TEST_F(ErrorReport, OnlyTheFirstRunningBoardIsDisabled)
{
    struct Row {
        int cw, zd, kv;
        QString board;
    };
    // A running match is -1 for the first and third flags but 1 for the second. They are tested in
    // that order, so with all three set only "frmcardwars" is named. The last row turns each sign
    // round and matches nothing.
    const Row rows[] = {
        {-1, 1, -1, "frmcardwars"}, {0, 1, -1, "frmorrowind"}, {0, 0, -1, "frmplaying"},
        {0, 0, 0, ""},
        // Flags are tested for their own set value only.
        {1, -1, 1, ""},
    };
    for (const Row &row : rows) {
        gintCwMatch = row.cw;
        gintZdMatch = row.zd;
        gintKvMatch = row.kv;
        EXPECT_EQ(DisableRunningBoard(), row.board) << row.cw << " " << row.zd << " " << row.kv;
    }
}

TEST_F(ErrorReport, ConnectedOtherCodeSendsQuitAndShutsDown)
{
    testsupport::ScriptedServer server;
    ASSERT_TRUE(server.listen());
    connectedCon(server);
    gintSessionState = 1;
    // Three different numbers, so that a swapped argument in the QUIT line would show.
    gintTopBannerClicks = 3;
    gintBottomBannerClicks = 4;
    glngAdminMinutes = 125;

    HandleError("Overflow", 110);

    EXPECT_EQ(log, (QStringList{"sound error.WAV", "box busy 0"}));
    // QUIT has to go out before the connection closes, or the server would never see it.
    EXPECT_TRUE(server.expectLine("QUIT 3 4 125"));
    EXPECT_TRUE(server.waitForDisconnect());
    EXPECT_TRUE(platform::programEnded());
    EXPECT_EQ(Forms::loaded<frmCon>(), nullptr);
    // Nothing may follow QUIT on the line.
    EXPECT_EQ(server.pending(), QStringList{});
}

TEST_F(ErrorReport, ConnectedReportOnlyCodeLeavesTheSessionAlone)
{
    testsupport::ScriptedServer server;
    ASSERT_TRUE(server.listen());
    frmCon &con = connectedCon(server);
    gintSessionState = 1;

    HandleError("Printer error", 645);

    EXPECT_EQ(log, (QStringList{"sound error.WAV", "box busy -1"}));
    EXPECT_FALSE(platform::programEnded());
    // The same object as before, so the window was neither unloaded nor loaded anew.
    ASSERT_EQ(Forms::loaded<frmCon>(), &con);
    EXPECT_EQ(con.Winsock.State(), 7);
    // The next line the client sends is the next one the server sees.
    con.SendToServer("CHAT still here");
    EXPECT_TRUE(server.expectLine("CHAT still here"));
}

TEST_F(ErrorReport, LoadedButClosedConnectionSendsNothing)
{
    testsupport::ScriptedServer server;
    ASSERT_TRUE(server.listen());
    frmCon &con = connectedCon(server);
    // Only the socket closes and frmCon stays loaded, so a loaded window alone must not count as a
    // connection.
    con.Winsock.Close();
    ASSERT_TRUE(server.waitForDisconnect());

    HandleError("Overflow", 121);

    EXPECT_FALSE(platform::programEnded());
    EXPECT_EQ(Forms::loaded<frmCon>(), &con);
    EXPECT_EQ(gintBusy, -1);
    // The greeting from connecting is the only line the server ever got; no QUIT was tried.
    EXPECT_EQ(server.allLines(), QStringList{testutil::versionLine()});
}

TEST(Steps, AFailingStepCostsOnlyItselfAndNoStepRunsOnceTheOwnerIsGone)
{
    // A bare pointer, because the third step deletes the owner itself.
    auto *owner = new QObject;
    Steps step(owner);
    QStringList ran;
    // The result tells whether the owner is still alive, not whether the step succeeded. The
    // exception ends inside the call, which still returns true.
    EXPECT_TRUE(step([&] {
        ran << "fails";
        throw platform::RuntimeError(platform::err::FileNotFound, QStringLiteral("missing"));
    }));
    EXPECT_TRUE(step([&] { ran << "after the failure"; }));
    // The owner dies while its own step is running, and that same call must already report it by
    // returning false.
    EXPECT_FALSE(step([&] {
        ran << "unloads";
        delete owner;
    }));
    EXPECT_FALSE(step.alive());
    EXPECT_FALSE(step([&] { ran << "after the unload"; }));
    EXPECT_EQ(ran, (QStringList{"fails", "after the failure", "unloads"}));
}
