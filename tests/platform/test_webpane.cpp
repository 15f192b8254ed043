/*
 * Drives a pane against an HTTP server on the local machine and checks what it loads, what it
 * refuses and how the end of a load is reported. Navigate only starts a load; its end shows as a
 * TitleChange delivered from the event loop, so the tests wait on the list of titles that the
 * fixture collects. Server, pane and list are made anew for each fixture test. The tests outside
 * the fixture need to destroy the pane, or end the whole application, around a load that is still
 * open.
 */
#include "platform/webpane.h"
#include "tests/support/httpserver.h"
#include "tests/support/testutil.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <cstdio>

using platform::WebPane;

namespace {

QByteArray Html(const QByteArray &title, const QByteArray &body)
{
    // A null title leaves the head out altogether, whereas an empty one that is not null would
    // still write an empty title element. Tests pass QByteArray() to get a page without a title.
    const QByteArray head = title.isNull() ? QByteArray() : "<head><title>" + title + "</title></head>";
    return "<html>" + head + "<body>" + body + "</body></html>";
}

class WebPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps gtest from running the test's body, so no test goes on
        // without a server.
        ASSERT_TRUE(server.listen());
        pane.resize(400, 200);
        // Titles are appended, not replaced, so a test can check how many loads ended and in which
        // order, not just the last title.
        QObject::connect(&pane, &WebPane::TitleChange, [this](const QString &t) { titles << t; });
    }
    QString url(const QString &path) const { return server.baseUrl() + path; }

    // Navigates and waits for the load's title change; false when none came.
    bool load(const QString &address)
    {
        // Counted before Navigate, so that a title reported at any moment after the call is
        // noticed. True means only that the load ended: a failed one reports a title as well.
        const qsizetype before = titles.size();
        if (!pane.Navigate(address))
            return false;
        return testutil::waitUntil([&] { return titles.size() > before; }, 10000);
    }

    // Declared before the pane and so destroyed after it: the server still stands while the pane
    // goes.
    testsupport::HttpServer server;
    WebPane pane;
    QStringList titles;
};

TEST_F(WebPaneTest, ReportsNothingLoadedUntilTheFirstLoadEnds)
{
    server.setRoute("/top.shtml", Html("Sponsor", "<p>Buy cards</p>"), 200, "text/html");
    EXPECT_EQ(pane.LocationURL(), "http:///");
    EXPECT_FALSE(pane.Busy());

    ASSERT_TRUE(pane.Navigate(url("/top.shtml")));
    // Navigate itself makes the pane busy, so this holds before the event loop has run.
    EXPECT_TRUE(pane.Busy());
    EXPECT_EQ(pane.LocationURL(), "http:///") << "the location moves when the page has arrived";
    ASSERT_TRUE(testutil::waitUntil([&] { return !titles.isEmpty(); }));
    // Location and Busy are read without a further wait: both must be settled by the time the
    // title has been seen.
    EXPECT_EQ(pane.LocationURL(), url("/top.shtml"));
    EXPECT_FALSE(pane.Busy());
}

TEST_F(WebPaneTest, EveryLoadEndsWithATitleChangeThatIsNeverEmpty)
{
    // The charset parameter after the type must not keep the page from being taken as HTML.
    server.setRoute("/titled.html", Html("Cinder Sale", "<p>Two for one</p>"), 200, "text/html; charset=utf-8");
    server.setRoute("/untitled.html", Html(QByteArray(), "<p>No title here</p>"), 200, "text/html");
    // The body looks like markup on purpose: read as HTML it would come out as "not markup",
    // without the tags.
    server.setRoute("/plain.txt", "<b>not markup</b>", 200, "text/plain");

    ASSERT_TRUE(load(url("/titled.html")));
    EXPECT_EQ(titles.last(), "Cinder Sale");
    EXPECT_TRUE(pane.toPlainText().contains("Two for one"));

    // Without a title the address stands in, so the handlers still run; the
    // previous page's title does not linger.
    ASSERT_TRUE(load(url("/untitled.html")));
    EXPECT_EQ(titles.last(), url("/untitled.html"));
    EXPECT_TRUE(pane.toPlainText().contains("No title here"));

    ASSERT_TRUE(load(url("/plain.txt")));
    EXPECT_EQ(pane.toPlainText(), "<b>not markup</b>") << "plain text is shown as it is";

    // The same page again is a load of its own.
    ASSERT_TRUE(load(url("/titled.html")));
    // Comparing the whole list shows four loads giving four titles in order; a doubled or missing
    // report would fail here.
    EXPECT_EQ(titles, QStringList({"Cinder Sale", url("/untitled.html"), url("/plain.txt"), "Cinder Sale"}));
}

TEST_F(WebPaneTest, FailedLoadsShowAnEmptyPageAndStillEnd)
{
    server.setRoute("/first.html", Html("First", "<p>shown first</p>"), 200, "text/html");
    // Sent with status 200 and 1024 bytes over the limit, so its size is what makes this load
    // fail.
    server.setRoute("/huge.html", QByteArray(WebPane::kMaxPageBytes + 1024, 'x'), 200, "text/html");
    // The type argument carries a line break and a Location header behind it, which turns the 302
    // answer into a redirect to a local file.
    server.setRoute("/tofile", "", 302, "text/html\r\nLocation: file:///etc/hostname");

    const testutil::RefusingPort refusing;
    const QString dead = QStringLiteral("http://127.0.0.1:%1/gone.html").arg(refusing.port());

    for (const QString &address : {dead, url("/huge.html"), url("/tofile")}) {
        SCOPED_TRACE(address.toStdString());
        // A page with text comes first each time, so that an empty pane afterwards proves the old
        // text was cleared.
        ASSERT_TRUE(load(url("/first.html")));
        ASSERT_TRUE(load(address));
        EXPECT_EQ(titles.last(), address);
        // For the redirect this is the address asked for, /tofile on the server, and not the file
        // it pointed to.
        EXPECT_EQ(pane.LocationURL(), address);
        EXPECT_TRUE(pane.toPlainText().trimmed().isEmpty());
    }
}

TEST_F(WebPaneTest, RefusesEverythingButHttpAndHttps)
{
    server.setRoute("/page.html", Html("Page", "<p>here</p>"), 200, "text/html");
    ASSERT_TRUE(load(url("/page.html")));
    // Taken after the one good load and compared again at the end. "/relative.html", if it were
    // resolved against the present page, would reach this server and lengthen the list.
    const QStringList seen = server.requests();

    const char *const refused[] = {
        "file:///etc/hostname", "javascript:alert(1)", "ftp://127.0.0.1/x", "mailto:a@b.example",
        "about:blank",          "data:text/html,<title>x</title>", "", "http://", "www.example.com", "/relative.html",
    };
    for (const char *address : refused) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(pane.Navigate(QString::fromLatin1(address)));
        EXPECT_FALSE(pane.Busy());
    }
    // Lets anything a refusal might have queued be delivered before the checks; the single title
    // expected below is that of the first page.
    QApplication::processEvents();
    EXPECT_EQ(pane.LocationURL(), url("/page.html"));
    EXPECT_EQ(titles.size(), 1);
    EXPECT_EQ(server.requests(), seen);
    EXPECT_TRUE(pane.toPlainText().contains("here"));
}

TEST_F(WebPaneTest, ANewNavigateDropsTheLoadStillRunning)
{
    server.setRoute("/b.html", Html("B", "<p>second</p>"), 200, "text/html");
    server.setSilent(true);
    ASSERT_TRUE(pane.Navigate(url("/a.html")));
    // The first request must have arrived before the server answers again; otherwise /a.html could
    // be answered and end as a load of its own.
    ASSERT_TRUE(testutil::waitUntil([&] { return !server.requests().isEmpty(); }));
    server.setSilent(false);
    ASSERT_TRUE(load(url("/b.html")));
    EXPECT_EQ(titles, QStringList({"B"})) << "only the load asked for last ends";
    EXPECT_EQ(pane.LocationURL(), url("/b.html"));
}

// Clicks the first link whose text is linkText, as the player would.
void clickLink(WebPane &pane, const QString &linkText)
{
    // The failed assertion only leaves this helper; the calling test goes on and fails at its own
    // checks.
    QTextCursor at = pane.document()->find(linkText);
    ASSERT_FALSE(at.isNull()) << linkText.toStdString();
    // One character into the link, so that the point lies inside its text and not on its leading
    // edge. cursorRect is in the viewport's coordinates, which is why the events go to the
    // viewport.
    at.setPosition(at.selectionStart() + 1);
    const QPointF p = pane.cursorRect(at).center();
    // Press and release at one point make a click, not a drag. sendEvent delivers at once, so the
    // caller can check Busy straight after.
    QMouseEvent press(QEvent::MouseButtonPress, p, pane.viewport()->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, pane.viewport()->mapToGlobal(p), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pane.viewport(), &release);
}

TEST_F(WebPaneTest, AClickOnALinkLoadsItInThePane)
{
    // The page lies one folder down, so "../sponsor/thanks.html" resolves to /sponsor/thanks.html.
    server.setRoute("/gamefiles/top.shtml",
                    Html("Top", "<p><a href=\"../sponsor/thanks.html\">Visit</a> or "
                                "<a href=\"javascript:alert(1)\">Script</a> or "
                                "<a href=\"file:///etc/hostname\">Local</a></p>"),
                    200, "text/html");
    server.setRoute("/sponsor/thanks.html", Html("Thanks", "<p>Thank you</p>"), 200, "text/html");
    pane.show();
    ASSERT_TRUE(load(url("/gamefiles/top.shtml")));

    // Links that lead nowhere a pane may go do nothing.
    for (const char *text : {"Script", "Local"}) {
        SCOPED_TRACE(text);
        clickLink(pane, QString::fromLatin1(text));
        EXPECT_FALSE(pane.Busy());
    }
    EXPECT_EQ(pane.LocationURL(), url("/gamefiles/top.shtml"));

    // A relative link is taken from the page's own address.
    clickLink(pane, "Visit");
    // Two titles are Top and Thanks. A title from either dead link would end this wait early, with
    // the wrong one last.
    ASSERT_TRUE(testutil::waitUntil([&] { return titles.size() == 2; }));
    EXPECT_EQ(titles.last(), "Thanks");
    EXPECT_EQ(pane.LocationURL(), url("/sponsor/thanks.html"));
    EXPECT_TRUE(pane.toPlainText().contains("Thank you"));
}

TEST_F(WebPaneTest, NothingAPageRefersToIsReadFromTheDisc)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The picture really exists and is readable, so a missing file cannot be the reason that it is
    // not loaded. The page names it twice, as a file URL and as a bare path.
    const QString picture = dir.filePath("local.png");
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    const QUrl local = QUrl::fromLocalFile(picture);

    server.setRoute("/pic.html",
                    Html("Pictures", "<p><img src=\"" + local.toEncoded() + "\"> <img src=\"" + picture.toUtf8() +
                                         "\"></p>"),
                    200, "text/html");
    pane.show();
    ASSERT_TRUE(load(url("/pic.html")));
    // Images are fetched as the document is laid out and painted, so both are forced before the
    // check.
    pane.document()->documentLayout();
    pane.repaint();
    QApplication::processEvents();

    for (const QUrl &name : {local, QUrl(picture)}) {
        SCOPED_TRACE(name.toString().toStdString());
        // resource() tries to load what the document does not hold yet, so an invalid answer
        // covers a fresh request too.
        EXPECT_FALSE(pane.document()->resource(QTextDocument::ImageResource, name).isValid());
    }
}

}  // namespace

TEST_F(WebPaneTest, AFirstShownBlankPaneReportsItsBlankPageOnce)
{
    pane.show();
    ASSERT_TRUE(testutil::waitUntil([&] { return !titles.isEmpty(); }));
    EXPECT_EQ(titles, QStringList{"http:///"});
    EXPECT_EQ(pane.LocationURL(), "http:///");

    // Shown again: nothing more.
    pane.hide();
    pane.show();
    server.setRoute("/top.shtml", Html("Sponsor", "<p>Buy cards</p>"), 200, "text/html");
    ASSERT_TRUE(load(url("/top.shtml")));
    EXPECT_EQ(titles, (QStringList{"http:///", "Sponsor"}));
}

TEST_F(WebPaneTest, APaneGivenAPageAsItIsShownReportsOnlyThatPage)
{
    server.setRoute("/top.shtml", Html("Sponsor", "<p>Buy cards</p>"), 200, "text/html");
    pane.show();
    // The load starts before the event loop has run since show(), so the blank page is not
    // reported; the events processed afterwards would bring out a late report.
    ASSERT_TRUE(load(url("/top.shtml")));
    QApplication::processEvents();
    EXPECT_EQ(titles, QStringList{"Sponsor"});
}

// Panes share one network access: a pane closed in the middle of a load ends
// that load at once rather than leaving it open until its time-out.
TEST(WebPaneLife, APaneClosedDuringALoadEndsTheLoad)
{
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    auto *pane = new WebPane;
    int titles = 0;
    QObject::connect(pane, &WebPane::TitleChange, [&titles] { ++titles; });
    ASSERT_TRUE(pane->Navigate(QStringLiteral("http://127.0.0.1:%1/slow.html").arg(listener.serverPort())));
    QTcpSocket *peer = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        // Null until a connection has come in, then kept across the polls. Bytes to read mean that
        // the request has been sent and the load is under way.
        if (!peer)
            peer = listener.nextPendingConnection();
        return peer && peer->bytesAvailable() > 0;
    }));
    delete pane;
    // The listener never closes the socket, so it becomes unconnected only because the pane's side
    // let go.
    EXPECT_TRUE(testutil::waitUntil([&] { return peer->state() == QAbstractSocket::UnconnectedState; }, 5000));
    EXPECT_EQ(titles, 0);
}

// The shared network access ends while the application still stands, before
// the application lets go of its event delivery: its network thread may
// still be delivering a socket's event then (here a load is left running),
// and would crash the program's end. The end of an application is seen only
// once per process, so a child runs the test below and says how it ended.
constexpr char kEndChild[] = "WebPaneLife.DISABLED_LeavesALoadRunningAtTheEnd";
// The child writes one of these two lines as the network access is destroyed, and the parent looks
// for the first.
constexpr char kEndedStanding[] = "network access ended with the application standing";
constexpr char kEndedAfter[] = "network access ended after the application";

TEST(WebPaneLife, TheSharedNetworkAccessEndsBeforeTheApplication)
{
    QProcess child;
    // gtest reports on stdout and the child's own line goes to stderr; merged, one read gives
    // both.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The test's own binary is started again. The filter must match the disabled test's full name:
    // with no match no test runs, which exits with 0 too, and only the search for "1 test" would
    // notice.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_also_run_disabled_tests"),
                                                           QStringLiteral("--gtest_filter=") + QLatin1String(kEndChild)});
    ASSERT_TRUE(testutil::waitUntil([&] { return child.state() == QProcess::NotRunning; },
                                    60000 * testutil::timeScale()))
        << "the child still runs";
    const std::string said = child.readAll().toStdString();
    EXPECT_NE(said.find("[  PASSED  ] 1 test"), std::string::npos) << said;
    EXPECT_NE(said.find(kEndedStanding), std::string::npos) << said;
    // A crash during the application's end comes after gtest has printed its result, so the way
    // the process ended is checked as well.
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << said;
    EXPECT_EQ(child.exitCode(), 0) << said;
}

// Run only as the child of the test above.
TEST(WebPaneLife, DISABLED_LeavesALoadRunningAtTheEnd)
{
    // A server that takes the connection and never answers, kept to the end.
    auto *listener = new QTcpServer(QCoreApplication::instance());
    ASSERT_TRUE(listener->listen(QHostAddress::LocalHost));
    WebPane pane;
    ASSERT_TRUE(pane.Navigate(QStringLiteral("http://127.0.0.1:%1/slow.html").arg(listener->serverPort())));
    // The shared network access is found as a descendant of the application object.
    auto *net = QCoreApplication::instance()->findChild<QNetworkAccessManager *>();
    ASSERT_NE(net, nullptr);
    // Captures nothing of the test, because it runs after the body has returned. instance() is
    // null once the application object is gone, which tells the two orders apart.
    QObject::connect(net, &QObject::destroyed, [] {
        std::fputs(QCoreApplication::instance() ? kEndedStanding : kEndedAfter, stderr);
        std::fputs("\n", stderr);
        std::fflush(stderr);
    });
    ASSERT_TRUE(testutil::waitUntil([&] { return listener->hasPendingConnections(); }));
}
