// The connection window: loading, connecting, the send queue and the socket's
// error and close events, against the scripted server over loopback.
#include "frmcon_fixture.h"

#include "core/errorreport.h"
#include "platform/codec.h"
#include "platform/errors.h"
#include "platform/events.h"
#include "platform/version.h"


using frmcontest::FrmConTest;
using testsupport::ScriptedServer;
using testutil::waitUntil;

namespace {

// Lets the posted socket events of the last moment run.
void settle()
{
    // Several rounds, because handling one event can post another. Meant for checks that nothing
    // happened, where there is no condition to wait for.
    for (int i = 0; i < 5; ++i)
        platform::DoEvents();
}

}  // namespace

TEST_F(FrmConTest, LoadsItsPicturesAndReportsAMissingOne)
{
    frmCon &con = Forms::get<frmCon>();
    for (const QPixmap &p : con.img)
        EXPECT_FALSE(p.isNull());
    EXPECT_FALSE(con.handCursor.pixmap().isNull());
    // Unloaded while the pictures are still whole. The windows below are made after the folder is
    // changed, so they have to read the changed files.
    Forms::unload<frmCon>();

    const QString dir = folder.path() + "/skins/";
    QFile::remove(dir + "bolt.gif");
    try {
        // Made directly and not through Forms::get, so Form_Load has to be called by hand. The
        // window is not registered with Forms and is destroyed when the try block is left.
        frmCon w;
        w.Form_Load();
        ADD_FAILURE() << "a missing picture must raise an error";
    } catch (const platform::RuntimeError &e) {
        EXPECT_EQ(e.number(), platform::err::FileNotFound);
    }
    // Now the file exists but cannot be decoded, which must raise a different error number from a
    // missing file.
    folder.write("skins/bolt.gif", "not a picture");
    try {
        frmCon w;
        w.Form_Load();
        ADD_FAILURE() << "an unreadable picture must raise an error";
    } catch (const platform::RuntimeError &e) {
        EXPECT_EQ(e.number(), platform::err::InvalidPicture);
    }
}

TEST_F(FrmConTest, ConnectingShowsStatusStopsTheTimerAndSendsVersion)
{
    folder.write("settings.ini",
                 "[Settings]\r\nVersion=0.9.0\r\nServiceWebServer=" + web.baseUrl().toLatin1() + "\r\n");
    ScriptedServer server;
    frmstart &start = Forms::get<frmstart>();
    // Running beforehand, so finding it stopped below shows that connecting did it.
    start.Timer1->setEnabled(true);
    frmCon &con = Forms::get<frmCon>();
    con.Winsock.RemoteHost = "127.0.0.1";
    con.Winsock.RemotePort = server.gamePort();
    con.Winsock.Connect();
    // The version the program was built as: an older settings.ini (one kept
    // from before an upgrade) does not hold it back.
    ASSERT_TRUE(server.expectLine(QStringLiteral("VERSION ") + platform::BuiltVersion()));
    EXPECT_EQ(start.label1->text(), "Connected to the server.");
    EXPECT_FALSE(start.Timer1->Enabled());
    EXPECT_TRUE(played(45));
}

TEST_F(FrmConTest, LinesQueuedDuringOneSendWaitLeaveInOneBlockInOrder)
{
    ScriptedServer server;
    frmCon &con = connectTo(server);
    // Blocks up to here, such as the one with the version line, are left out of the search at the
    // end.
    const int blocksBefore = server.rawBlocks().size();

    QByteArray queuedDuringWait;
    bool waitedOnFirst = false;
    // Runs inside the wait of the first send, before its completion arrives.
    QMetaObject::invokeMethod(
        &con,
        [&] {
            waitedOnFirst = con.gblnSendingData;
            con.SendToServer("CHAT second");
            con.SendToServer("CHAT third");
            queuedDuringWait = con.gstrDataWaitingToBeSent;
        },
        Qt::QueuedConnection);
    con.SendToServer("CHAT first");

    EXPECT_TRUE(waitedOnFirst);
    // The queue holds lines as they go on the wire, already scrambled with shift 5 and ended by a
    // CR: 12 bytes for "CHAT second" and 11 for "CHAT third".
    EXPECT_EQ(queuedDuringWait, testsupport::encodeWireLine("CHAT second", 5) +
                                    testsupport::encodeWireLine("CHAT third", 5))
        << "lines sent during the wait only join the queue";
    // SendToServer comes back only after the lines added during its wait have left too, so flag
    // and queue can be checked without another wait.
    EXPECT_FALSE(con.gblnSendingData);
    EXPECT_TRUE(con.gstrDataWaitingToBeSent.isEmpty());
    ASSERT_TRUE(server.expectLine("CHAT first"));
    ASSERT_TRUE(server.expectLine("CHAT second"));
    ASSERT_TRUE(server.expectLine("CHAT third"));

    const QByteArray pair = testsupport::encodeWireLine("CHAT second", 5) + testsupport::encodeWireLine("CHAT third", 5);
    bool together = false;
    for (const QByteArray &block : server.rawBlocks().mid(blocksBefore))
        together = together || block.contains(pair);
    EXPECT_TRUE(together) << "the two queued lines went out as one block";
}

TEST_F(FrmConTest, ScrambledLineGetsOneCrAndTheCallersTextStays)
{
    ScriptedServer server;
    frmCon &con = connectTo(server);
    const int blocksBefore = server.rawBlocks().size();

    const QString line = QStringLiteral("CHAT hi");
    con.SendToServer(line);
    // The scrambling must work on a copy; the caller's string is the readable text as before.
    EXPECT_EQ(line, "CHAT hi");
    ASSERT_TRUE(server.expectLine("CHAT hi"));

    // Character 8 plus the send shift 5 is a CR: no second one is added.
    const QString endsInCr = QStringLiteral("A") + QChar(8);
    con.SendToServer(endsInCr);
    ASSERT_TRUE(server.expectLine("A"));
    // The blocks are joined before the comparison, so only the bytes and their order count, not
    // how they were divided.
    ASSERT_TRUE(waitUntil([&] { return server.rawBlocks().size() >= blocksBefore + 2; }));
    QByteArray wire;
    for (const QByteArray &b : server.rawBlocks().mid(blocksBefore))
        wire += b;
    // "A" is 65, plus 5 gives 70, "F"; 8 plus 5 gives 13, the CR. A second CR would appear here as
    // an extra byte, even if the server read it as an empty line.
    EXPECT_EQ(wire, testsupport::encodeWireLine("CHAT hi", 5) + QByteArray("F\r"));
}

TEST_F(FrmConTest, SendingWhileClosedDropsTheLineForGood)
{
    ScriptedServer server;
    frmCon &con = Forms::get<frmCon>();
    // Nothing has been connected yet. The line must not wait in the queue, and the sending flag
    // must stay down, or the next line would only join the queue.
    con.SendToServer("CHAT lost");
    EXPECT_TRUE(con.gstrDataWaitingToBeSent.isEmpty());
    EXPECT_FALSE(con.gblnSendingData);

    connectTo(server);
    con.SendToServer("PING");
    ASSERT_TRUE(server.expectLine("PING"));
    // Had the lost line been kept, it would have gone out after connecting and would stand in this
    // list before the PING.
    EXPECT_EQ(server.allLines(), (QStringList{testutil::versionLine(), "PING"}));
}

TEST_F(FrmConTest, UnsendableCharacterIsRefusedWithARedNoticeAndTheSessionGoesOn)
{
    ScriptedServer server;  // client send shift 5
    frmCon &con = connectTo(server);
    frmchildchat &lobby = Forms::get<frmchildchat>();
    gintSessionState = 1;
    gintBusy = 0;

    // 260 does not fit in a byte, so the scrambled character has no place on the wire.
    const QString pastTheTop = QStringLiteral("CHAT caf") + QChar(0xFF);  // 255 + 5
    // This character has no byte in the code page, so it fails before any shift is applied.
    const QString notInCodePage = QStringLiteral("CHAT ") + QChar(0x4E2D);
    // Byte 8 scrambles to CR (8 + 5): mid-line it would cut the line in two
    // and let the rest reach the server as a command of its own.
    const QString splitsOnTheWire = QStringLiteral("CHAT hi") + QChar(8) + QStringLiteral("QUIT 0 0 0");
    for (const QString &line : {pastTheTop, notInCodePage, splitsOnTheWire}) {
        SCOPED_TRACE(line.toStdString());
        // Emptied each time, so the notice found below belongs to this line and not to the one
        // before.
        lobby.chatin->setText(QString());
        con.SendToServer(line);
        EXPECT_TRUE(con.gstrDataWaitingToBeSent.isEmpty());
        // The language file's text.
        EXPECT_TRUE(lobby.chatin->Text().contains("Not sent: the line cannot be sent."))
            << lobby.chatin->Text().toStdString();
        // The cursor returned by find has the match selected, so its character format is that of
        // the notice's own text.
        QTextCursor c = lobby.chatin->document()->find("cannot be sent");
        ASSERT_FALSE(c.isNull());
        EXPECT_EQ(c.charFormat().foreground().color(), QColor(255, 0, 0));
    }
    EXPECT_TRUE(boxes.records().empty()) << "no error report";
    EXPECT_EQ(gintBusy, 0);
    EXPECT_FALSE(platform::programEnded());
    EXPECT_EQ(con.Winsock.State(), platform::Winsock::sckConnected);

    con.SendToServer("CHAT still here");
    ASSERT_TRUE(server.expectLine("CHAT still here"));
    // The exact list also rules out a part of a refused line: neither "CHAT hi" nor the "QUIT 0 0
    // 0" behind the CR may have reached the server.
    EXPECT_EQ(server.allLines(), (QStringList{testutil::versionLine(), "CHAT still here"}));
}

TEST_F(FrmConTest, RefusedConnectionChangesNothing)
{
    const testutil::RefusingPort refusing;
    const quint16 port = refusing.port();

    frmstart &start = Forms::get<frmstart>();
    start.show();
    // Recognisable values in the label, the port box and LocalPort, so that any change by the
    // error handler would show.
    start.label1->setText("Connecting...");
    start.txtproxy_port->setText("2345");
    frmCon &con = Forms::get<frmCon>();
    con.Winsock.RemoteHost = "127.0.0.1";
    con.Winsock.RemotePort = port;
    con.Winsock.LocalPort = 0;
    con.Winsock.Connect();
    ASSERT_TRUE(waitUntil([&] { return con.Winsock.State() == platform::Winsock::sckError; }));
    // The state can change before the last posted events have run, so they get their turn before
    // the checks that nothing was touched.
    settle();
    EXPECT_EQ(start.label1->text(), "Connecting...");
    EXPECT_EQ(start.txtproxy_port->text(), "2345");
    EXPECT_EQ(con.Winsock.LocalPort, 0);
    EXPECT_EQ(con.Winsock.State(), platform::Winsock::sckError) << "left to the start window's timer";
    EXPECT_TRUE(boxes.records().empty());
}

TEST_F(FrmConTest, OtherErrorDuringLoginReconnectsFromANewPort)
{
    ScriptedServer server;
    frmstart &start = Forms::get<frmstart>();
    // The visible start window is what makes this an error during login; the lobby test below
    // hides it and expects no reconnect.
    start.show();
    frmCon &con = connectTo(server);
    ASSERT_TRUE(server.waitForClient());

    // The handler is called directly, so no real network failure has to be produced. Unlike a
    // refused connection, this error makes it try again.
    con.Winsock_Error(10053, "Connection aborted");
    // The port differs from run to run, so it is read back from the text box; the range is
    // checked, and LocalPort and the label must agree with it.
    const int port = start.txtproxy_port->text().toInt();
    EXPECT_GE(port, 1000);
    EXPECT_LE(port, 4999);
    EXPECT_EQ(con.Winsock.LocalPort, port);
    // No space before the number: port 2345 gives "Port busy, now trying2345".
    EXPECT_EQ(start.label1->text(), "Port busy, now trying" + QString::number(port));
    ASSERT_TRUE(server.expectLine(testutil::versionLine())) << "connected again";
    EXPECT_EQ(con.Winsock.State(), platform::Winsock::sckConnected);
}

TEST_F(FrmConTest, OtherErrorInTheLobbyOnlyClosesTheSocket)
{
    ScriptedServer server;
    frmCon &con = connectTo(server);
    Forms::get<frmstart>().hide();  // loaded, not visible: the player is in the lobby
    gintSessionState = 1;
    // Zero beforehand, so a port chosen for a reconnect would be noticed.
    con.Winsock.LocalPort = 0;

    con.Winsock_Error(10053, "Connection aborted");
    EXPECT_EQ(con.Winsock.State(), platform::Winsock::sckClosed);
    EXPECT_EQ(con.Winsock.LocalPort, 0);
    EXPECT_TRUE(boxes.records().empty());
    EXPECT_FALSE(platform::programEnded());
    // The closed socket is treated like one never opened: the line is dropped and does not wait
    // for a later connection.
    con.SendToServer("CHAT nobody hears");
    EXPECT_TRUE(con.gstrDataWaitingToBeSent.isEmpty());
}

TEST_F(FrmConTest, ServerCloseDuringLoginShowsTheBoxAndEnds)
{
    ScriptedServer server;
    connectTo(server);
    Forms::get<frmstart>();
    server.disconnectClient();
    ASSERT_TRUE(waitUntil([] { return platform::programEnded(); }));
    // An assertion that stops the test, because the lines below read the first record and there
    // must be one.
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_EQ(boxes.records()[0].text, "The server closed the connection.");
    EXPECT_EQ(boxes.records()[0].title, "Corvanth");
    // This tells the two endings apart: ShutDown would have unloaded the start window, as it
    // unloads the lobby in the next test.
    EXPECT_TRUE(Forms::isLoaded<frmstart>()) << "during login the program ends without ShutDown";
    EXPECT_EQ(Forms::get<frmCon>().Winsock.State(), platform::Winsock::sckClosed);
}

TEST_F(FrmConTest, ServerCloseInTheLobbyShowsTheBoxThenShutsDown)
{
    ScriptedServer server;
    connectTo(server);
    Forms::get<frmchildchat>();
    // State 1 is the lobby. The same close by the server must now show the same box but end
    // through ShutDown, which unloads the windows.
    gintSessionState = 1;
    server.disconnectClient();
    ASSERT_TRUE(waitUntil([] { return platform::programEnded(); }));
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_EQ(boxes.records()[0].text, "The server closed the connection.");
    EXPECT_FALSE(Forms::isLoaded<frmchildchat>());
    EXPECT_FALSE(Forms::isLoaded<frmCon>());
}

TEST_F(FrmConTest, ServerCloseWhileQuittingEndsWithoutABox)
{
    ScriptedServer server;
    connectTo(server);
    Forms::get<frmchildchat>();
    // State 2 means that the player is already quitting, so the server's close is expected and the
    // box is left out. The windows must still be unloaded as in the lobby.
    gintSessionState = 2;
    server.disconnectClient();
    ASSERT_TRUE(waitUntil([] { return platform::programEnded(); }));
    EXPECT_TRUE(boxes.records().empty());
    EXPECT_FALSE(Forms::isLoaded<frmchildchat>()) << "ended through the ordinary shut-down";
    EXPECT_FALSE(Forms::isLoaded<frmCon>());
}
