// Memory against a scripted server: the challenger's opening, a match played
// line by line to its last pair, the pick rules, the turn sweep after its
// pause, card pictures by name, the countdown's forfeit, malformed lines, an
// agreed stalemate and the acceptance of a withdrawn challenge.
#include "tests/sidegames/sidegame_fixture.h"

#include "platform/clock.h"
#include "sidegames/frmmemory.h"

#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

using frmcontest::ServeLines;

namespace {

// The practice deck's pictures used here, each of its own colour.
struct DeckCard {
    const char *name;
    QRgb colour;
};
const DeckCard kCards[] = {
    {"Cinder Newt", qRgb(200, 40, 40)},
    {"Brine Wisp", qRgb(40, 200, 40)},
    {"Spindlehog", qRgb(40, 40, 200)},
};

class Memory : public sidegametest::SideGameTest {
protected:
    void SetUp() override
    {
        SideGameTest::SetUp();
        gstrDeckName = QStringLiteral("Practice");
        for (const DeckCard &card : kCards)
            folder.write(QStringLiteral("decks/Practice/blue/%1.jpg").arg(QLatin1String(card.name)),
                         frmcontest::TinyJpeg(QSize(8, 8), QColor(card.colour)));
    }
    void TearDown() override
    {
        Forms::unload<frmmemory>();
        SideGameTest::TearDown();
    }

    // The challenger's client after the acceptance: seat 1, board open.
    frmmemory &openAsChallenger(frmCon &con)
    {
        con.versus = QStringLiteral("Zed");
        con.creator = false;
        EXPECT_TRUE(ServeLines(server, {QStringLiteral("MEMORYYES")}));
        frmmemory *board = Forms::loaded<frmmemory>();
        EXPECT_NE(board, nullptr);
        return *board;
    }

    // What each place shows: "." face down, "#" matched, "*" face up.
    static QString places(const frmmemory &board)
    {
        QString shown;
        for (int i = 0; i < frmmemory::kPlaces; ++i)
            shown += board.FaceDown(i) ? QLatin1Char('.') : board.Matched(i) ? QLatin1Char('#') : QLatin1Char('*');
        return shown;
    }

    // The colour a place shows at its centre, as a deck card's colour.
    static QRgb colourAt(const frmmemory &board, int place)
    {
        const QImage image = board.cardspot[place]->pixmap().toImage();
        return image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFF;
    }
    static bool near(QRgb a, QRgb b)
    {
        return std::abs(qRed(a) - qRed(b)) < 24 && std::abs(qGreen(a) - qGreen(b)) < 24 &&
               std::abs(qBlue(a) - qBlue(b)) < 24;
    }

    // A click that counts: its line goes out.
    void pick(frmmemory &board, int place, int number)
    {
        board.cardspot_Click(place);
        EXPECT_TRUE(server.expectLine(QStringLiteral("MEMORYSLOT %1 %2").arg(place).arg(number)));
    }

    platform::FakeClockGuard clock;
};

QString Pattern(std::initializer_list<std::pair<int, char>> marks)
{
    QString shown(frmmemory::kPlaces, QLatin1Char('.'));
    for (const auto &[place, mark] : marks)
        shown[place] = QLatin1Char(mark);
    return shown;
}

}  // namespace

TEST_F(Memory, ChallengerOpensTheBoardFaceDownAndLeavesTheWaitingBox)
{
    frmCon &con = connectTo(server);
    Forms::get<frmchallengewaiting>().show();
    // A board left open from an earlier match still shows its cards.
    frmmemory &old = Forms::get<frmmemory>();
    old.cardspot[3]->setPixmap(con.img[1]);
    QPixmap face(4, 4);
    face.fill(Qt::red);
    old.cardspot[9]->setPixmap(face);

    frmmemory &board = openAsChallenger(con);
    EXPECT_EQ(&board, &old);
    EXPECT_TRUE(con.creator);
    EXPECT_TRUE(board.isVisible());
    EXPECT_EQ(board.windowTitle(), "Memory");
    EXPECT_EQ(places(board), Pattern({}));
    EXPECT_FALSE(Forms::isLoaded<frmchallengewaiting>());
    EXPECT_FALSE(visible(board.playerturn[1]));
    EXPECT_FALSE(visible(board.playerturn[2]));
    EXPECT_EQ(board.player1_cards->text(), "0");
    EXPECT_EQ(board.player2_cards->text(), "0");
    EXPECT_EQ(gintMemoryMatch, -1) << "the match is on for the challenger too";
    EXPECT_TRUE(linesUntilQuiet().isEmpty());
}

TEST_F(Memory, MatchPlayedToItsLastPairLineByLine)
{
    frmCon &con = connectTo(server);
    frmmemory &board = openAsChallenger(con);

    // Own turn: marker and countdown.
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("MEMORYTURN 1")}));
    EXPECT_TRUE(visible(board.playerturn[1]));
    EXPECT_TRUE(board.TimerTurn->Enabled());
    EXPECT_EQ(board.Timerints, 180);

    // First pick: sent, marker hidden, the place waits for the server.
    pick(board, 4, 1);
    EXPECT_FALSE(visible(board.playerturn[1]));
    EXPECT_EQ(places(board), Pattern({}));
    board.cardspot_Click(5);
    EXPECT_TRUE(linesUntilQuiet().isEmpty()) << "no second pick before the server answers";
    // The server shows the card and gives the next pick.
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("MEMORYSLOT Cinder%20Newt 4 0 1")}));
    EXPECT_EQ(places(board), Pattern({{4, '*'}}));
    EXPECT_TRUE(near(colourAt(board, 4), kCards[0].colour));
    EXPECT_TRUE(visible(board.playerturn[1]));
    pick(board, 17, 2);
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("MEMORYSLOT Cinder%20Newt 17 1 0"),
                                    QStringLiteral("MEMORYMATCH 4 17"), QStringLiteral("MEMORYSCORE 1 0")}));
    EXPECT_EQ(places(board), Pattern({{4, '#'}, {17, '#'}}));
    EXPECT_EQ(board.player1_cards->text(), "1");
    EXPECT_FALSE(visible(board.playerturn[1])) << "the stop flag gives no pick";

    // The pair keeps the turn; this time a miss.
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("MEMORYTURN 1")}));
    EXPECT_EQ(board.cardschecked, 0);
    pick(board, 0, 1);
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("MEMORYSLOT Brine%20Wisp 0 0 1")}));
    pick(board, 1, 2);
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("MEMORYSLOT Spindlehog 1 1 0")}));
    EXPECT_EQ(places(board), Pattern({{0, '*'}, {1, '*'}, {4, '#'}, {17, '#'}}));

    // Zed's turn: both misses turn face down after the pause; the clock stops.
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("MEMORYTURN 2")}));
    EXPECT_EQ(places(board), Pattern({{4, '#'}, {17, '#'}}));
    EXPECT_TRUE(visible(board.playerturn[2]));
    EXPECT_FALSE(visible(board.playerturn[1]));
    EXPECT_FALSE(board.TimerTurn->Enabled());
    EXPECT_EQ(board.timeleft->text(), "");
    board.cardspot_Click(8);
    EXPECT_TRUE(linesUntilQuiet().isEmpty()) << "no click on the opponent's turn";
    // Zed's picks show here too, without a pick for this client.
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("MEMORYSLOT Brine%20Wisp 8 0 0")}));
    EXPECT_FALSE(visible(board.playerturn[1]));
    EXPECT_FALSE(visible(board.playerturn[2])) << "every card line hides both markers";
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("MEMORYSLOT Brine%20Wisp 0 1 0"), QStringLiteral("MEMORYMATCH 8 0"),
                                    QStringLiteral("MEMORYSCORE 1 1")}));
    EXPECT_EQ(board.player2_cards->text(), "1");

    // The remaining ten pairs, from the last place down, one per turn and
    // the players taking turns. (Place 1, this client's last pick, stays
    // refused to it until a continue flag: Zed finds its pair.)
    const QList<int> rest = [&] {
        QList<int> free;
        for (int i = frmmemory::kPlaces - 1; i >= 0; --i)
            if (board.FaceDown(i))
                free << i;
        return free;
    }();
    ASSERT_EQ(rest.size(), 20);
    int scores[2] = {1, 1};
    for (int k = 0; k < 10; ++k) {
        const int mover = k % 2 == 0 ? 1 : 2;
        const int a = rest[2 * k], b = rest[2 * k + 1];
        SCOPED_TRACE(QStringLiteral("pair %1 at %2 and %3").arg(k).arg(a).arg(b).toStdString());
        ASSERT_TRUE(ServeLines(server, {QStringLiteral("MEMORYTURN %1").arg(mover)}));
        if (mover == 1) {
            pick(board, a, 1);
            ASSERT_TRUE(ServeLines(server, {QStringLiteral("MEMORYSLOT Spindlehog %1 0 1").arg(a)}));
            pick(board, b, 2);
        } else {
            ASSERT_TRUE(ServeLines(server, {QStringLiteral("MEMORYSLOT Spindlehog %1 0 0").arg(a)}));
        }
        ++scores[mover - 1];
        ASSERT_TRUE(ServeLines(server, {QStringLiteral("MEMORYSLOT Spindlehog %1 1 0").arg(b),
                                        QStringLiteral("MEMORYMATCH %1 %2").arg(a).arg(b),
                                        QStringLiteral("MEMORYSCORE %1 %2").arg(scores[0]).arg(scores[1])}));
    }
    EXPECT_EQ(places(board), QString(frmmemory::kPlaces, QLatin1Char('#')));
    EXPECT_EQ(board.player1_cards->text(), "6");
    EXPECT_EQ(board.player2_cards->text(), "6");
    EXPECT_TRUE(linesUntilQuiet().isEmpty());

    // The result closes the board; this player is free for challenges again
    // and a late line opens nothing.
    gintBusy = -1;
    Forms::unload<frmmemory>();
    EXPECT_EQ(gintBusy, 0);
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("MEMORYTURN 1"), QStringLiteral("MEMORYSLOT Spindlehog 3 0 1"),
                                    QStringLiteral("MEMORYSCORE 9 9"), QStringLiteral("MEMORYMATCH 1 2")}));
    EXPECT_FALSE(Forms::isLoaded<frmmemory>());
}

TEST_F(Memory, PickRulesOfOneTurn)
{
    frmCon &con = connectTo(server);
    frmmemory &board = openAsChallenger(con);
    board.cardspot[7]->setPixmap(con.img[1]);  // a matched pair's place
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("MEMORYSLOT Spindlehog 9 1 0"), QStringLiteral("MEMORYTURN 1")}));
    EXPECT_EQ(places(board), Pattern({{7, '#'}})) << "the sweep turned place 9 down";

    // Matched: nothing; place 0 with an empty record: accepted.
    board.cardspot_Click(7);
    EXPECT_TRUE(linesUntilQuiet().isEmpty());
    EXPECT_TRUE(visible(board.playerturn[1]));
    pick(board, 0, 1);
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("MEMORYSLOT Spindlehog 0 0 1")}));
    // Face up now, and the first pick: nothing either way.
    board.cardspot_Click(0);
    EXPECT_TRUE(linesUntilQuiet().isEmpty());
    pick(board, 11, 2);
    // A continue flag after the second pick shows the marker, but a third
    // pick in one turn sends nothing.
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("MEMORYSLOT Brine%20Wisp 11 0 1")}));
    EXPECT_TRUE(visible(board.playerturn[1]));
    board.cardspot_Click(12);
    EXPECT_TRUE(linesUntilQuiet().isEmpty());
    EXPECT_EQ(board.cardschecked, 2);
}

TEST_F(Memory, FirstPickRecordOutlivesTheTurnLine)
{
    frmCon &con = connectTo(server);
    frmmemory &board = openAsChallenger(con);
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("MEMORYTURN 1")}));
    pick(board, 0, 1);
    // The server answers with a stop flag: the record stays "0".
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("MEMORYSLOT Spindlehog 0 1 1"), QStringLiteral("MEMORYTURN 1")}));
    EXPECT_EQ(board.selected, "0");
    EXPECT_TRUE(board.FaceDown(0));
    board.cardspot_Click(0);
    EXPECT_TRUE(linesUntilQuiet().isEmpty()) << "the last pick is refused on the next turn too";
    pick(board, 5, 1);
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("MEMORYSLOT Spindlehog 5 0 1")}));
    EXPECT_EQ(board.selected, "") << "a continue flag clears the record";
    pick(board, 0, 2);
}

TEST_F(Memory, CardLinesAfterATurnLineWaitForItsPause)
{
    frmCon &con = connectTo(server);
    frmmemory &board = openAsChallenger(con);
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("MEMORYSLOT Spindlehog 2 0 0"), QStringLiteral("MEMORYSLOT Spindlehog 3 1 0")}));
    // The opponent's first pick of the next turn comes right behind the turn
    // line: it is handled after the turn's sweep, so it stays face up.
    const qint64 before = clock->steadyMs();
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("MEMORYTURN 2"), QStringLiteral("MEMORYSLOT Brine%20Wisp 6 0 0")}));
    EXPECT_GE(clock->steadyMs() - before, 1000) << "the turn line paused";
    EXPECT_EQ(places(board), Pattern({{6, '*'}}));
    EXPECT_TRUE(near(colourAt(board, 6), kCards[1].colour));
}

TEST_F(Memory, CardNamesReachThePictureFolderOnlyAsPlainFileNames)
{
    frmCon &con = connectTo(server);
    frmmemory &board = openAsChallenger(con);
    // A picture where a name climbing out of the deck's folder would find it.
    folder.write(QStringLiteral("decks/Practice/x.jpg"), frmcontest::TinyJpeg(QSize(8, 8), Qt::yellow));
    folder.write(QStringLiteral("x.jpg"), frmcontest::TinyJpeg(QSize(8, 8), Qt::yellow));
    boxes.clear();
    for (const char *line : {"MEMORYSLOT ../x 3 1 0", "MEMORYSLOT ../../../x 3 1 0", "MEMORYSLOT ..\\x 3 1 0",
                             "MEMORYSLOT C:x 3 1 0", "MEMORYSLOT  3 1 0"}) {
        SCOPED_TRACE(line);
        board.cardspot[3]->setPixmap(con.img[0]);
        ASSERT_TRUE(ServeLines(server, {QLatin1String(line)}));
        EXPECT_TRUE(board.cardspot[3]->pixmap().isNull()) << "no picture: the place stays blank";
    }
    // A missing picture of a plain name: the same blank place.
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("MEMORYSLOT Galewing%20Heron 3 1 0")}));
    EXPECT_TRUE(board.cardspot[3]->pixmap().isNull());
    // Only the first missing picture of the session is told in a box.
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_EQ(boxes.records()[0].title, "Fatal error");
    EXPECT_TRUE(boxes.records()[0].text.startsWith("Missing file ../x.jpg (color: blue)"))
        << boxes.records()[0].text.toStdString();
}

TEST_F(Memory, NumbersOutsideTheBoardAreIgnored)
{
    frmCon &con = connectTo(server);
    frmmemory &board = openAsChallenger(con);
    struct Case {
        const char *line;
        int faceUp;  // the place turned up; -1: none
    };
    const Case cardLines[] = {
        {"MEMORYSLOT Spindlehog 24 0 1", -1},
        {"MEMORYSLOT Spindlehog -1 0 1", -1},
        {"MEMORYSLOT Spindlehog 99999999999999999999 0 1", -1},
        {"MEMORYSLOT Spindlehog 23.5 0 1", -1},  // rounds to 24
        {"MEMORYSLOT Spindlehog 22.5 0 1", 22},  // half to even
        {"MEMORYSLOT Spindlehog abc 0 1", 0},    // no number: place 0
        {"MEMORYSLOT Spindlehog", 0},
        {"MEMORYSLOT Spindlehog 9junk 0 1", 9},
    };
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("MEMORYTURN 2")}));
    for (const Case &c : cardLines) {
        SCOPED_TRACE(c.line);
        board.TurnAllFaceDown();
        board.playerturn[2]->show();
        ASSERT_TRUE(ServeLines(server, {QLatin1String(c.line)}));
        EXPECT_EQ(places(board), c.faceUp < 0 ? Pattern({}) : Pattern({{c.faceUp, '*'}}));
        EXPECT_EQ(visible(board.playerturn[2]), c.faceUp < 0) << "an ignored line hides no marker";
    }

    const Case matches[] = {
        {"MEMORYMATCH 24 -1", -1},
        {"MEMORYMATCH 1e3 5", 5},  // each place on its own
    };
    for (const Case &c : matches) {
        SCOPED_TRACE(c.line);
        board.TurnAllFaceDown();
        ASSERT_TRUE(ServeLines(server, {QLatin1String(c.line)}));
        EXPECT_EQ(board.Matched(c.faceUp < 0 ? 0 : c.faceUp), c.faceUp >= 0);
    }
    board.TurnAllFaceDown();
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("MEMORYMATCH x 23")}));
    EXPECT_EQ(places(board), Pattern({{0, '#'}, {23, '#'}}));

    // A turn line with another mover hides both markers and shows the
    // board; the countdown stays as it was.
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("MEMORYTURN 1")}));
    for (const char *line : {"MEMORYTURN 3", "MEMORYTURN 0", "MEMORYTURN", "MEMORYTURN 01", "MEMORYTURN 1.0"}) {
        SCOPED_TRACE(line);
        board.hide();
        board.playerturn[1]->show();
        ASSERT_TRUE(ServeLines(server, {QLatin1String(line)}));
        EXPECT_TRUE(board.isVisible());
        EXPECT_FALSE(visible(board.playerturn[1]));
        EXPECT_TRUE(board.TimerTurn->Enabled());
    }
    // Scores are shown as sent, whatever they hold.
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("MEMORYSCORE 7x <b>9</b>")}));
    EXPECT_EQ(board.player1_cards->text(), "7x");
    EXPECT_EQ(board.player2_cards->text(), "<b>9</b>");
    EXPECT_EQ(board.player2_cards->textFormat(), Qt::PlainText);
}

TEST_F(Memory, OwnTurnLeftForThreeMinutesForfeitsTheMatch)
{
    frmCon &con = connectTo(server);
    gintTopBannerClicks = 4;
    gintBottomBannerClicks = 0;
    glngAdminMinutes = 12;
    frmmemory &board = openAsChallenger(con);
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("MEMORYTURN 1")}));
    // A pick does not stop the clock; only the next turn line would.
    pick(board, 3, 1);
    clock->advance(179000);
    EXPECT_EQ(board.timeleft->text(), "1");
    EXPECT_TRUE(linesUntilQuiet().isEmpty());

    clock->advance(1000);
    EXPECT_TRUE(server.expectLine(QStringLiteral("CHAT /me timed out.  3 minute game idle limit has been reached.")));
    EXPECT_TRUE(server.expectLine(QStringLiteral("QUIT 4 0 12")));
    EXPECT_EQ(board.timeleft->text(), "Time is up!");
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_EQ(boxes.records()[0].text, "You ran out of time for your turn and forfeited the match.");
    clock->advance(600000);
    EXPECT_TRUE(linesUntilQuiet().isEmpty()) << "the forfeit is sent once";
}

TEST_F(Memory, AgreedStalemateLeavesTheBoardOpenWithItsClockStopped)
{
    frmCon &con = connectTo(server);
    con.creator = false;
    // The challenged side: the acceptance opened the board and set the flag.
    frmmemory &board = Forms::get<frmmemory>();
    board.show();
    board.TurnAllFaceDown();
    gintMemoryMatch = -1;
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("MEMORYTURN 2")}));
    EXPECT_TRUE(board.TimerTurn->Enabled());

    ASSERT_TRUE(ServeLines(server, {QStringLiteral("STALEMATE 1")}));
    ASSERT_TRUE(Forms::isLoaded<frmmemory>()) << "an agreed stalemate leaves the side boards open";
    EXPECT_FALSE(board.TimerTurn->Enabled());
    clock->advance(200000);
    EXPECT_TRUE(linesUntilQuiet().isEmpty()) << "no idle forfeit after the match is over";
    EXPECT_TRUE(boxes.records().empty());
}

TEST_F(Memory, AcceptanceOfAWithdrawnChallengeIsRefusedAndOpensNoBoard)
{
    frmCon &con = connectTo(server);
    withdrawChallenge(con);
    // The server's first turn line follows the acceptance all the same.
    ASSERT_NO_FATAL_FAILURE(expectAcceptanceRefused<frmmemory>(
        {QStringLiteral("MEMORYYES")}, {QStringLiteral("MEMORYTURN 1"), QStringLiteral("MEMORYSLOT Spindlehog 4 0 1")}));
    EXPECT_FALSE(con.creator);
}
