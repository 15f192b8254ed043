// The Games menu: a challenge of each game kind to the selected player over a
// scripted server, the refusals, the lobby's challenge button, the game mode
// the server sets, and the random and ghost rule draws.
#include "challenges/ruletable.h"
#include "core/linesplit.h"
#include "platform/clock.h"
#include "sidegames/frmconnect4.h"
#include "sidegames/frmmemory.h"
#include "sidegames/frmprs.h"
#include "sidegames/frmtictactoe.h"
#include "tests/challenges/sending_fixture.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <climits>

using namespace sendingtest;
using testutil::waitUntil;

namespace {

class ChallengeMenu : public SendingTest {
protected:
    // Adds one new slot per call, so calls add up: 10 copies and then 20 make two slots with 30
    // copies. The number in the name comes from the current upper bound and keeps the names apart.
    // The default level 3 lies within the 1 to 10 that a card war counts.
    void ownCards(int copies, int level = 3)
    {
        const int slot = CardCollection.add(QStringLiteral("Card %1").arg(CardCollection.UBound() + 1));
        CardCollection[slot].CardAmount = copies;
        CardCollection[slot].cardlevel = level;
    }
};

// One menu entry as a pointer to its handler. Tests call it on a freshly fetched games(), so the
// table holds no pointer to a menu that could be unloaded in between.
struct MenuItem {
    const char *name;
    void (challenges::GamesMenu::*click)();
    const char *line;  // what goes out to "Zed"
};

// The entries whose click sends a fixed line straight away. The Cairnfold ones are tested apart,
// since Regular opens the composer first and the draws send a line that differs with the seed. The
// two card-war entries differ only in the last field, and an Orrowind challenge without rules
// carries a "1" that the regular one leaves out.
const MenuItem kSendingItems[] = {
    {"Connect Four", &challenges::GamesMenu::mnuconnect4_Click, "CONNECT4CHALLENGE Zed"},
    {"Memory", &challenges::GamesMenu::mnumemory_Click, "MEMORYCHALLENGE Zed"},
    {"Paper, Rock, and Scissors", &challenges::GamesMenu::mnuprs_Click, "PRSCHALLENGE Zed"},
    {"TicTacToe", &challenges::GamesMenu::mnutictactoe_Click, "TTTCHALLENGE Zed"},
    {"Radu Zuzo > Random", &challenges::GamesMenu::mnucwrandom_Click, "CWCHALLENGE Zed 1"},
    {"Radu Zuzo > Regular", &challenges::GamesMenu::mnucwregular_Click, "CWCHALLENGE Zed 0"},
    {"Orrowind > None", &challenges::GamesMenu::mnuzdnone_Click, "ORROWINDCHALLENGE Zed 1"},
    {"Orrowind > Regular", &challenges::GamesMenu::mnuzdreg_Click, "ORROWINDCHALLENGE Zed"},
};

}  // namespace

TEST_F(ChallengeMenu, EachItemSendsItsLineAndWaitsForTheAnswer)
{
    frmCon &con = connectTo(server);
    // Thirty copies are just enough for the two card-war entries; with fewer they would be refused
    // and the loop would fail there.
    ownCards(30);
    for (const MenuItem &item : kSendingItems) {
        SCOPED_TRACE(item.name);
        players({"+Zed", "bob"}, "+Zed");  // the rank mark is not part of the nick
        gstrCross = QStringLiteral("1");   // left from an earlier match
        (games().*item.click)();
        EXPECT_TRUE(server.expectLine(QLatin1String(item.line))) << server.lastError().toStdString();
        expectOutgoing(QStringLiteral("Zed"));
        EXPECT_EQ(gstrCross, "0") << "the rule state is reset";
        // Only the card-war Random entry turns this flag on. Since it comes in mid-table, the
        // entry after it also shows that the flag is reset again.
        EXPECT_EQ(gstrRandom, QLatin1String(item.click == &challenges::GamesMenu::mnucwrandom_Click ? "1" : "0"));
        // Withdrawn before the next item.
        Forms::get<frmchallengewaiting>().cancel_Click();
        // Reading the withdrawal here keeps it from standing before the next entry's challenge
        // line, and the idle state lets that entry be sent at all.
        EXPECT_TRUE(server.expectLine(QStringLiteral("AUTODECLINE 12 Zed")));
        expectIdle();
    }
    expectNothingSent(con);
    EXPECT_TRUE(boxes.records().empty());
}

TEST_F(ChallengeMenu, SideGameItemStartsItsMatchOnAFreshBoard)
{
    // Forms are looked up by type, which a loop cannot vary, so each row wraps the calls for its
    // own form. open creates the board if it is not loaded, while loaded only asks and creates
    // nothing.
    struct Board {
        void (challenges::GamesMenu::*click)();
        std::function<QWidget *()> open;
        std::function<bool()> loaded;
    };
    const Board boards[] = {
        {&challenges::GamesMenu::mnuconnect4_Click, [] { return &Forms::get<frmconnect4>(); }, [] { return Forms::isLoaded<frmconnect4>(); }},
        {&challenges::GamesMenu::mnumemory_Click, [] { return &Forms::get<frmmemory>(); }, [] { return Forms::isLoaded<frmmemory>(); }},
        {&challenges::GamesMenu::mnuprs_Click, [] { return &Forms::get<frmprs>(); }, [] { return Forms::isLoaded<frmprs>(); }},
        {&challenges::GamesMenu::mnutictactoe_Click, [] { return &Forms::get<frmtictactoe>(); },
         [] { return Forms::isLoaded<frmtictactoe>(); }},
    };
    connectTo(server);
    for (const Board &b : boards) {
        // A board left open after a stalemate, and every other board.
        for (const Board &other : boards)
            other.open();
        players({"Zed"}, "Zed");
        (games().*b.click)();
        // The first word differs from game to game and is checked elsewhere; here it is enough
        // that a challenge to Zed went out.
        EXPECT_TRUE(server.nextLine().endsWith(QLatin1String(" Zed")));
        EXPECT_FALSE(b.loaded());
        int stillOpen = 0;
        for (const Board &other : boards)
            stillOpen += other.loaded() ? 1 : 0;
        // Four boards were open and one was unloaded by its own challenge, which leaves three. A
        // handler that cleared all the boards would give 0.
        EXPECT_EQ(stillOpen, 3) << "only the challenged game's board goes";
        Forms::get<frmchallengewaiting>().cancel_Click();
        EXPECT_TRUE(server.expectLine(QStringLiteral("AUTODECLINE 12 Zed")));
    }
    // The fixture's TearDown does not unload the side-game boards, and three of them are still
    // loaded after the last round.
    Forms::unload<frmconnect4>();
    Forms::unload<frmmemory>();
    Forms::unload<frmprs>();
    Forms::unload<frmtictactoe>();
}

TEST_F(ChallengeMenu, WithoutASelectionOrAConnectionNothingIsSent)
{
    frmCon &con = connectTo(server);
    // Enough cards for a card war, so that the lack of a selection is the only reason left for a
    // refusal.
    ownCards(40);
    players({"Zed"}, "");
    for (const MenuItem &item : kSendingItems) {
        SCOPED_TRACE(item.name);
        (games().*item.click)();
        expectIdle();
    }
    (games().*(&challenges::GamesMenu::mnukvrandom_Click))();
    (games().*(&challenges::GamesMenu::mnukvghost_Click))();
    EXPECT_FALSE(Forms::isLoaded<frmtradebox>());
    expectIdle();
    // This has to come before the connection is closed below, because the check works by sending a
    // marker that the server must see next.
    expectNothingSent(con);

    // The card-war items play their sound even so; the side games do not.
    sounds.clear();
    games().mnuconnect4_Click();
    EXPECT_TRUE(sounds.isEmpty());
    games().mnucwregular_Click();
    EXPECT_TRUE(played(sndCommand));

    // A lost connection: no waiting box, no busy lobby.
    players({"Zed"}, "Zed");
    // Now a player is selected and only the connection is gone. The server can no longer be asked,
    // so the test looks at the client's state alone: no waiting box, not busy, and the challenge
    // button enabled.
    con.Winsock.Close();
    for (const MenuItem &item : kSendingItems) {
        SCOPED_TRACE(item.name);
        (games().*item.click)();
        expectIdle();
    }
    games().mnukvrandom_Click();
    EXPECT_FALSE(Forms::isLoaded<frmtradebox>());
    expectIdle();
}

TEST_F(ChallengeMenu, CardWarNeedsThirtyCopiesOfLevelOneToTen)
{
    frmCon &con = connectTo(server);
    players({"Zed"}, "Zed");
    struct Case {
        const char *what;
        std::vector<std::pair<int, int>> cards;  // copies, level
        bool sent;
    };
    // The first row puts both ends of the level range to use: 10 copies of level 1 and 20 of level
    // 10 make exactly 30. In the third, 40 copies are owned but the 11 of level 11 drop out,
    // leaving 29. In the last, twice INT_MAX is 4294967294, which wraps to -2 in 32 bits and would
    // be refused as too few.
    const Case cases[] = {
        {"exactly 30", {{10, 1}, {20, 10}}, true},
        {"29", {{29, 5}}, false},
        {"40 of which 11 are of level 11", {{29, 4}, {11, 11}}, false},
        {"level 0 does not count", {{29, 4}, {5, 0}}, false},
        // Two huge counts: a narrow sum would turn negative.
        {"more copies than a 32-bit sum holds", {{INT_MAX, 2}, {INT_MAX, 3}}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Cards add up over calls, so without the reset a case would also count those of the case
        // before it.
        CardCollection.reset();
        for (const auto &[copies, level] : c.cards)
            ownCards(copies, level);
        // The chat is emptied so that the refusal text found below can only come from this case.
        lobby().chatin->setText(QString());
        games().mnucwregular_Click();
        if (c.sent) {
            EXPECT_TRUE(server.expectLine(QStringLiteral("CWCHALLENGE Zed 0")));
            expectOutgoing(QStringLiteral("Zed"));
            Forms::get<frmchallengewaiting>().cancel_Click();
            EXPECT_TRUE(server.expectLine(QStringLiteral("AUTODECLINE 12 Zed")));
        } else {
            expectIdle();
            EXPECT_TRUE(lobby().chatin->Text().contains(QStringLiteral("Too few cards for a card war.")));
            EXPECT_TRUE(lobby().chatin->Text().contains(QStringLiteral("denied")));
        }
    }
    expectNothingSent(con);
}

TEST_F(ChallengeMenu, CairnfoldOnlyRefusesOrrowindButNotTheOtherGames)
{
    frmCon &con = connectTo(server);
    ownCards(30);
    players({"Zed"}, "Zed");
    gintKvOnly = 1;
    games().mnuzdnone_Click();
    games().mnuzdreg_Click();
    expectIdle();
    // Counting two shows that each of the two entries was refused with its own message; a plain
    // search would be content with one.
    EXPECT_EQ(lobby().chatin->Text().count(QStringLiteral("Only Cairnfold games.")), 2);
    expectNothingSent(con);

    games().mnucwrandom_Click();
    EXPECT_TRUE(server.expectLine(QStringLiteral("CWCHALLENGE Zed 1")));
    Forms::get<frmchallengewaiting>().cancel_Click();
    games().mnumemory_Click();
    // The memory challenge was clicked before this line was read, so the two checks also fix the
    // order: the withdrawal reaches the server before the new challenge.
    EXPECT_TRUE(server.expectLine(QStringLiteral("AUTODECLINE 12 Zed")));
    EXPECT_TRUE(server.expectLine(QStringLiteral("MEMORYCHALLENGE Zed")));
}

TEST_F(ChallengeMenu, ChallengeButtonPopsTheGamesMenuOnlyWhileNotBusy)
{
    lobby();
    // A click as the window system reports it, with the pointer's place on
    // the desktop (on Wayland nothing else tells it): the menu opens there.
    const QPoint onDesktop(613, 401);
    testutil::clickReporting(lobby().challenge, onDesktop);
    // The fixture's popper records the menu instead of opening it. The size is asserted first
    // because the next lines index the first entry.
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0], menu().mnuchallengemenu);
    EXPECT_EQ(popupsAt[0], onDesktop);
    EXPECT_EQ(menu().mnuchallengemenu->title(), "Games");
    EXPECT_TRUE(played(sndBeep));

    // The flag is set by hand and the handler called directly, so this tests the handler's own
    // busy check and not just a disabled button.
    gintBusy = -1;
    sounds.clear();
    lobby().challenge_Click();
    EXPECT_EQ(popups.size(), 1u);
    EXPECT_TRUE(sounds.isEmpty());

    // The entries in menu order, the single-player ones after a separator.
    QStringList titles;
    // A separator is an action with an empty text, which is the "" in the expected list.
    for (QAction *a : menu().mnuchallengemenu->actions())
        titles << a->text();
    EXPECT_EQ(titles, QStringList({"Radu Zuzo", "Cairnfold", "Orrowind", "Connect Four", "Memory",
                                   "Paper, Rock, and Scissors", "TicTacToe", "", "Single Player Games",
                                   "Minesweeper", "Tetris"}));
}

TEST_F(ChallengeMenu, GameModeWordsSwitchTheGameEntries)
{
    frmCon &con = connectTo(server);
    gintSessionState = 1;
    lobby();
    struct Case {
        const char *word;
        bool kv, zd, cw;
    };
    // The last word comes after one that left only the card wars on, so it also shows that entries
    // switched off can come back.
    const Case cases[] = {
        {"KVOGAMES", true, false, false},
        {"ORROWINDGAMES", false, true, false},
        {"CWGAMES", false, false, true},
        {"ALLGAMES", true, true, true},
    };
    // The menu is fetched on each call, so the same lambda reads the menu already open and, after
    // an unload, a newly built one.
    auto entries = [this] {
        return std::tuple(games().mnu_game_kv->menuAction()->isEnabled(),
                          games().mnu_game_orrowind->menuAction()->isEnabled(),
                          games().mnucardwars->menuAction()->isEnabled());
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        // Makes sure that a menu exists before the word arrives, so the first check is of a live
        // menu being switched and not of one built afterwards.
        menu();
        ASSERT_TRUE(frmcontest::ServeLines(server, {QLatin1String(c.word)}));
        EXPECT_EQ(entries(), std::tuple(c.kv, c.zd, c.cw));
        // A menu built afterwards comes up the same.
        Forms::unload<frmmenu>();
        EXPECT_EQ(entries(), std::tuple(c.kv, c.zd, c.cw));
    }
    Q_UNUSED(con);
}

// --- Cairnfold from the menu -------------------------------------------------------

TEST_F(ChallengeMenu, RegularOpensTheComposerForTheSelectedPlayer)
{
    players({"@Zed"}, "@Zed");
    games().mnukvreg_Click();
    // Loaded gives the form only if the click made it, where get would create one and hide a
    // failure.
    frmtradebox *composer = Forms::loaded<frmtradebox>();
    ASSERT_TRUE(composer);
    EXPECT_TRUE(composer->isVisible());
    EXPECT_EQ(composer->windowTitle(), "Challenge Zed");
    // The client counts as busy from the moment the composer opens, before any challenge has been
    // sent; cancelling it must lift that again.
    EXPECT_EQ(gintBusy, -1);
    EXPECT_TRUE(played(sndCommand));
    composer->cancel_Click();
    EXPECT_FALSE(Forms::isLoaded<frmtradebox>());
    expectIdle();

    // With nobody selected it opens all the same.
    players({"Zed"}, "");
    games().mnukvreg_Click();
    ASSERT_TRUE(Forms::isLoaded<frmtradebox>());
    // The title keeps its blank after "Challenge" when there is no name to follow.
    EXPECT_EQ(Forms::get<frmtradebox>().windowTitle(), "Challenge ");
}

TEST_F(ChallengeMenu, RandomizedAndGhostDrawsSendTheDrawnRulesWithTheirKind)
{
    frmCon &con = connectTo(server);
    for (const bool ghost : {false, true}) {
        // One draw reaches only some of the rules, so each kind is drawn with twelve seeds. The
        // seeds are fixed, which makes a failure repeat, and the trace names the one that failed.
        for (quint64 seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(QStringLiteral("%1 seed %2").arg(ghost ? "ghost" : "randomized").arg(seed).toStdString());
            players({"*Zed (away)"}, "*Zed (away)");
            platform::Clock::instance().seed(seed);
            gintChallengeCancelled = 1;
            QString line;
            // The connection lives as long as guard. Declared after line, it is destroyed before
            // it at the end of each round, so no earlier lambda is left writing to a string that
            // is gone.
            QObject guard;
            QObject::connect(&server, &testsupport::ScriptedServer::lineReceived, &guard,
                             [&](const QString &l) { line = l; });
            if (ghost)
                games().mnukvghost_Click();
            else
                games().mnukvrandom_Click();
            ASSERT_TRUE(waitUntil([&] { return !line.isEmpty(); }));
            // The split must keep empty parts: an undrawn value is sent as nothing between two
            // blanks, and dropping it would shift every later field number.
            const QStringList f = line.split(u' ');
            ASSERT_EQ(f.size(), 43) << line.toStdString() << ": the word, 41 fields and the kind";
            EXPECT_EQ(f[0], "CHALLENGE");
            EXPECT_EQ(f[1], "Zed") << "the first word of the entry, without its rank mark";
            EXPECT_EQ(f[42], ghost ? "1" : "2");
            // What the draw never picks stays off and empty.
            for (int never : {16, 17, 28, 31, 38})
                EXPECT_EQ(f[never], never == 17 ? "" : "0") << "field " << never;
            // A drawn value rule carries its value, an undrawn one leaves it empty.
            const struct {
                // Each row gives the flag's field, its value's field and the allowed range. With
                // field 8 on, field 9 must be 6 to 10. Text that is no number converts to 0, which
                // is below every lower limit and so fails too.
                int flag, value, lo, hi;
            } values[] = {{8, 9, 6, 10}, {14, 15, 1, 5}, {29, 30, 1, 10}, {36, 37, 1, 2}};
            for (const auto &v : values) {
                if (f[v.flag] == u"1") {
                    EXPECT_GE(f[v.value].toInt(), v.lo) << "field " << v.value;
                    EXPECT_LE(f[v.value].toInt(), v.hi) << "field " << v.value;
                } else {
                    EXPECT_EQ(f[v.flag], "0");
                    EXPECT_EQ(f[v.value], "") << "field " << v.value;
                }
            }
            // At most one trade field on (none for trade rule one).
            int trades = 0;
            for (int t : {4, 6, 7, 19, 33, 34, 35, 41})
                trades += f[t] == u"1" ? 1 : 0;
            EXPECT_LE(trades, 1);

            EXPECT_FALSE(Forms::isLoaded<frmtradebox>());
            expectOutgoing(QStringLiteral("Zed"));
            EXPECT_TRUE(con.creator);
            EXPECT_EQ(gintGhostRules, ghost ? -1 : 0);
            EXPECT_EQ(gintChallengeCancelled, 0) << "a new challenge forgets the withdrawn one";
            // The form for picking cards is not open yet, but its static Tag must already tell
            // whether the cards will be random, following field 3 of the line.
            EXPECT_FALSE(Forms::isLoaded<frmselectcards>());
            EXPECT_EQ(frmselectcards::Tag, QLatin1String(f[3] == u"Random" ? "Random" : "Normal"));
            // Builds the line again from the stored rules. A rule that was sent but not stored, or
            // stored but not sent, would make the two differ.
            EXPECT_EQ(challenges::ChallengeLine(gChallengeRuleSet, QStringLiteral("Zed"), QLatin1String(ghost ? "1" : "2")), line)
                << "the rules kept for the match are the ones sent";

            // The state is cleared by hand because cancel_Click would send an AUTODECLINE, which
            // could arrive in the next round and be taken for its challenge.
            Forms::unload<frmchallengewaiting>();
            SetLobbyActionsEnabled(1);
            ClearMatchVariables(0);
        }
    }
}

TEST_F(ChallengeMenu, SameSeedDrawsTheSameRules)
{
    connectTo(server);
    QStringList lines;
    QObject guard;
    QObject::connect(&server, &testsupport::ScriptedServer::lineReceived, &guard,
                     [&](const QString &l) { lines << l; });
    for (int round = 0; round < 2; ++round) {
        players({"Zed"}, "Zed");
        platform::Clock::instance().seed(77);
        games().mnukvrandom_Click();
        // Waiting for the count to grow by one per round makes sure that the first line has
        // arrived before the second draw begins.
        ASSERT_TRUE(waitUntil([&] { return lines.size() == round + 1; }));
        Forms::unload<frmchallengewaiting>();
        // The rules of the first draw are deliberately not cleared here, so equal lines also show
        // that nothing of one draw carries over into the next.
        SetLobbyActionsEnabled(1);
    }
    EXPECT_EQ(lines[0], lines[1]);
}

TEST_F(ChallengeMenu, DrawsWhileOnlyOrrowindIsAllowedAreRefusedBeforeDrawing)
{
    frmCon &con = connectTo(server);
    players({"Zed"}, "Zed");
    gintZdOnly = 1;
    // Sending a challenge resets this flag to "0", so finding the "1" afterwards proves that the
    // refusal came before the rules were touched.
    gstrCross = QStringLiteral("1");
    for (void (challenges::GamesMenu::*click)() : {&challenges::GamesMenu::mnukvrandom_Click, &challenges::GamesMenu::mnukvghost_Click}) {
        // The records are cleared so that the exact comparison sees this click's box alone. Unlike
        // the Cairnfold-only refusal, which goes to the chat, this one is shown in a box.
        boxes.clear();
        (games().*click)();
        EXPECT_EQ(boxTexts(), QStringList({"Only Orrowind games."}));
        EXPECT_FALSE(Forms::isLoaded<frmtradebox>());
        expectIdle();
        EXPECT_EQ(gstrCross, "1") << "nothing was drawn";
    }
    expectNothingSent(con);
}

TEST_F(ChallengeMenu, RefusalOfASentChallengeClosesItsWaitingBox)
{
    frmCon &con = connectTo(server);
    gintSessionState = 1;
    ownCards(30);
    for (const MenuItem &item : kSendingItems) {
        SCOPED_TRACE(item.name);
        players({"Zed"}, "Zed");
        (games().*item.click)();
        ASSERT_TRUE(server.expectLine(QLatin1String(item.line)));
        ASSERT_TRUE(frmcontest::ServeLines(server, {QStringLiteral("AUTODECLINE 5")}));
        // Idle here means that the refusal closed the waiting box and freed the lobby without any
        // click, which the next entry needs in order to be sent.
        expectIdle();
    }
    players({"Zed"}, "Zed");
    games().mnukvrandom_Click();
    // The drawn rules are left open, so only the start is compared; the blank after the name makes
    // sure that the name ends there.
    EXPECT_TRUE(server.nextLine().startsWith(u"CHALLENGE Zed "));
    ASSERT_TRUE(frmcontest::ServeLines(server, {QStringLiteral("AUTODECLINE 4")}));
    expectIdle();
    // The server has already ended the challenge, so closing the waiting box must not send a
    // withdrawal of its own as cancel does.
    expectNothingSent(con);
}
