/*
 * Checks fetching over HTTP through two interfaces: HttpGet, which reports failure in its result,
 * and the Inet control, which throws a RuntimeError with a number. Each test gets its own local
 * server, sets the routes or the silence it needs, and then makes requests against it. The server
 * lives in the same thread as the caller, so a reply can arrive only because the fetching calls
 * keep events running while they wait. Several tests also read the server's request list to show
 * what was, or was not, sent.
 */
#include "platform/errors.h"
#include "platform/inet.h"
#include "tests/support/httpserver.h"
#include "tests/support/testutil.h"

#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

using platform::HttpGet;
using platform::Inet;
using platform::RuntimeError;

namespace {

// Returns 0 when nothing is thrown, so a missing error shows up as a mismatch with the expected
// code. Exceptions of other types pass through to the test framework.
int thrownNumber(const std::function<void()> &call)
{
    try {
        call();
    } catch (const RuntimeError &e) {
        return e.number();
    }
    return 0;
}

// The framework builds a new fixture for each test, so routes and recorded requests do not carry
// over. If listen() fails, the test body is not run.
class InetTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.listen()); }
    QString url(const QString &path) const { return server.baseUrl() + path; }
    testsupport::HttpServer server;
};

TEST_F(InetTest, ServedRouteGivesBodyAndStatus)
{
    // Every byte value, to show the body is not altered on the way.
    QByteArray body = "[Servers]\r\nNumber=1\r\n";
    // The run begins with a zero byte, so a body treated as a C string would be cut there and fail
    // the comparison.
    for (int i = 0; i < 256; ++i)
        body.append(static_cast<char>(i));
    server.setRoute("/serverfiles/login_data.php", body);

    const platform::HttpResult r = HttpGet(url("/serverfiles/login_data.php"), 5000);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, body);
    // Checked before the control makes its own request, which would add a second entry.
    EXPECT_EQ(server.requests(), QStringList({"GET /serverfiles/login_data.php"}));

    Inet inet;
    EXPECT_EQ(inet.OpenURLBytes(url("/serverfiles/login_data.php")), body);
    EXPECT_EQ(inet.ResponseCode(), 200);
}

TEST_F(InetTest, OpenURLDecodesWindows1252)
{
    // Bytes 80 and 96 become the euro sign and an en dash; read as Latin-1 they would be control
    // characters. The space after each escape also ends it: without one, the digit that follows
    // would be taken as part of the hex number.
    server.setRoute("/text", QByteArray("caf\xE9 \x80 5\x96 6"));
    Inet inet;
    EXPECT_EQ(inet.OpenURL(url("/text")), QString::fromUtf8("café € 5– 6"));
    EXPECT_EQ(inet.ResponseCode(), 200);
}

TEST_F(InetTest, ErrorStatusIsStillAReplyWithItsBody)
{
    server.setRoute("/gone", "custom not found", 404);
    server.setRoute("/broken", "server trouble", 500);
    struct Row {
        const char *path;
        int status;
        QByteArray body;
    };
    // No route is set for /unknown, so its status and body are the server's own answer.
    for (const Row &row : {Row{"/gone", 404, "custom not found"}, Row{"/broken", 500, "server trouble"},
                           Row{"/unknown", 404, "404 Not Found"}}) {
        const platform::HttpResult r = HttpGet(url(row.path), 5000);
        // ok means that a reply arrived, not that its status was a success; callers have to look
        // at status as well.
        EXPECT_TRUE(r.ok) << row.path;
        EXPECT_EQ(r.status, row.status) << row.path;
        EXPECT_EQ(r.body, row.body) << row.path;

        Inet inet;
        EXPECT_EQ(inet.OpenURL(url(row.path)), QString::fromLatin1(row.body)) << row.path;
        EXPECT_EQ(inet.ResponseCode(), row.status) << row.path;
    }
}

TEST_F(InetTest, SilentServerTimesOut)
{
    server.setSilent(true);
    QElapsedTimer t;
    t.start();
    const platform::HttpResult r = HttpGet(url("/serverfiles/login_data.php"), 300);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.isEmpty());
    // The lower bound leaves 50 ms of slack for timer accuracy, and the upper one shows that the
    // 300 ms asked for ended the wait.
    EXPECT_GE(t.elapsed(), 250);
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(server.requests().size(), 1) << "the server (same thread) was served while waiting";

    // The control counts in whole seconds.
    Inet inet;
    inet.RequestTimeout = 1;
    server.setRoute("/ok", "fine");
    server.setSilent(false);
    // A successful fetch comes first so that the control holds status 200; the 0 expected after
    // the timeout then proves it was reset.
    EXPECT_EQ(inet.OpenURL(url("/ok")), "fine");
    EXPECT_EQ(inet.ResponseCode(), 200);
    server.setSilent(true);
    EXPECT_EQ(thrownNumber([&] { inet.OpenURL(url("/ok")); }), platform::err::InetTimeout);
    EXPECT_EQ(inet.ResponseCode(), 0) << "no reply, no status";
}

TEST_F(InetTest, RefusedPortFails)
{
    const testutil::RefusingPort refusing;
    const QString dead = QString("http://127.0.0.1:%1/x").arg(refusing.port());

    const platform::HttpResult r = HttpGet(dead, 5000);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.isEmpty());
    Inet inet;
    // A refused connection has a different number from a timeout, so callers can tell the two
    // apart.
    EXPECT_EQ(thrownNumber([&] { inet.OpenURL(dead); }), platform::err::InetCannotConnect);
    EXPECT_EQ(thrownNumber([&] { inet.OpenURLBytes(dead); }), platform::err::InetCannotConnect);
}

TEST_F(InetTest, OnlyHttpAddressesAreRequested)
{
    // The ftp and gopher addresses point at the test server's real port, so a connection made for
    // them could reach it and show in its request list.
    const QString hostPort = QString("127.0.0.1:%1").arg(server.port());
    for (const QString &address : {QString("file:///etc/hostname"), "ftp://" + hostPort + "/x", "gopher://" + hostPort,
                                   QString("javascript:alert(1)"), QString(""), QString("http://"),
                                   QString("127.0.0.1/x")}) {
        const platform::HttpResult r = HttpGet(address, 2000);
        EXPECT_FALSE(r.ok) << address.toStdString();
        EXPECT_EQ(r.body, QByteArray()) << address.toStdString();
        Inet inet;
        EXPECT_EQ(thrownNumber([&] { inet.OpenURL(address); }), platform::err::InetCannotConnect)
            << address.toStdString();
    }
    EXPECT_EQ(server.requests(), QStringList());

    // Done after the check for an empty request list, because this request does reach the server.
    server.setRoute("/upper", "fine");
    EXPECT_TRUE(HttpGet("HTTP://" + hostPort + "/upper", 2000).ok) << "the scheme is not case-sensitive";
}

TEST_F(InetTest, RedirectsFollowedOnlyToHttp)
{
    // The test server writes the content type raw, so a Location header can
    // ride along with it.
    server.setRoute("/target", "arrived");
    server.setRoute("/jump", "", 302, "text/plain\r\nLocation: " + url("/target").toLatin1());
    server.setRoute("/tofile", "", 302, "text/plain\r\nLocation: file:///etc/hostname");

    const platform::HttpResult followed = HttpGet(url("/jump"), 5000);
    EXPECT_TRUE(followed.ok) << followed.error.toStdString();
    // The caller sees the status of the final reply, not the 302 on the way.
    EXPECT_EQ(followed.status, 200);
    EXPECT_EQ(followed.body, "arrived");

    QByteArray local;
    QFile f("/etc/hostname");
    if (f.open(QIODevice::ReadOnly))
        local = f.readAll();
    const platform::HttpResult refused = HttpGet(url("/tofile"), 5000);
    EXPECT_FALSE(refused.ok) << "a redirect to a file is not followed, and is no reply either";
    // The file may be missing or empty on some systems. An empty byte array counts as contained in
    // any other, so the check would then fail wrongly.
    if (!local.trimmed().isEmpty()) {
        EXPECT_FALSE(refused.body.contains(local.trimmed()));
    }
    Inet inet;
    EXPECT_EQ(thrownNumber([&] { inet.OpenURL(url("/tofile")); }), platform::err::InetCannotConnect);
}

TEST_F(InetTest, EveryBodyHasABoundEvenWithoutAChosenLimit)
{
    // A body at the default limit arrives whole; one byte more fails the
    // request, for a caller that set no limit, one that set 0 (which is not
    // "unlimited") and the plain GET alike.
    const QByteArray atLimit(platform::kDefaultMaxBodyBytes, 'x');
    server.setRoute("/at", atLimit);
    server.setRoute("/over", atLimit + 'x');

    Inet inet;
    EXPECT_EQ(inet.OpenURLBytes(url("/at")).size(), atLimit.size());
    // A body that is too long gives the same error number as a failed connection.
    EXPECT_EQ(thrownNumber([&] { inet.OpenURLBytes(url("/over")); }), platform::err::InetCannotConnect);
    inet.MaxBodyBytes = 0;
    EXPECT_EQ(thrownNumber([&] { inet.OpenURL(url("/over")); }), platform::err::InetCannotConnect);
    // The status is 0 even though the server did answer: a reply that is given up counts as none.
    EXPECT_EQ(inet.ResponseCode(), 0);
    inet.MaxBodyBytes = -5;
    EXPECT_EQ(thrownNumber([&] { inet.OpenURL(url("/over")); }), platform::err::InetCannotConnect);

    EXPECT_TRUE(HttpGet(url("/at")).ok);
    const platform::HttpResult over = HttpGet(url("/over"));
    EXPECT_FALSE(over.ok);
    // The part received before the limit was passed is not handed out.
    EXPECT_TRUE(over.body.isEmpty());
    EXPECT_FALSE(HttpGet(url("/over"), 20000, 0).ok);

    // A caller's own smaller limit holds, on both sides of it.
    server.setRoute("/small", QByteArray(1000, 'y'));
    // The limit is inclusive: 1000 bytes pass with a limit of 1000 and fail with 999. The control
    // is also usable again after the failures above.
    inet.MaxBodyBytes = 1000;
    EXPECT_EQ(inet.OpenURL(url("/small")).size(), 1000);
    inet.MaxBodyBytes = 999;
    EXPECT_EQ(thrownNumber([&] { inet.OpenURL(url("/small")); }), platform::err::InetCannotConnect);
    EXPECT_FALSE(HttpGet(url("/small"), 20000, 999).ok);
}

}  // namespace
