// The practice server's sponsor pages, as the client's sponsor panes see them.
#include "cardmatch/boardparts.h"
#include "platform/colors.h"
#include "platform/webpane.h"
#include "tests/support/scriptedserver.h"
#include "tests/support/testutil.h"
#include "tools/practiceserver/practice.h"

#include <QAbstractTextDocumentLayout>
#include <QFrame>
#include <QHostAddress>
#include <QTextBlock>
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

// Where the line with the page's link is drawn, in the coordinates of the
// frame that shows the pane; empty when the page has no link.
QRect linkLineIn(const platform::WebPane &pane, const QWidget *frame)
{
    for (QTextBlock block = pane.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (!it.fragment().charFormat().isAnchor())
                continue;
            const QRectF inDocument = pane.document()->documentLayout()->blockBoundingRect(block);
            const QPoint at = pane.viewport()->mapTo(frame, inDocument.topLeft().toPoint());
            return QRect(at, inDocument.size().toSize());
        }
    }
    return QRect();
}

TEST(PracticeSponsor, EveryPaneShowsItsPagesLinkWhereItsWindowLetsItBeSeen)
{
    practice::PracticeServer server;
    ASSERT_TRUE(server.listen(0, 0));
    const QString base = server.httpBaseUrl();
    // A board shows only a strip of its pane (the pane stands higher than
    // its frame); the lobby's banners show the whole pane.
    struct Row {
        const char *name;
        const char *path;
        bool boardStrip;
    } rows[] = {
        {"board strip, top page", "/gamefiles/top.shtml", true},
        {"board strip, bottom page", "/gamefiles/bottom.shtml", true},
        {"lobby banner, top page", "/gamefiles/top.shtml", false},
        {"lobby banner, pop-up page", "/gamefiles/popup.shtml", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QWidget window;
        window.resize(500, 500);
        QFrame *frame = nullptr;
        platform::WebPane *pane = nullptr;
        if (row.boardStrip) {
            const SponsorStrip strip = MakeSponsorStrip(&window, 240, 6495, 6975, 915);
            frame = strip.Frame1;
            pane = strip.WebBrowser1;
        } else {
            frame = new QFrame(&window);
            platform::PlaceTwips(frame, 120, 240, 7050, 900);
            pane = new platform::WebPane(frame);
            platform::PlaceTwips(pane, 15, 15, 7020, 870);
        }
        window.show();
        bool loaded = false;
        QObject::connect(pane, &platform::WebPane::TitleChange, [&](const QString &title) {
            loaded = title != platform::WebPane::kNothingLoaded;
        });
        ASSERT_TRUE(pane->Navigate(base + row.path));
        ASSERT_TRUE(testutil::waitUntil([&] { return loaded; }));
        const QRect link = linkLineIn(*pane, frame);
        ASSERT_FALSE(link.isEmpty()) << "the page has a link to click";
        // The line runs across the page; what matters is that its height is
        // in view.
        EXPECT_TRUE(link.top() >= 0 && link.bottom() < frame->height())
            << "link line at " << link.y() << ".." << link.bottom() << ", frame shows 0.." << frame->height() - 1;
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
