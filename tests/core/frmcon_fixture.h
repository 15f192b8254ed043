#pragma once
// A program folder with what the connection window loads, recorders for
// boxes, sounds and the end of the program, and a connected frmCon.
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmstart.h"
#include "core/globals.h"
#include "core/sound.h"
#include "lobby/frmchildchat.h"
#include "lobby/playerlist.h"
#include "platform/dialogs.h"
#include "platform/program.h"
#include "tests/support/scriptedserver.h"
#include "tests/support/testutil.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <gtest/gtest.h>

namespace frmcontest {

// The smallest GIF: one transparent pixel.
inline QByteArray TinyGif()
{
    static const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                        0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04,
                                        0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                        0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    return QByteArray(reinterpret_cast<const char *>(gif), sizeof gif);
}

// A cursor file: an icon file whose type word says cursor.
inline QByteArray TinyCursor()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "ico");
    writer.write(image);
    if (bytes.size() > 3)
        bytes[2] = 2;
    return bytes;
}

inline void WriteSkins(const testutil::TempProgramFolder &folder)
{
    // The connection window's, then the lobby window's.
    for (const char *name : {"trading.jpg", "card-back.gif", "card-zdblock.gif", "bolt.gif", "sword.gif",
                             "control-panel.jpg", "progress-bar.gif", "lorrel-laugh.gif"})
        folder.write(QStringLiteral("skins/") + name, TinyGif());
    folder.write("skins/handofzult.cur", TinyCursor());
}

// Sends the lines, then a PING: once its answer is back every line before it
// has been handled, and the client sent nothing else meanwhile. The wait is
// the longer in a sanitizer build, where a flood of lines on a busy machine
// takes several times as long.
inline ::testing::AssertionResult ServeLines(testsupport::ScriptedServer &server, const QStringList &lines)
{
    for (const QString &line : lines)
        server.sendLine(line);
    server.sendLine(QStringLiteral("PING"));
    if (server.expectLine(QStringLiteral("PING"), 5000 * testutil::timeScale()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no PING answer after: " << lines.join(" | ").toStdString();
}

// A picture of one colour in the given file format.
inline QByteArray SolidPicture(const char *format, const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A JPEG picture of one colour, small unless a size is given (the window
// skins are JPEG files).
inline QByteArray TinyJpeg(const QSize &size = QSize(8, 8), const QColor &colour = QColor(Qt::darkBlue))
{
    return SolidPicture("JPG", size, colour);
}

// What the start window needs to load quietly: its skin, the "element"
// folder that marks the program folder, and the service's web server (whose
// server list is empty, "Realm Down", unless a test serves one).
inline void WriteStartWindowNeeds(const testutil::TempProgramFolder &folder, testsupport::HttpServer &web)
{
    folder.write("skins/server.jpg", TinyJpeg());
    folder.write("element/.keep", "");
    web.listen();
    web.setRoute("/serverfiles/login_data.php", QByteArray());
    folder.write("settings.ini", "[Settings]\r\nServiceWebServer=" + web.baseUrl().toLatin1() + "\r\n");
}

inline const char *kLanguage =
    "[Main]\r\n"
    "connected=Connected to the server.\r\n"
    "proxyinuse=Port busy, now trying \r\n"
    "closewinsock=The server closed the connection.\r\n"
    "disconnected=You were disconnected.\r\n"
    "ingame=You cannot quit during a game.\r\n"
    "linetoolong=A line was too long.\r\n"
    "Update=A new version is out.\r\n"
    "programerror=Error\r\n"
    "unsendable=Not sent: the line cannot be sent.\r\n"
    "subprocedure=in\r\n"
    "[Blocks]\r\n"
    "error=Error\r\n";

// The connection window's texts with more lines at the end of [Main] and
// of [Blocks].
inline QByteArray LanguageWith(const QByteArray &main, const QByteArray &blocks)
{
    QByteArray language(kLanguage);
    language.replace("[Blocks]\r\n", main + "[Blocks]\r\n" + blocks);
    return language;
}

// An input box's answer: the text typed ("" for Cancel).
inline platform::DialogAnswer Typed(const QString &text)
{
    platform::DialogAnswer answer;
    answer.text = text;
    return answer;
}

// The lobby's player list with these entries, the given one selected (one
// not listed: none).
inline void ShowPlayers(PlayerList &list, const QStringList &entries, const QString &selected)
{
    list.Clear();
    for (const QString &e : entries)
        list.AddItem(e);
    list.setListIndex(-1);
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.List(i) == selected)
            list.setListIndex(i);
}

// Nothing went out before this: the next line the server sees is a marker
// sent now.
inline ::testing::AssertionResult NothingSent(testsupport::ScriptedServer &server, frmCon &con)
{
    con.SendToServer(QStringLiteral("MARK"));
    if (server.expectLine(QStringLiteral("MARK")))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << server.lastError().toStdString();
}

class FrmConTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteSkins(folder);
        WriteStartWindowNeeds(folder, web);
        folder.write("data/english.clt", kLanguage);
        for (int id : {27, 45})
            if (!SoundFileName(id).isEmpty())
                folder.write("wavs/" + SoundFileName(id), "RIFF");
        ResetGlobals();
        gstrLanguage = QStringLiteral("english");
        platform::resetProgramEnded();
        previousPlayer = setSoundPlayer([this](const QString &path) { sounds << QFileInfo(path).fileName(); });
    }

    void TearDown() override
    {
        Forms::unload<frmchildchat>();
        Forms::unload<frmstart>();
        Forms::unload<frmCon>();
        Forms::DestroyUnloaded();  // gone before the next test
        setSoundPlayer(previousPlayer);
        platform::resetProgramEnded();
        ResetGlobals();
    }

    // Connects frmCon to the server and takes the VERSION line it sends.
    frmCon &connectTo(testsupport::ScriptedServer &server)
    {
        frmCon &con = Forms::get<frmCon>();
        con.Winsock.RemoteHost = QStringLiteral("127.0.0.1");
        con.Winsock.RemotePort = server.gamePort();
        con.Winsock.Connect();
        EXPECT_TRUE(server.waitForClient());
        EXPECT_TRUE(server.expectLine(testutil::versionLine()));
        EXPECT_TRUE(testutil::waitUntil([&] { return !con.gblnSendingData; }));
        return con;
    }

    bool played(int id) const { return sounds.contains(SoundFileName(id)); }

    testutil::TempProgramFolder folder;
    testsupport::HttpServer web;  // the service's web server
    platform::DialogRecorder boxes;
    QStringList sounds;
    std::function<void(const QString &)> previousPlayer;
};

}  // namespace frmcontest
