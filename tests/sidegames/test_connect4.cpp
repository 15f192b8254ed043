// Connect four against a scripted server: the board opened on both sides,
// turns, clicks and the falling chips, a game played to four in a row, the
// seven-second move clock, malformed lines and an acceptance of a withdrawn
// challenge.
#include "tests/sidegames/sidegame_fixture.h"

#include "platform/clock.h"
#include "platform/timer.h"

#include <gtest/gtest.h>

#include <set>

using frmcontest::ServeLines;

namespace {

class ConnectFour : public sidegametest::SideGameTest {
protected:
    frmconnect4 &openAsChallenger(frmCon &con)
    {
        con.versus = QStringLiteral("Zed");
        con.creator = false;
        EXPECT_TRUE(ServeLines(server, {QStringLiteral("C4YES"), QStringLiteral("C4START")}));
        frmconnect4 *board = Forms::loaded<frmconnect4>();
        EXPECT_NE(board, nullptr);
        return *board;
    }

    void SetUp() override
    {
        SideGameTest::SetUp();
        // Chips of their own colours, so a test can tell them apart.
        folder.write("skins/blue-chip.gif", ColourPicture(Qt::blue));
        folder.write("skins/red-chip.gif", ColourPicture(Qt::red));
    }

    // Lossless, so the colours read back exactly.
    static QByteArray ColourPicture(const QColor &colour) { return frmcontest::SolidPicture("PNG", QSize(8, 8), colour); }

    // The cells holding a chip, each as "<cell>b" (blue) or "<cell>r" (red).
    static QStringList chips(const frmconnect4 &board)
    {
        QStringList held;
        for (int cell = 0; cell < 49; ++cell) {
            if (board.IsEmpty(cell))
                continue;
            const QColor c = board.chip[cell]->pixmap().toImage().pixelColor(4, 4);
            held << QString::number(cell) + (c.blue() > c.red() ? "b" : "r");
        }
        return held;
    }
};

}  // namespace

TEST_F(ConnectFour, ChallengerLearnsItsSeatAndBothSidesOpenOnStart)
{
    frmCon &con = connectTo(server);
    con.creator = false;
    Forms::get<frmchallengewaiting>().show();
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("C4YES")}));
    EXPECT_TRUE(con.creator);
    EXPECT_FALSE(Forms::isLoaded<frmconnect4>()) << "the board opens on C4START";
    EXPECT_TRUE(Forms::isLoaded<frmchallengewaiting>());

    ASSERT_TRUE(ServeLines(server, {QStringLiteral("C4START")}));
    frmconnect4 *board = Forms::loaded<frmconnect4>();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->isVisible());
    EXPECT_EQ(board->windowTitle(), "Connect Four");
    EXPECT_TRUE(chips(*board).isEmpty());
    EXPECT_FALSE(Forms::isLoaded<frmchallengewaiting>());

    // The accepting side: its board was opened by the acceptance; the start
    // empties it.
    con.creator = false;
    board->DropChip(45, 1);
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("C4START")}));
    EXPECT_EQ(Forms::loaded<frmconnect4>(), board);
    EXPECT_TRUE(chips(*board).isEmpty());
    EXPECT_FALSE(con.creator);
    EXPECT_TRUE(linesUntilQuiet().isEmpty());
}

TEST_F(ConnectFour, ChipFallsThroughItsColumnAndStaysInItsCell)
{
    platform::FakeClockGuard clock;
    frmCon &con = connectTo(server);
    frmconnect4 &board = openAsChallenger(con);

    // What the board shows at every moment the fall lets events run.
    std::vector<QStringList> seen;
    platform::Timer watch;
    watch.setInterval(1);
    watch.onTick = [&] { seen.push_back(chips(board)); };
    watch.setEnabled(true);

    ASSERT_TRUE(ServeLines(server, {QStringLiteral("C4PLACED 3 1")}));
    EXPECT_EQ(chips(board), QStringList({"3b"})) << "the top row: no fall";

    board.EmptyCells();
    seen.clear();
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("C4PLACED 45 2")}));
    EXPECT_EQ(chips(board), QStringList({"45r"}));
    std::vector<QStringList> path;
    for (const QStringList &s : seen)
        if (!s.isEmpty() && (path.empty() || path.back() != s))
            path.push_back(s);
    // One cell at a time, the one above emptied again each time.
    const std::vector<QStringList> expected = {{"3r"}, {"10r"}, {"17r"}, {"24r"}, {"31r"}, {"38r"}};
    EXPECT_EQ(path, expected);

    // A chip on top of another: the lower one stays.
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("C4PLACED 38 1")}));
    EXPECT_EQ(chips(board), QStringList({"38b", "45r"}));
    // The server's word is drawn as it stands, over a chip or not.
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("C4PLACED 38 2")}));
    EXPECT_EQ(chips(board), QStringList({"38r", "45r"}));
}

TEST_F(ConnectFour, GamePlayedToFourInARow)
{
    platform::FakeClockGuard clock;
    frmCon &con = connectTo(server);
    frmconnect4 &board = openAsChallenger(con);

    struct Move {
        int column;
        const char *landing;  // the server's C4PLACED for it
    };
    // Blue (this client, player 1) fills the bottom row from column 1 to 4;
    // red stacks on top of it.
    const Move blue[] = {{1, "C4PLACED 43 1"}, {2, "C4PLACED 44 1"}, {3, "C4PLACED 45 1"}, {4, "C4PLACED 46 1"}};
    const char *red[] = {"C4PLACED 36 2", "C4PLACED 37 2", "C4PLACED 38 2"};
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(ServeLines(server, {QStringLiteral("C4TURN 1")}));
        EXPECT_TRUE(visible(board.playerturn[1]));
        EXPECT_FALSE(visible(board.playerturn[2]));
        EXPECT_TRUE(board.timeleft->Enabled());
        EXPECT_EQ(board.intTime, 7);
        // Below the top row nothing counts.
        board.chip_Click(blue[round].column + 7);
        board.chip_Click(blue[round].column);
        EXPECT_TRUE(server.expectLine(QStringLiteral("C4PLACE ") + QString::number(blue[round].column)));
        EXPECT_FALSE(visible(board.playerturn[1]));
        board.chip_Click(blue[round].column);  // a second click sends nothing
        EXPECT_TRUE(board.timeleft->Enabled()) << "the clock runs until the next turn line";
        clock->advance(2000);
        ASSERT_TRUE(ServeLines(server, {QLatin1String(blue[round].landing)}));
        if (round == 3)
            break;
        ASSERT_TRUE(ServeLines(server, {QStringLiteral("C4TURN 2")}));
        EXPECT_FALSE(board.timeleft->Enabled());
        EXPECT_EQ(board.lbltime->text(), "Time Left: 5") << "the label keeps its last text";
        EXPECT_TRUE(visible(board.playerturn[2]));
        board.chip_Click(0);
        ASSERT_TRUE(ServeLines(server, {QLatin1String(red[round])}));
        clock->advance(10000);
    }
    EXPECT_EQ(chips(board), QStringList({"36r", "37r", "38r", "43b", "44b", "45b", "46b"}));
    EXPECT_TRUE(linesUntilQuiet().isEmpty()) << "only the four moves went out";

    // The result closes the board and frees the player; a late line opens
    // nothing.
    gintBusy = -1;
    Forms::unload<frmconnect4>();
    EXPECT_EQ(gintBusy, 0);
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("C4TURN 1"), QStringLiteral("C4PLACED 3 1")}));
    EXPECT_FALSE(Forms::isLoaded<frmconnect4>());
}

TEST_F(ConnectFour, FullColumnTakesNoClick)
{
    frmCon &con = connectTo(server);
    frmconnect4 &board = openAsChallenger(con);
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("C4PLACED 5 2"), QStringLiteral("C4TURN 1")}));
    board.chip_Click(5);
    EXPECT_TRUE(visible(board.playerturn[1]));
    board.chip_Click(6);
    EXPECT_TRUE(server.expectLine(QStringLiteral("C4PLACE 6")));
}

TEST_F(ConnectFour, MoveClockGivesTheTurnUpOnTheSeventhTick)
{
    platform::FakeClockGuard clock;
    frmCon &con = connectTo(server);
    frmconnect4 &board = openAsChallenger(con);
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("C4TURN 1")}));
    for (int second = 1; second <= 6; ++second) {
        clock->advance(1000);
        EXPECT_EQ(board.lbltime->text(), QStringLiteral("Time Left: %1").arg(7 - second));
    }
    EXPECT_TRUE(linesUntilQuiet().isEmpty());
    clock->advance(1000);
    EXPECT_TRUE(server.expectLine(QStringLiteral("C4TURN")));
    EXPECT_FALSE(visible(board.playerturn[1]));
    EXPECT_FALSE(visible(board.playerturn[2]));
    EXPECT_FALSE(board.timeleft->Enabled());
    EXPECT_EQ(board.lbltime->text(), "");
    board.chip_Click(3);
    clock->advance(20000);
    EXPECT_TRUE(linesUntilQuiet().isEmpty()) << "given up once; no move after it";

    // The accepting side's clock runs on its own turn only.
    con.creator = false;
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("C4TURN 1")}));
    EXPECT_FALSE(board.timeleft->Enabled());
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("C4TURN 2")}));
    EXPECT_TRUE(board.timeleft->Enabled());
    EXPECT_TRUE(visible(board.playerturn[2]));
}

TEST_F(ConnectFour, MalformedLinesChangeNothing)
{
    frmCon &con = connectTo(server);
    frmconnect4 &board = openAsChallenger(con);
    for (const char *line : {"C4PLACED 03 1", "C4PLACED  3 1", "C4PLACED 49 1", "C4PLACED -1 1", "C4PLACED abc 1",
                             "C4PLACED 3.0 1", "C4PLACED 3 0", "C4PLACED 3 3", "C4PLACED 3 01", "C4PLACED 3",
                             "C4PLACED", "C4PLACED 99999999999999999999 1"}) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(ServeLines(server, {QLatin1String(line)}));
        EXPECT_TRUE(chips(board).isEmpty());
    }
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("C4TURN 2")}));
    expectLinesOnlyShowTheBoard(board, {"C4TURN 3", "C4TURN", "C4TURN 01", "C4TURN x"}, 2, board.timeleft, false);
}

TEST_F(ConnectFour, AcceptanceOfAWithdrawnChallengeIsRefusedOnceAndOpensNoBoard)
{
    struct Case {
        const char *name;
        QStringList lines;
    };
    const Case cases[] = {
        {"seat, then start", {"C4YES", "C4START"}},
        {"start alone", {"C4START"}},
    };
    frmCon &con = connectTo(server);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        withdrawChallenge(con);
        ASSERT_NO_FATAL_FAILURE(expectAcceptanceRefused<frmconnect4>(
            c.lines, {QStringLiteral("C4TURN 1"), QStringLiteral("C4PLACED 3 1")}));
        EXPECT_FALSE(con.creator);
    }
}

TEST_F(ConnectFour, AgreedStalemateStopsTheMoveClock)
{
    platform::FakeClockGuard clock;
    frmCon &con = connectTo(server);
    frmconnect4 &board = openAsChallenger(con);
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("C4TURN 1"), QStringLiteral("STALEMATE 1")}));
    EXPECT_FALSE(board.timeleft->Enabled());
    clock->advance(20000);
    EXPECT_TRUE(linesUntilQuiet().isEmpty());
}
