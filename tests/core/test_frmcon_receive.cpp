// The receive loop: buffer, cut at CR, unscramble, command word, dispatch,
// against the scripted server over loopback (client receive shift 7).
#include "frmcon_fixture.h"

#include "core/dispatch.h"
#include "platform/events.h"

using frmcontest::FrmConTest;
using testsupport::ScriptedServer;
using testutil::waitUntil;

namespace {

// Bytes in frmCon's buffer not yet taken as lines.
qsizetype unread(const frmCon &con)
{
    return con.gstrDataWaitingToBeProcessed.pending();
}

// Keeps the recorder's order, so comparing the result with one list checks the number of boxes,
// their texts and their order together.
QStringList boxTexts(const platform::DialogRecorder &boxes)
{
    QStringList texts;
    for (const auto &r : boxes.records())
        texts << r.text;
    return texts;
}

// Compared with the box text as a whole, so the two spaces before "Try" count.
const QString kWrongPass = QStringLiteral("Whoops, you entered the wrong old password.  Try again.");
const QString kChanged = QStringLiteral("Your password has been changed.");

}  // namespace

TEST_F(FrmConTest, LineInTwoPiecesIsDispatchedOnceWhenItsCrArrives)
{
    ScriptedServer server;
    frmCon &con = connectTo(server);
    // left(4) is the scrambled "CHPA". Waiting until exactly those 4 bytes are pending keeps the
    // pieces apart: sent back to back, they could arrive joined and the test would no longer cover
    // a split line.
    const QByteArray wire = server.encode("CHPASS-OK");
    server.sendRaw(wire.left(4));
    ASSERT_TRUE(waitUntil([&] { return unread(con) == 4; }));
    EXPECT_TRUE(boxes.records().empty()) << "nothing of a line is dispatched before its CR";

    server.sendRaw(wire.mid(4));
    ASSERT_TRUE(waitUntil([&] { return !boxes.records().empty(); }));
    server.sendLine("PING");  // a later line as a marker
    // Lines are handled in arrival order, so this answer shows that everything before the PING is
    // done. A second dispatch of CHPASS-OK would have left a second box by now.
    ASSERT_TRUE(server.expectLine("PING"));
    EXPECT_EQ(boxTexts(boxes), QStringList{kChanged});
    EXPECT_EQ(boxes.records()[0].title, "Password Confirmed");
    EXPECT_EQ(boxes.records()[0].style, platform::vbOKOnly | platform::vbInformation);
    EXPECT_EQ(unread(con), 0);
}

TEST_F(FrmConTest, SeveralLinesInOneArrivalAreDispatchedInOrder)
{
    ScriptedServer server;
    connectTo(server);
    server.sendRaw(server.encode("CHPASS-WRONGPASS") + server.encode("CHPASS-OK") + server.encode("PING") +
                   server.encode("CHPASS-WRONGPASS"));
    ASSERT_TRUE(server.expectLine("PING"));
    // The last CHPASS-WRONGPASS follows the PING, so the PING's answer does not prove that its box
    // has been shown. Hence the separate wait for the third record.
    ASSERT_TRUE(waitUntil([&] { return boxes.records().size() == 3; }));
    EXPECT_EQ(boxTexts(boxes), (QStringList{kWrongPass, kChanged, kWrongPass}));
    EXPECT_EQ(boxes.records()[0].title, "Error");
    EXPECT_EQ(boxes.records()[0].style, platform::vbOKOnly | platform::vbCritical);
}

TEST_F(FrmConTest, OnlyExactCommandWordsAreDispatched)
{
    ScriptedServer server;
    frmCon &con = connectTo(server);
    for (const char *ignored : {"ping", "Ping", "PINGS", "NOSUCHWORD", "", " PING", "\tPING"})
        server.sendLine(ignored);
    server.sendLine("PING\r");        // a CR ending the word does not count
    server.sendLine("PING with fields");
    // Two lines should be answered here, "PING\r" and "PING with fields", so the answer is awaited
    // twice.
    ASSERT_TRUE(server.expectLine("PING"));
    ASSERT_TRUE(server.expectLine("PING"));
    // A last PING as marker: an answer to an ignored word would reach the server before this one
    // and lengthen the list below, which allows the version line and three PINGs.
    server.sendLine("PING");
    ASSERT_TRUE(server.expectLine("PING"));
    EXPECT_EQ(server.allLines(), (QStringList{testutil::versionLine(), "PING", "PING", "PING"}));
    EXPECT_EQ(unread(con), 0);

    // Goes through the whole table, so a word added later is covered too: it must be found as
    // written and not in lower case.
    for (const QString &w : DispatchWords()) {
        EXPECT_NE(FindHandler(w), nullptr) << w.toStdString();
        EXPECT_EQ(FindHandler(w.toLower()), nullptr) << w.toStdString();
    }
}

TEST_F(FrmConTest, IntcheckClearsTheBannerCountersOnly)
{
    ScriptedServer server;
    connectTo(server);
    // Nonzero beforehand, so a zero afterwards can only come from the handler. The admin minutes
    // are the control value that must survive.
    gintTopBannerClicks = 3;
    gintBottomBannerClicks = 4;
    glngAdminMinutes = 12;
    server.sendLine("INTCHECK");
    // INTCHECK gives the server no answer to wait for. The PING behind it does, and by then the
    // counters have been handled.
    server.sendLine("PING");
    ASSERT_TRUE(server.expectLine("PING"));
    EXPECT_EQ(gintTopBannerClicks, 0);
    EXPECT_EQ(gintBottomBannerClicks, 0);
    EXPECT_EQ(glngAdminMinutes, 12);
}

TEST_F(FrmConTest, TextArrivingWhileBlockedIsDiscarded)
{
    ScriptedServer server;  // encodes as the server does; no connection needed
    frmCon &con = Forms::get<frmCon>();
    con.packetblock = 1;
    const QByteArray ok = server.encode("CHPASS-OK");
    // Called directly, without a socket, so the result can be checked as soon as it returns. The 3
    // odd bytes at the end matter: dropping only complete lines would leave them pending.
    con.receiveBytes(ok + ok + ok.left(3));
    EXPECT_TRUE(boxes.records().empty());
    EXPECT_EQ(unread(con), 0) << "nothing after UPDATE is kept";

    // Lifting the block by hand shows whether anything was kept. With the 3 bytes still there the
    // next line would read "CHPCHPASS-OK", which is no command word, and no box would appear.
    con.packetblock = 0;
    con.receiveBytes(ok);
    EXPECT_EQ(boxTexts(boxes), QStringList{kChanged}) << "only the line that arrived after the block";
}

TEST_F(FrmConTest, ReceiveWrapsBytesBelowTheShift)
{
    ScriptedServer server;
    frmCon &con = connectTo(server);
    // Wire byte 3 minus the receive shift 7 wraps to 252, "ü" in Windows-1252.
    QByteArray wire = testsupport::shiftBytes("EXIT odd ", 7);
    wire.append(char(3)).append('\r');
    server.sendRaw(wire);
    // EXIT ends the program, so the end itself is awaited here instead of the answer to a PING.
    ASSERT_TRUE(waitUntil([] { return platform::programEnded(); }));
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_TRUE(boxes.records()[0].text.endsWith(QStringLiteral("Reason : odd ") + QChar(0xFC)));
    (void)con;
}

TEST_F(FrmConTest, NewConnectionStartsWithAnEmptyBuffer)
{
    ScriptedServer server;
    frmCon &con = connectTo(server);
    // No CR follows, so these bytes stay pending and would still be there at the next connection
    // if nothing cleared them.
    server.sendRaw(testsupport::shiftBytes("HALF A LINE ", 7));
    ASSERT_TRUE(waitUntil([&] { return unread(con) > 0; }));

    // The login was refused; the player logs in again on a new connection.
    con.Winsock.Close();
    con.Winsock.Connect();
    // The client sends its version line when it connects, so the buffer is looked at only after
    // the new connection is up.
    ASSERT_TRUE(server.expectLine(testutil::versionLine()));
    EXPECT_EQ(unread(con), 0);
    server.sendLine("PING");
    // With the old bytes left in front, this line would read "HALF A LINE PING", its command word
    // would be HALF, and no answer would come.
    ASSERT_TRUE(server.expectLine("PING")) << "the first line of the new connection is whole";
}

TEST_F(FrmConTest, AFailingHandlerDoesNotStopTheLoop)
{
    ScriptedServer server;
    frmCon &con = connectTo(server);
    int thrown = 0;
    // The exception leaves the box call and passes through the CHPASS-OK handler, which is how
    // that handler is made to fail.
    auto previous = platform::setDialogResponder([&](const platform::DialogRecord &) -> platform::DialogAnswer {
        ++thrown;
        throw std::runtime_error("the box failed");
    });
    // One block for both lines, so the PING can already be waiting in the buffer when the first
    // handler throws.
    server.sendRaw(server.encode("CHPASS-OK") + server.encode("PING"));
    ASSERT_TRUE(server.expectLine("PING"));
    // The responder refers to this test's local variables, so it must be replaced before they go
    // out of scope.
    platform::setDialogResponder(previous);
    // Exactly one: a box reporting the failure would come through the same responder and count as
    // a second.
    EXPECT_EQ(thrown, 1);
    EXPECT_FALSE(con.gblnProcessingData);

    server.sendLine("PING");
    ASSERT_TRUE(server.expectLine("PING")) << "later arrivals are dispatched too";
}

TEST_F(FrmConTest, TextArrivingWhileAHandlerWaitsIsDispatchedAfterIt)
{
    ScriptedServer server;
    frmCon &con = connectTo(server);
    // Both flags start at the value that fails the test, so a responder that is never called
    // cannot pass.
    bool lineWaitedInBuffer = false;
    bool answeredDuringBox = true;
    auto previous = platform::setDialogResponder([&](const platform::DialogRecord &) {
        // The box is open: the server's PING arrives meanwhile.
        server.sendLine("PING");
        // Waiting runs the event loop while the handler is still inside its box. A complete line
        // in the buffer proves that the PING has arrived and is being held back, not merely late.
        lineWaitedInBuffer = waitUntil([&] {
            return con.gstrDataWaitingToBeProcessed.hasLine();
        });
        // Gives a wrongly nested dispatch, and its answer to the server, several rounds of events
        // in which to show up.
        for (int i = 0; i < 5; ++i)
            platform::DoEvents();
        answeredDuringBox = server.allLines().contains("PING");
        return platform::DialogAnswer{};
    });
    server.sendLine("CHPASS-OK");
    ASSERT_TRUE(server.expectLine("PING"));
    platform::setDialogResponder(previous);
    EXPECT_TRUE(lineWaitedInBuffer);
    EXPECT_FALSE(answeredDuringBox) << "dispatch is not re-entrant";
}

TEST_F(FrmConTest, LinesPilingUpBehindAnOpenBoxStopTheReadingUntilItCloses)
{
    ScriptedServer server;
    frmCon &con = connectTo(server);
    // Far more than may wait, and more than the system's buffers between the
    // two ends hold: the server's sends must wait.
    const QByteArray one = server.encode("INTCHECK 3 4");
    // "INTCHECK 3 4" is 12 characters and a CR, so 13 bytes: 33554432 / 13 gives 2581110 lines.
    // INTCHECK suits a flood because it opens no box and sends no answer.
    const qsizetype lines = 32 * 1024 * 1024 / one.size();
    QByteArray flood;
    flood.reserve(lines * one.size() + 16);
    for (qsizetype i = 0; i < lines; ++i)
        flood += one;
    flood += server.encode("PING");

    // Both places are added up, since holding the reading could otherwise just move the bytes from
    // the window's buffer to the socket's.
    const auto heldHere = [&] { return unread(con) + con.Winsock.BytesReceived(); };
    // One arrival past the limit, and what the socket had taken meanwhile.
    const qsizetype bound = frmCon::kMostWaitingBytes + 2 * platform::Winsock::kReadBufferBytes;
    qsizetype most = 0;
    bool stopped = false;
    bool answeredDuringBox = true;
    bool serverWaited = false;
    auto previous = platform::setDialogResponder([&](const platform::DialogRecord &) {
        // The box is open: the flood arrives meanwhile. Without a stop the
        // client takes all of it, and the server's queue empties.
        server.sendRaw(flood);
        // Ends on either outcome, the reading held or the whole flood taken, so a client that
        // never stops fails without using up the deadline. serverWaited below tells the two apart.
        stopped = waitUntil(
            [&] {
                most = std::max(most, heldHere());
                return con.Winsock.ReadingHeld() || server.bytesToWrite() == 0;
            },
            60000 * testutil::timeScale());
        // The condition is never true, so this runs its full 200 ms and goes on sampling: bytes
        // still taken after the hold would raise the peak.
        waitUntil([&] {
            most = std::max(most, heldHere());
            return false;
        }, 200);
        answeredDuringBox = server.allLines().contains("PING");
        serverWaited = server.bytesToWrite() > 0;
        return platform::DialogAnswer{};
    });
    server.sendLine("CHPASS-OK");
    // The PING is the last line of the flood, so its answer means that everything before it was
    // read and handled. The longer deadline allows for working through all 32 MiB.
    ASSERT_TRUE(server.expectLine("PING", 120000 * testutil::timeScale())) << "every line is handled once the box closes";
    platform::setDialogResponder(previous);
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(con.Winsock.ReadingHeld()) << "reading goes on after the box";
    EXPECT_LE(most, bound) << "bytes kept while the box was open";
    EXPECT_TRUE(serverWaited) << "the server's sends waited for the box";
    EXPECT_FALSE(answeredDuringBox);
    EXPECT_EQ(unread(con), 0);

    server.sendLine("PING");
    ASSERT_TRUE(server.expectLine("PING")) << "later arrivals are read and dispatched";
}
