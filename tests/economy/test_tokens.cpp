// Tokens and the treasure hunter against a scripted server: the token
// words, the menu item and the count it asks for, the window with its month
// picture (fetched once: a good reply, an error page and a broken transfer),
// digs until the tokens run out, and every kind of prize.
#include "tests/economy/rewards_fixture.h"

#include "core/syshelpers.h"
#include "economy/economywords.h"
#include "platform/timer.h"
#include "tests/support/httpserver.h"

#include <QBuffer>
#include <QHostAddress>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <string>

using frmcontest::ServeLines;

namespace {

// The same bytes are served by the image host and compared with the kept file, so equal calls have
// to give equal pictures.
QByteArray MapJpeg()
{
    return frmcontest::TinyJpeg(QSize(46, 30), QColor(200, 170, 90));
}

// Runs the game between a scripted game server, which sends the token words, and an image host of
// its own, which serves the map. openWithTokens() takes the way a player takes, from the menu item
// through GETTOKENS to the open window. The map is loaded only on the following tick(), and until
// then there is nothing to dig on. The count itself lives in gintTokens and is shown in both the
// lobby and the game.
class Tokens : public rewardstest::RewardsTest {
protected:
    void SetUp() override
    {
        RewardsTest::SetUp();
        // The host has to listen before the settings are written, because its address goes into
        // them.
        ASSERT_TRUE(images.listen());
        folder.write("settings.ini", "[Settings]\r\nServiceWebServer=" + web.baseUrl().toLatin1()
                                         + "\r\nImageHost=" + images.baseUrl().toLatin1() + "\r\n");
        // The fake clock's month: January.
        images.setRoute("/corvanth_images/january.jpg", MapJpeg(), 200, "image/jpeg");
    }

    // The menu item, GETTOKENS answered with count: the game open.
    frmth &openWithTokens(int count)
    {
        // The menu item asks the server only when tokens are owned, so the count is set before the
        // click and confirmed by the reply.
        gintTokens = count;
        menu();
        // The item starts switched off and a TOKEN line would normally switch it on; here that is
        // done by hand.
        Forms::get<frmmenu>().mnutreasurehunter->setEnabled(true);
        Forms::get<frmmenu>().mnutreasurehunter->trigger();
        EXPECT_TRUE(server.expectLine(QStringLiteral("GETTOKENS")));
        EXPECT_TRUE(ServeLines(server, {QStringLiteral("GETTOKENS %1").arg(count)}));
        frmth *game = Forms::loaded<frmth>();
        // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_NE(game, nullptr);
        return *game;
    }

    // The first timer tick: the picture loaded (fetched when missing).
    void tick(frmth &game) { clock->advance(frmth::kTimerIntervalMs); (void)game; }

    // Separate from the web server, so its list of requests holds the picture fetches alone.
    testsupport::HttpServer images;
};

TEST_F(Tokens, TokenWordsKeepTheCountTheLabelAndTheMenuItem)
{
    menu();
    QAction *item = Forms::get<frmmenu>().mnutreasurehunter;
    EXPECT_FALSE(item->isEnabled());
    EXPECT_EQ(item->text(), "Treasure Hunter (1 Token)");

    // TOKEN sets the count, whereas TOKENADD further down changes it by a signed amount.
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("TOKEN 0")}));
    EXPECT_EQ(gintTokens, 0);
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(chat().contains("You now have")) << "TOKEN 0 does nothing at all";

    ASSERT_TRUE(ServeLines(server, {QStringLiteral("TOKEN 5")}));
    EXPECT_EQ(gintTokens, 5);
    EXPECT_EQ(lobby->lbltokens->text(), "5");
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(chat().contains("You now have 5 tokens.")) << chat().toStdString();

    // 5 - 3 = 2, and both the global and the label follow.
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("TOKENADD -3")}));
    EXPECT_EQ(gintTokens, 2);
    EXPECT_EQ(lobby->lbltokens->text(), "2");
    EXPECT_TRUE(item->isEnabled());

    ASSERT_TRUE(ServeLines(server, {QStringLiteral("TOKENADD -2")}));
    EXPECT_EQ(gintTokens, 0);
    EXPECT_TRUE(item->isEnabled()) << "never switched off again";
}

TEST_F(Tokens, CountsBeyondSixteenBitsStopAtItsBounds)
{
    // The count stays within -32768 to 32767: a larger TOKEN is cut to the upper bound instead of
    // wrapping round to some other value.
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("TOKEN 99999999999")}));
    EXPECT_EQ(gintTokens, 32767);
    // 32767 + 40000 stays at 32767 and does not turn negative.
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("TOKENADD 40000")}));
    EXPECT_EQ(gintTokens, 32767);
    // The lower end is the bound of the type, not zero, so a count can be negative.
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("TOKENADD -99999999999999999999")}));
    EXPECT_EQ(gintTokens, -32768);
    // An amount in exponent form is read as a number and cut to the same bound.
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("GETTOKENS 1e30")}));
    EXPECT_EQ(gintTokens, 32767);
    EXPECT_TRUE(stillAnswers());
}

TEST_F(Tokens, TheMenuItemAsksOnlyWithTokensAndTheReplyOpensTheGame)
{
    // The item stays on once tokens were owned, and the count may be spent.
    gintTokens = 0;
    menu();
    Forms::get<frmmenu>().mnutreasurehunter->setEnabled(true);
    Forms::get<frmmenu>().mnutreasurehunter->trigger();
    // The click is heard even though nothing is asked.
    EXPECT_TRUE(played(sndCommand));
    EXPECT_TRUE(linesUntilQuiet().isEmpty()) << "no tokens: nothing asked";

    frmth &game = openWithTokens(3);
    EXPECT_TRUE(game.isVisible());
    EXPECT_EQ(game.windowTitle(), "Treasure Hunter");
    EXPECT_EQ(con->lblsidegametag, "Treasure Hunter");
    EXPECT_EQ(gintBusy, -1) << "the lobby actions are off";
    EXPECT_EQ(game.lbltokens->text(), "3");
    EXPECT_EQ(lobby->lbltokens->text(), "3");
    // This is the state before the first tick: the map is off and the running timer is what will
    // load it.
    EXPECT_EQ(game.lblstatus->text(), "Loading...");
    EXPECT_FALSE(game.picture1->isEnabled());
    EXPECT_TRUE(game.Timer1->Enabled());

    // A zero count closes it again.
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("GETTOKENS 0")}));
    EXPECT_FALSE(Forms::isLoaded<frmth>());
    EXPECT_EQ(gintBusy, 0);
    EXPECT_TRUE(chat().contains("You do not have any tokens left."));
}

TEST_F(Tokens, TheMonthPictureIsFetchedOnceAndKept)
{
    frmth &game = openWithTokens(2);
    // Opening the window fetches nothing; the request goes out with the timer tick.
    tick(game);
    EXPECT_EQ(images.requests(), QStringList({"GET /corvanth_images/january.jpg"}));
    // The file is kept byte for byte as served, not encoded again.
    EXPECT_EQ(folder.read("images/january.jpg"), MapJpeg());
    EXPECT_FALSE(game.picture1->pixmap().isNull());
    EXPECT_TRUE(game.picture1->isEnabled());
    EXPECT_EQ(game.lblstatus->text(), "Click on the map where you want to dig.");

    // A later tick and a later opening read the kept file.
    tick(game);
    // The window is unloaded here, so the second opening works with a reference of its own.
    game.trigger_exit_Click();
    frmth &again = openWithTokens(2);
    tick(again);
    // Three ticks and two openings have passed, and the host was still asked only once.
    EXPECT_EQ(images.requests().size(), 1);
    EXPECT_FALSE(again.picture1->pixmap().isNull());
}

TEST_F(Tokens, AnErrorPageOrAPageThatIsNoPictureIsNeverKept)
{
    // Each row fails for a different reason. The second has a good picture but status 500, so the
    // status must count; the third has status 200 but a page for a body, so the content must be
    // looked at too.
    const struct {
        const char *name;
        QByteArray body;
        int status;
    } rows[] = {
        {"not found", "<html>Not Found</html>", 404},
        {"server error with a picture", MapJpeg(), 500},
        {"success but no picture", "<html>Moved to a new host</html>", 200},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        images.setRoute("/corvanth_images/january.jpg", row.body, row.status, "text/html");
        frmth &game = openWithTokens(2);
        tick(game);
        EXPECT_FALSE(folder.exists("images/january.jpg"));
        EXPECT_TRUE(game.picture1->pixmap().isNull());
        EXPECT_FALSE(game.picture1->isEnabled()) << "nothing to dig on yet";
        EXPECT_EQ(game.lblstatus->text(), "Loading the treasure map...");
        // Closed so that the next row opens a new window and tries the fetch again.
        game.trigger_exit_Click();
    }
    EXPECT_TRUE(stillAnswers());
}

TEST_F(Tokens, ABrokenTransferIsNeverKept)
{
    // A host that promises a whole picture and closes after a part of it.
    QTcpServer host;
    // No port is given, so the system picks a free one, which is read back with serverPort()
    // below.
    ASSERT_TRUE(host.listen(QHostAddress::LocalHost));
    QObject::connect(&host, &QTcpServer::newConnection, [&] {
        QTcpSocket *peer = host.nextPendingConnection();
        QObject::connect(peer, &QTcpSocket::readyRead, peer, [peer] {
            peer->readAll();
            const QByteArray whole = MapJpeg();
            // The header announces the full length, but only half of the bytes follow.
            peer->write("HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: "
                        + QByteArray::number(whole.size()) + "\r\n\r\n" + whole.left(whole.size() / 2));
            peer->flush();
            // What is already written still goes out before the connection closes, so the client
            // sees a reply that ends early and not a refused connection.
            peer->disconnectFromHost();
        });
    });
    // Points the game at this host instead of the one the fixture started.
    folder.write("settings.ini", "[Settings]\r\nImageHost=http://127.0.0.1:" + QByteArray::number(host.serverPort())
                                     + "\r\n");
    // Tried first by a direct call, where the result can be seen, and then through the window.
    EXPECT_FALSE(economy::DownloadPicture(
        QStringLiteral("http://127.0.0.1:%1/corvanth_images/january.jpg").arg(host.serverPort()),
        folder.path() + "/images"));
    EXPECT_FALSE(folder.exists("images/january.jpg"));

    // The same broken host again, now reached by the timer tick.
    frmth &game = openWithTokens(2);
    tick(game);
    EXPECT_FALSE(folder.exists("images/january.jpg"));
    EXPECT_TRUE(game.picture1->pixmap().isNull());
}

TEST_F(Tokens, EachDigCostsATokenUntilNoneIsLeft)
{
    // The picture is already in the folder, so the tick needs no image host.
    folder.write("images/january.jpg", MapJpeg());
    frmth &game = openWithTokens(2);
    tick(game);
    ASSERT_TRUE(game.picture1->isEnabled());

    game.picture1_Click();
    EXPECT_TRUE(server.expectLine(QStringLiteral("TREASUREHUNTER")));
    // The token is taken at the click; no answer of the server is played here.
    EXPECT_EQ(gintTokens, 1);
    EXPECT_EQ(game.lbltokens->text(), "1");
    EXPECT_EQ(lobby->lbltokens->text(), "1");
    EXPECT_TRUE(game.picture1->isEnabled());
    game.picture1_Click();
    EXPECT_TRUE(server.expectLine(QStringLiteral("TREASUREHUNTER")));
    EXPECT_EQ(gintTokens, 0);

    game.picture1_Click();
    EXPECT_TRUE(linesUntilQuiet().isEmpty()) << "the third dig sends nothing";
    // An empty count brings up a box first and then closes the game.
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_EQ(boxes.records()[0].text, "You do not have any tokens left.");
    EXPECT_FALSE(Forms::isLoaded<frmth>());
    EXPECT_EQ(gintBusy, 0) << "the lobby actions are back";
}

TEST_F(Tokens, ClosingTheGameGivesBackTheLobbyItFound)
{
    // Opened while free, every way out frees the lobby again; opened while a
    // match holds the player, no way out makes the player free for
    // challenges in the middle of it.
    const struct {
        // The three ways go through different code: the exit button, a line of the server and a
        // click on the map.
        const char *way;
        std::function<void(frmth &)> close;
    } ways[] = {
        {"exit", [](frmth &game) { game.trigger_exit_Click(); }},
        {"a zero count", [this](frmth &) { ASSERT_TRUE(ServeLines(server, {QStringLiteral("GETTOKENS 0")})); }},
        {"a dig without tokens",
         [](frmth &game) {
             gintTokens = 0;
             game.picture1_Click();
         }},
    };
    for (const auto &way : ways) {
        for (const bool matchRunning : {false, true}) {
            SCOPED_TRACE(std::string(way.way) + (matchRunning ? ", match running" : ", free"));
            // The state is set before the game opens, as that is the state its close has to give
            // back.
            SetLobbyActionsEnabled(matchRunning ? 0 : 1);
            way.close(openWithTokens(2));
            EXPECT_FALSE(Forms::isLoaded<frmth>());
            EXPECT_EQ(gintBusy, matchRunning ? -1 : 0);
            EXPECT_EQ(lobby->challenge->isEnabled(), !matchRunning);
        }
    }

    // The match ends while the game is open: its close keeps the lobby free.
    SetLobbyActionsEnabled(0);
    frmth &game = openWithTokens(2);
    // Giving back the state noted at the opening would leave gintBusy at -1 here, so a close must
    // not simply restore it.
    SetLobbyActionsEnabled(1);
    game.trigger_exit_Click();
    EXPECT_EQ(gintBusy, 0);

    // No game open: a zero count during a match takes nothing and frees nothing.
    SetLobbyActionsEnabled(0);
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("GETTOKENS 0")}));
    // Were the zero count to free the lobby without an open game, this would read 0.
    EXPECT_EQ(gintBusy, -1);
}

TEST_F(Tokens, EveryKindOfPrizeIsShown)
{
    folder.write("images/january.jpg", MapJpeg());
    frmth &game = openWithTokens(4);
    lobby->lblgp->setText(QStringLiteral("100"));
    // The last four characters of a picture name are cut off as its extension: Cinder%20Newt.jpg
    // becomes Cinder Newt, and ab leaves an empty name. A missing prize field gives an empty prize
    // as well.
    const struct {
        const char *line;
        const char *shown;
    } rows[] = {
        {"TREASUREHUNTER GP 25 x x", "You Win 25GP"},
        {"TREASUREHUNTER Card 0 Cinder%20Newt.jpg x", "You got a(n) Cinder Newt"},
        {"TREASUREHUNTER Card 0 ab x", "You got a(n) "},  // shorter than its extension
        {"TREASUREHUNTER Whammy 0 x x", "Whammy! No prize this time."},
        {"TREASUREHUNTER gp 25 x Lamp", "YOU WON! Prize: Lamp"},  // another case is another prize
        {"TREASUREHUNTER Gem", "YOU WON! Prize: "},
    };
    for (const auto &row : rows) {
        ASSERT_TRUE(ServeLines(server, {QLatin1String(row.line)}));
        EXPECT_EQ(game.lblyouwin->text(), row.shown) << row.line;
    }
    // 100 + 25 = 125; the row with lower-case gp added nothing.
    EXPECT_EQ(lobby->lblgp->text(), "125") << "only the GP prize adds to the lobby's GP";

    // The window closed: the GP still counts, nothing opens.
    game.trigger_exit_Click();
    // 125 + 5 = 130, counted without a window to show it in.
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("TREASUREHUNTER GP 5 x x")}));
    EXPECT_EQ(lobby->lblgp->text(), "130");
    EXPECT_FALSE(Forms::isLoaded<frmth>());
}

TEST(MonthNames, AreEnglishAndLowerCase)
{
    EXPECT_EQ(economy::MonthName(1), "january");
    EXPECT_EQ(economy::MonthName(5), "may");
    EXPECT_EQ(economy::MonthName(12), "december");
}

}  // namespace
