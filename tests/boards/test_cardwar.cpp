// A card-war match line by line against the scripted server: the start, the
// player's moves, the other side's cards, battle values, the round's winner,
// scores, the turns-left bar and the swap of roles; the lines the board
// ignores; the countdown's forfeit and the sponsor pane.
#include "boards/cardwarevents.h"
#include "lobby/sponsor.h"
#include "platform/webpane.h"
#include "sidegames/sidegameframe.h"
#include "tests/boards/cardwar_fixture.h"
#include "tests/support/endmatchmenu_recorder.h"
#include "tests/support/listinput.h"
#include "tests/support/tooltipprobe.h"

#include <QEvent>
#include <QMetaObject>

using namespace cardwartest;
using testutil::waitUntil;

namespace {

class CardWar : public CardWarTest {
protected:
    // The player picks a row of the own list, as a click on it does.
    static void pick(frmcardwars &board, int row)
    {
        platform::ListBox *own = board.iam == QLatin1String("2") ? board.player2 : board.player1;
        own->setCurrentRow(row);
        if (board.iam == QLatin1String("2"))
            board.player2_Click();
        else
            board.player1_Click();
    }

    // What a line that is ignored must leave alone.
    struct Snapshot {
        QString battle1, battle2, score1, score2, slot1, slot2, tip1, tip2;
        bool win1, win2;
        qint64 preview1, preview2, card1, card2;
        int turnsLeft;
        bool operator==(const Snapshot &) const = default;
    };
    static Snapshot snapshot(const frmcardwars &b)
    {
        return {b.lblbattle[1]->text(), b.lblbattle[2]->text(), b.plr1score->text(), b.plr2score->text(),
                b.imgcard[1]->Tag,      b.imgcard[2]->Tag,      b.imgcard[1]->toolTip(), b.imgcard[2]->toolTip(),
                b.win[1]->isVisibleTo(&b), b.win[2]->isVisibleTo(&b), b.imgplayer1->pixmap().cacheKey(),
                b.imgplayer2->pixmap().cacheKey(), b.imgcard[1]->pixmap().cacheKey(),
                b.imgcard[2]->pixmap().cacheKey(), b.turnsleft->value()};
    }

    bool roles(const frmcardwars &b, int sword, int shield) const
    {
        const QLabel *status[3] = {nullptr, b.plr1status, b.plr2status};
        return status[sword]->pixmap().cacheKey() == b.imlicons[1].cacheKey() &&
               status[shield]->pixmap().cacheKey() == b.imlicons[2].cacheKey();
    }
};

}  // namespace

TEST_F(CardWar, TwentyRoundsAsTheServerReportsThem)
{
    frmcardwars &board = boardWithDeck(true);
    const QStringList deck = Deck();
    ASSERT_EQ(board.iam, "") << "no player number before the match starts";

    serve({"CWPLAY"});
    EXPECT_EQ(board.iam, "1");
    EXPECT_EQ(gintCwMatch, -1);
    EXPECT_EQ(gintTurnSeconds, 180);
    EXPECT_EQ(board.Timerints, 180);
    EXPECT_TRUE(board.TimerTurn->Enabled());
    EXPECT_EQ(board.lblbattle[1]->text(), "0");
    EXPECT_EQ(board.lblbattle[2]->text(), "0");
    EXPECT_EQ(board.plr1score->text(), "20");
    EXPECT_EQ(board.plr2score->text(), "20");
    EXPECT_EQ(board.turnsleft->value(), 20);
    EXPECT_EQ(board.turnsleft->toolTip(), "20");
    EXPECT_TRUE(roles(board, 1, 2)) << "player 1 holds the sword";
    EXPECT_TRUE(board.isVisible());

    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        const QString mine = deck[round];
        const QString theirs = kCards[(round + 3) % kCards.size()];

        pick(board, round);
        EXPECT_EQ(board.selected, QString::number(round));
        EXPECT_TRUE(isBlue(board.imgplayer1)) << "the picked card in the preview";
        board.imgcard_Click(1);
        EXPECT_EQ(sent(), QStringList{QStringLiteral("CWPLACEAT %1 Zed").arg(round)});
        EXPECT_EQ(board.imgcard[1]->Tag, mine);
        EXPECT_EQ(testutil::ShownToolTip(board.imgcard[1]), mine);
        EXPECT_TRUE(isBlue(board.imgcard[1]));
        EXPECT_EQ(board.selected, "");
        EXPECT_FALSE(board.TimerTurn->Enabled()) << "the own countdown stops with the move";
        EXPECT_EQ(board.lstnum1.size(), round + 1);

        const QString score1 = QString::number(20 + round + 1), score2 = QString::number(20 - round - 1);
        serve({"CWPLAYED 1 " + Wire(mine), "CWOTHERCARD 2 " + Wire(theirs), "CWPLAYED 2 " + Wire(theirs),
               "CWBATTLE 7 3"});
        EXPECT_EQ(board.imgcard[2]->Tag, theirs);
        EXPECT_EQ(testutil::ShownToolTip(board.imgcard[2]), theirs) << "blanks restored";
        EXPECT_TRUE(isRed(board.imgcard[2]));
        EXPECT_TRUE(isRed(board.imgplayer2));
        EXPECT_EQ(board.lblbattle[1]->text(), "7");
        EXPECT_EQ(board.lblbattle[2]->text(), "3");
        serve({"CWHIGHCARD 1", "CWSCORE " + score1 + " " + score2});
        EXPECT_TRUE(board.win[1]->isVisibleTo(&board));
        EXPECT_FALSE(board.win[2]->isVisibleTo(&board));
        EXPECT_EQ(board.plr1score->text(), score1);
        EXPECT_EQ(board.plr2score->text(), score2);

        serve({"CWTURN"});
        const int left = 19 - round;
        EXPECT_EQ(board.turnsleft->value(), left);
        EXPECT_EQ(board.turnsleft->toolTip(), QString::number(left));
        EXPECT_TRUE(left <= 10 ? roles(board, 2, 1) : roles(board, 1, 2)) << "the roles swap at 10 left";
        for (int n = 1; n <= 2; ++n) {
            EXPECT_TRUE(showsCardBack(board.imgcard[n]));
            EXPECT_EQ(board.imgcard[n]->Tag, "empty");
            EXPECT_EQ(board.imgcard[n]->toolTip(), "");
            EXPECT_EQ(board.lblbattle[n]->text(), "");
            EXPECT_FALSE(board.win[n]->isVisibleTo(&board));
        }
        EXPECT_TRUE(board.TimerTurn->Enabled());
        EXPECT_EQ(board.Timerints, 180);
        EXPECT_TRUE(isBlue(board.imgplayer1)) << "the previews stay";
        EXPECT_EQ(board.plr1score->text(), score1) << "the scores stay";
    }
    EXPECT_EQ(board.lstnum1, QStringList({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13",
                                          "14", "15", "16", "17", "18", "19"}));

    // A turn past the last: the bar stays at 0, the round is still cleared.
    serve({"CWOTHERCARD 2 Spindlehog", "CWTURN"});
    EXPECT_EQ(board.turnsleft->value(), 0);
    EXPECT_EQ(board.turnsleft->toolTip(), "0");
    EXPECT_EQ(board.imgcard[2]->Tag, "empty");
    EXPECT_TRUE(board.TimerTurn->Enabled());
    EXPECT_TRUE(boxes.records().empty()) << "every picture was found";
    EXPECT_FALSE(platform::programEnded());
}

TEST_F(CardWar, EitherClientShowsASideWhereTheServerNamesIt)
{
    // The accepting client is player 2; "1" still names the left side.
    frmcardwars &board = boardWithDeck(false);
    serve({"CWPLAY"});
    ASSERT_EQ(board.iam, "2");
    EXPECT_TRUE(roles(board, 1, 2));

    serve({"CWHIGHCARD 1"});
    EXPECT_TRUE(board.win[1]->isVisibleTo(&board));
    EXPECT_FALSE(board.win[2]->isVisibleTo(&board));
    serve({"CWHIGHCARD 2"});
    EXPECT_FALSE(board.win[1]->isVisibleTo(&board));
    EXPECT_TRUE(board.win[2]->isVisibleTo(&board));
    serve({"CWPLAYED 1 Brine%20Wisp"});
    EXPECT_TRUE(isBlue(board.imgplayer1));

    // The own move goes into the right-hand slot, with the row of the own list.
    pick(board, 19);
    board.imgcard_Click(2);
    EXPECT_EQ(sent(), QStringList{"CWPLACEAT 19 Zed"});
    EXPECT_TRUE(isRed(board.imgcard[2]));
    EXPECT_EQ(board.lstnum2, QStringList{"19"});
    EXPECT_TRUE(board.lstnum1.isEmpty());
}

TEST_F(CardWar, OnlyTheOwnPickedUnplayedRowGoesIntoTheOwnEmptySlot)
{
    frmcardwars &board = boardWithDeck(true);

    // Before the match starts nothing can be picked.
    board.player1->setCurrentRow(4);
    board.player1_Click();
    EXPECT_EQ(board.selected, "");
    board.imgcard_Click(1);

    serve({"CWPLAY"});
    // The opponent's list, the opponent's slot and the own slot without a pick.
    board.player2->addItem(QStringLiteral("Cinder Newt"));
    board.player2->setCurrentRow(0);
    board.player2_Click();
    EXPECT_EQ(board.selected, "");
    board.imgcard_Click(1);
    pick(board, 0);
    board.imgcard_Click(2);
    EXPECT_EQ(sent(), QStringList()) << "nothing played yet";
    EXPECT_EQ(board.imgcard[1]->Tag, "empty");

    // Row 0 played; a second click in the same round does nothing.
    board.imgcard_Click(1);
    pick(board, 1);
    board.imgcard_Click(1);
    EXPECT_EQ(sent(), QStringList{"CWPLACEAT 0 Zed"});
    EXPECT_EQ(board.imgcard[1]->Tag, "Cinder Newt");

    // Next round: the played row shows the overlay when picked and is refused.
    serve({"CWTURN"});
    pick(board, 0);
    EXPECT_TRUE(board.usedcard[0]->isVisibleTo(&board));
    EXPECT_EQ(board.selected, "0") << "picked all the same";
    board.usedcard[0]->hide();
    board.imgcard_Click(1);
    EXPECT_TRUE(board.usedcard[0]->isVisibleTo(&board)) << "the slot shows the overlay again";
    EXPECT_EQ(board.imgcard[1]->Tag, "empty");
    pick(board, 2);
    EXPECT_FALSE(board.usedcard[0]->isVisibleTo(&board));

    // The server fills the own slot first: the slot is taken for the round.
    serve({"CWOTHERCARD 1 Burrow%20Mite"});
    board.imgcard_Click(1);
    EXPECT_EQ(sent(), QStringList());
    EXPECT_EQ(board.imgcard[1]->Tag, "Burrow Mite");
    EXPECT_EQ(board.lstnum1, QStringList{"0"});
}

TEST_F(CardWar, ThePickFollowsTheOwnListsRowHoweverItMoves)
{
    frmcardwars &board = boardWithDeck(true);
    serve({"CWPLAY"});
    platform::ListBox &own = *board.player1;
    ASSERT_FALSE(isBlue(board.imgplayer1)) << "the preview starts with the card back";

    // Pressed on one row and released on another: the row it ends on.
    testutil::DragOnList(own, 2, 5);
    ASSERT_TRUE(waitUntil([&] { return board.selected == "5"; })) << board.selected.toStdString();
    EXPECT_TRUE(isBlue(board.imgplayer1));
    // The keys.
    testutil::TypeKey(own, Qt::Key_Down);
    EXPECT_EQ(own.currentRow(), 6);
    EXPECT_EQ(board.selected, "6");
    // A click.
    testutil::ClickOnList(own, 1);
    ASSERT_TRUE(waitUntil([&] { return board.selected == "1"; }));
    board.imgcard_Click(1);
    EXPECT_EQ(sent(), QStringList{"CWPLACEAT 1 Zed"});
    // A click on the row already current picks it again, and it shows as used.
    ASSERT_EQ(board.selected, "");
    testutil::ClickOnList(own, 1);
    ASSERT_TRUE(waitUntil([&] { return board.selected == "1"; }));
    EXPECT_TRUE(board.usedcard[0]->isVisibleTo(&board));
    // The opponent's list picks nothing, however its row moves.
    board.player2->addItems({QStringLiteral("Cinder Newt"), QStringLiteral("Brine Wisp")});
    testutil::DragOnList(*board.player2, 0, 1);
    testutil::TypeKey(*board.player2, Qt::Key_Up);
    QCoreApplication::processEvents();
    EXPECT_EQ(board.selected, "1");
    EXPECT_FALSE(isRed(board.imgplayer2));
}

TEST_F(CardWar, CardNamesShowInTooltipsAsWritten)
{
    const QString odd = QStringLiteral("Salt & \"Brine\"");
    own(odd, 1, 1);
    frmcardwars &board = boardWithDeck(true);
    board.player1->item(0)->setText(odd);
    serve({"CWPLAY"});
    pick(board, 0);
    board.imgcard_Click(1);
    EXPECT_EQ(sent(), QStringList{"CWPLACEAT 0 Zed"});
    EXPECT_EQ(testutil::ShownToolTip(board.imgcard[1]), odd);
    serve({"CWOTHERCARD 2 Salt%20&%20\"Brine\""});
    ASSERT_EQ(board.imgcard[2]->Tag, odd);
    EXPECT_EQ(testutil::ShownToolTip(board.imgcard[2]), odd);
}

TEST_F(CardWar, NothingThatRunsWhileTheMoveGoesOutCanPlayASecondCard)
{
    frmcardwars &board = boardWithDeck(true);
    serve({"CWPLAY"});
    pick(board, 3);

    // Whatever runs once the move lets events run finds it made: the pick and
    // the countdown gone, the slot taken. A second click there plays nothing.
    bool clickReturned = false;
    bool ranInside = false;
    QString selectedThen;
    bool countdownThen = true;
    QMetaObject::invokeMethod(
        &board,
        [&] {
            ranInside = !clickReturned;
            selectedThen = board.selected;
            countdownThen = board.TimerTurn->Enabled();
            board.imgcard[1]->Tag = QStringLiteral("empty");  // even with the slot free again
            board.imgcard_Click(1);
        },
        Qt::QueuedConnection);
    board.imgcard_Click(1);
    clickReturned = true;

    ASSERT_TRUE(ranInside) << "the move let events run";
    EXPECT_EQ(selectedThen, "");
    EXPECT_FALSE(countdownThen);
    EXPECT_EQ(sent(), QStringList{"CWPLACEAT 3 Zed"}) << "one card, once";
    EXPECT_EQ(board.lstnum1, QStringList{"3"});
}

TEST_F(CardWar, TheWinnerMarkerStaysItsTwoSecondsBeforeTheNextRoundClearsIt)
{
    frmcardwars &board = boardWithDeck(true);
    serve({"CWPLAY"});
    qint64 hiddenAt = -1;
    struct HideWatch : QObject {
        qint64 *at;
        explicit HideWatch(qint64 *a) : at(a) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Hide && *at < 0)
                *at = platform::Clock::instance().steadyMs();
            return false;
        }
    } watch(&hiddenAt);
    board.win[2]->installEventFilter(&watch);

    // Both lines arrive in one piece; the second waits for the first's pause.
    const qint64 start = clock->steadyMs();
    server.sendRaw(server.encode("CWHIGHCARD 2") + server.encode("CWTURN"));
    serve({});
    ASSERT_GE(hiddenAt, 0) << "the next round hid the marker";
    EXPECT_GE(hiddenAt - start, 2000);
    EXPECT_FALSE(board.win[2]->isVisibleTo(&board));
    EXPECT_EQ(board.turnsleft->value(), 19);
    board.win[2]->removeEventFilter(&watch);
}

TEST_F(CardWar, MalformedLinesAreIgnored)
{
    frmcardwars &board = boardWithDeck(true);
    serve({"CWPLAY", "CWPLAYED 1 Cinder%20Newt", "CWOTHERCARD 2 Brine%20Wisp", "CWBATTLE 4 6", "CWSCORE 21 19",
           "CWHIGHCARD 2"});
    const Snapshot before = snapshot(board);
    const char *lines[] = {
        "CWPLAYED",           "CWPLAYED 3 Spindlehog",   "CWPLAYED 0 Spindlehog",  "CWPLAYED 1",
        "CWPLAYED 2 %20",     "CWPLAYED x Spindlehog",   "CWOTHERCARD",            "CWOTHERCARD 1",
        "CWOTHERCARD -1 Spindlehog", "CWOTHERCARD 12 Spindlehog", "CWOTHERCARD 2 %20%20",
        "CWBATTLE",           "CWBATTLE 5",              "CWBATTLE 5 x",           "CWBATTLE 1.5 2",
        "CWBATTLE 1234567890 1", "CWBATTLE - 1",         "CWHIGHCARD",             "CWHIGHCARD 0",
        "CWHIGHCARD 3",       "CWHIGHCARD one",          "CWSCORE",                "CWSCORE 22",
        "CWSCORE 22 x",       "CWSCORE 2e3 1",           "CWSCORE +5 1",
    };
    for (const char *line : lines) {
        SCOPED_TRACE(line);
        serve({QLatin1String(line)});
        EXPECT_TRUE(snapshot(board) == before);
    }
    EXPECT_TRUE(boxes.records().empty());
    EXPECT_EQ(con->Winsock.State(), platform::Winsock::sckConnected);
    EXPECT_FALSE(platform::programEnded());
    EXPECT_EQ(sent(), QStringList());

    // Fields after those a word reads change nothing; a negative value is a number.
    serve({"CWSCORE 18 -2 extra", "CWHIGHCARD 1 2"});
    EXPECT_EQ(board.plr1score->text(), "18");
    EXPECT_EQ(board.plr2score->text(), "-2");
    EXPECT_TRUE(board.win[1]->isVisibleTo(&board));

    // Without a board the round words open none.
    Forms::unload<frmcardwars>();
    serve({"CWTURN", "CWPLAYED 1 Cinder%20Newt", "CWOTHERCARD 2 Cinder%20Newt", "CWBATTLE 1 2", "CWHIGHCARD 1",
           "CWSCORE 1 2"});
    EXPECT_FALSE(Forms::isLoaded<frmcardwars>());
}

TEST_F(CardWar, CardNamesReachPicturesOnlyAsPlainFileNames)
{
    frmcardwars &board = boardWithDeck(true);
    serve({"CWPLAY"});
    // A picture outside the deck's folder that a name could climb to.
    folder.write("decks/Practice/secret.jpg", frmcontest::TinyJpeg(QSize(62, 63), QColor(Qt::green)));
    const qint64 previewBefore = board.imgplayer1->pixmap().cacheKey();
    serve({"CWOTHERCARD 1 ../secret", "CWPLAYED 1 ..%2Fsecret"});
    EXPECT_EQ(board.imgcard[1]->Tag, "../secret") << "the slot is taken, as for any missing picture";
    EXPECT_TRUE(board.imgcard[1]->pixmap().isNull());
    EXPECT_NE(board.imgplayer1->pixmap().cacheKey(), previewBefore);
    EXPECT_TRUE(board.imgplayer1->pixmap().isNull());
    // Both are missing pictures; only the session's first is told in a box.
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_EQ(boxes.records()[0].title, "Fatal error");
    EXPECT_TRUE(boxes.records()[0].text.startsWith("Missing file ../secret.jpg (color: blue)"))
        << boxes.records()[0].text.toStdString();
    EXPECT_EQ(con->Winsock.State(), platform::Winsock::sckConnected);
}

TEST_F(CardWar, ARoundLeftToRunOutForfeitsTheMatch)
{
    frmcardwars &board = boardWithDeck(true);
    serve({"CWPLAY"});
    clock->advance(179 * 1000);
    EXPECT_EQ(board.Timerints, 1);
    EXPECT_EQ(board.timeleft->text(), "1");
    EXPECT_EQ(sent(), QStringList());
    clock->advance(1000);
    EXPECT_EQ(board.timeleft->text(), "Time is up!");
    EXPECT_FALSE(board.TimerTurn->Enabled());
    EXPECT_EQ(sent(), QStringList({"CHAT /me timed out.  3 minute game idle limit has been reached.", "QUIT 0 0 0"}));
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_EQ(boxes.records()[0].text, "You ran out of time for your turn and forfeited the match.");
    EXPECT_TRUE(Forms::isLoaded<frmcardwars>()) << "the server's answer closes the board";

    // The countdown's seconds lie outside the window: never seen.
    EXPECT_FALSE(board.rect().intersects(board.timeleft->geometry()));
}

TEST_F(CardWar, TheBoardsSponsorPaneIsSlotThree)
{
    web.setRoute("/gamefiles/top.shtml", "<html><head><title>Top</title></head><body>ad</body></html>");
    frmcardwars &board = boardWithDeck(true);
    EXPECT_TRUE(board.Timer2->Enabled()) << "loading refreshed pane 3";
    ASSERT_TRUE(waitUntil([&] { return board.WebBrowser1->LocationURL() == SponsorTopPage(); }));
    EXPECT_EQ(board.WebBrowser1->toolTip(), "Win Tokens for 10 Clicks");

    board.Timer2->setEnabled(false);
    clock->advance(30000);
    board.Timer2_Timer();
    EXPECT_TRUE(board.Timer2->Enabled()) << "and on again after each refresh";

    // The banner's own page changing its title opens nothing, nor takes the lock.
    gintAdClickLock = 0;
    board.WebBrowser1_TitleChange(QStringLiteral("Top"));
    EXPECT_EQ(gintAdClickLock, 0);
    EXPECT_FALSE(board.tmrcycle->Enabled());
    EXPECT_EQ(board.tmrcycle->Interval(), 20000);
}

TEST_F(CardWar, TheEndMatchAreaAsksForTheCardWarsEnd)
{
    frmcardwars &board = boardWithDeck(true);
    testutil::EndMatchMenuRecorder menu;
    emit board.trigger_endmatch->Click();
    EXPECT_EQ(menu.asked, QStringList{"cw"});
    EXPECT_TRUE(played(sndBeep));
}
