/*
 * Prepares a program folder and a scripted server so that tests can drive the start and account
 * windows. SetUp lets the base fixture lay down its files and then writes over the language file
 * and settings.ini, so a window loaded afterwards reads this fixture's texts and web address.
 * Played sounds and opened addresses land in lists that tests read, and TearDown undoes the set-up
 * in reverse order.
 */
#pragma once
// The start window against a scripted server: the program folder of the
// connection window's fixture, the texts and sounds the start and account
// windows use, and the service's web server pointing at the scripted server.
#include "frmcon_fixture.h"

#include "core/frmcreate.h"
#include "core/frmstart.h"
#include "platform/shell.h"

#include <QDir>

namespace startwindowtest {

inline const char *kLanguage =
    "[Main]\r\n"
    "connected=Connected to the server.\r\n"
    "connecting=Connecting...\r\n"
    "connfailed=Could not connect.\r\n"
    "proxyinuse=Port in use, now port \r\n"
    "pickserver=Pick a server.\r\n"
    "filereceived=Server list received.\r\n"
    "invalidcharacters=Letters, digits and - only.\r\n"
    "wrongplace=Not in the program folder.\r\n"
    "nonickname=Type a nickname.\r\n"
    "badnick=3 to 12 characters.\r\n"
    "noemail=Type an e-mail address.\r\n"
    "invalidemail=That address is not valid.\r\n"
    "closewinsock=The server closed the connection.\r\n"
    "programerror=Error\r\n"
    "subprocedure=in\r\n"
    "[Blocks]\r\n"
    "error=Error\r\n"
    "placementerror=Placement\r\n";

class StartWindowTest : public frmcontest::FrmConTest {
protected:
    void SetUp() override
    {
        // Has to come first: the base writes its own english.clt and settings.ini, which would
        // otherwise replace the ones written below.
        FrmConTest::SetUp();
        folder.write("data/english.clt", kLanguage);
        for (int id : {1, 2, 32, 44, 49})
            folder.write("wavs/" + SoundFileName(id), "RIFF");
        pointSettingsAt(server.httpBaseUrl());
        previousOpener = platform::setShellOpener([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
    }

    void TearDown() override
    {
        // The account window goes before the base unloads the other windows and destroys whatever
        // was unloaded.
        Forms::unload<frmcreate>();
        platform::setShellOpener(previousOpener);
        FrmConTest::TearDown();
    }

    void pointSettingsAt(const QString &webServer)
    {
        folder.write("settings.ini", "[Settings]\r\nServiceWebServer=" + webServer.toLatin1() + "\r\n");
    }

    frmstart &load() { return Forms::get<frmstart>(); }

    QStringList gridItems(const frmstart &start) const
    {
        QStringList items;
        for (int i = 0; i < start.grid->count(); ++i)
            items << start.grid->item(i)->text();
        return items;
    }

    // Clicks the entry of that name in the server list.
    void pick(frmstart &start, const QString &name)
    {
        // The whole text must match. A failed ASSERT leaves only this helper, so the calling test
        // runs on with nothing picked.
        const auto found = start.grid->findItems(name, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << name.toStdString();
        start.grid->setCurrentItem(found.first());
    }

    QStringList tempLists() const
    {
        // Gives bare file names, and only from the program folder itself, not its subfolders.
        return QDir(folder.path()).entryList({"tmp*.ini"}, QDir::Files);
    }

    int soundCount(int id) const { return static_cast<int>(sounds.count(SoundFileName(id))); }

    testsupport::ScriptedServer server;
    QStringList opened;  // addresses handed to the desktop
    std::function<bool(const QUrl &)> previousOpener;
};

}  // namespace startwindowtest
