// The practice server's sponsor pages, as the client's sponsor panes see them.
#include "platform/webpane.h"
#include "tests/support/scriptedserver.h"
#include "tests/support/testutil.h"
#include "tools/practiceserver/practice.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

TEST(PracticeSponsor, EveryPageHasATitleAndALinkThatLeavesIt)
{
    practice::PracticeServer server;
    ASSERT_TRUE(server.listen(0, 0));
    platform::WebPane pane;
    pane.resize(400, 200);
    QStringList titles;
    QObject::connect(&pane, &platform::WebPane::TitleChange, [&](const QString &t) { titles << t; });

    const QString base = server.httpBaseUrl();
    for (const char *path :
         {"/gamefiles/top.shtml", "/gamefiles/bottom.shtml", "/gamefiles/skyscraper.shtml", "/gamefiles/popup.shtml"}) {
        SCOPED_TRACE(path);
        titles.clear();
        ASSERT_TRUE(pane.Navigate(base + path));
        ASSERT_TRUE(testutil::waitUntil([&] { return titles.size() == 1; }));
        EXPECT_NE(titles[0], base + path) << "the page has a title of its own";
        EXPECT_FALSE(pane.toPlainText().trimmed().isEmpty());
        // The link the player clicks, taken as the pane takes it.
        const QString html = pane.toHtml();
        EXPECT_TRUE(html.contains("href=\"/sponsor/thanks.html\"")) << html.toStdString();
        emit pane.anchorClicked(QUrl("/sponsor/thanks.html"));
        ASSERT_TRUE(testutil::waitUntil([&] { return titles.size() == 2; }));
        EXPECT_EQ(pane.LocationURL(), base + "/sponsor/thanks.html");
        EXPECT_EQ(titles[1], "Thanks");
    }
}

TEST(PracticeSponsor, ClickNeedsNoAnswer)
{
    practice::PracticeServer server(5, 7);
    ASSERT_TRUE(server.listen(0, 0));
    QTcpSocket socket;
    QByteArray buffer;
    QStringList lines;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] {
        buffer += socket.readAll();
        lines << testsupport::takeWireLines(buffer, 7);
    });
    socket.connectToHost(QHostAddress::LocalHost, server.gamePort());
    ASSERT_TRUE(testutil::waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));

    // The server answers in order: what CLICK brought would come before
    // VERSION's SHOWMENU.
    socket.write(testsupport::encodeWireLine("CLICK", 5) + testsupport::encodeWireLine("VERSION 1.0.0", 5));
    ASSERT_TRUE(testutil::waitUntil([&] { return !lines.isEmpty(); }));
    EXPECT_EQ(lines, QStringList({"SHOWMENU"}));
    EXPECT_EQ(socket.state(), QAbstractSocket::ConnectedState);
}

}  // namespace
