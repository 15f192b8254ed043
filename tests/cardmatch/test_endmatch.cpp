// End-match requests and stalemate offers over a scripted server: the box's
// Tags, the lines OK sends, the boards given back their input, the "End
// Matches" menu, and a stalemate offered and agreed.
#include "tests/cardmatch/results_fixture.h"
#include "cardmatch/frmendmatch.h"

#include "core/errorreport.h"
#include "core/frmmain.h"
#include "core/mdichild.h"
#include "lobby/stalemate.h"
#include "sidegames/sidegameframe.h"
#include "tests/support/testutil.h"

#include <QRegularExpression>
#include <QWindow>

#include <functional>
#include <utility>
#include <gtest/gtest.h>

namespace {

// Shared helpers for the box tests. They treat the seven boards as one list, so a test can see
// which boards take input as well as whether the expected one does.
class EndMatch : public resultstest::ResultsTest {
protected:
    // Every board loaded and taking no input, as while the box is open.
    void openDisabledBoards()
    {
        for (QWidget *board : boards())
            board->setEnabled(false);
    }
    // Forms::get loads a board that is not open, so calling this, or a helper built on it, opens
    // all seven. A test about an unloaded board has to ask Forms::isLoaded instead.
    QList<QWidget *> boards()
    {
        return {&Forms::get<frmplaying>(), &Forms::get<frmorrowind>(), &Forms::get<frmcardwars>(),
                &Forms::get<frmtictactoe>(), &Forms::get<frmmemory>(),  &Forms::get<frmprs>(),
                &Forms::get<frmconnect4>()};
    }
    // The names of the boards taking input.
    QStringList enabledBoards()
    {
        // The names come out in the order of boards(), and the expected lists in the tables have
        // to follow that order.
        QStringList names;
        for (QWidget *board : boards())
            if (board->isEnabled())
                names << board->objectName();
        return names;
    }
    // Sets the Tag and the reason directly, without the menu or a server line, so a test can give
    // the box a Tag that neither would write.
    frmendmatch &openBox(const QString &tag, const QString &reason)
    {
        frmendmatch &box = Forms::get<frmendmatch>();
        box.Tag = tag;
        box.txtreason->setText(reason);
        return box;
    }
};

// The Tag alone decides the outcome here, as no match flag is set: a plain game id sends the
// reason as a chat command, a stalemate Tag sends the acceptance and ignores the reason.
TEST_F(EndMatch, OkSendsWhatTheTagAnswersAndGivesItsBoardBack)
{
    struct Row {
        const char *tag;
        const char *reason;
        const char *line;   // "" when nothing is sent
        const char *board;  // the board taking input afterwards, "" none
    };
    // The two kinds of Tag are spelled separately: tic-tac-toe is "tictactoe" for a request but
    // "stalematettt" for an offer. An empty reason still leaves the blank after "!endgame", and
    // double blanks inside a reason are kept.
    const Row table[] = {
        {"kv", "he stopped  playing", "CHAT !endgame he stopped  playing", "frmplaying"},
        {"zd", "gone", "CHAT !endgame gone", "frmorrowind"},
        {"cw", "", "CHAT !endgame ", "frmcardwars"},
        {"tictactoe", "afk", "CHAT !endgame afk", "frmtictactoe"},
        {"memory", "afk", "CHAT !endgame afk", "frmmemory"},
        {"prs", "afk", "CHAT !endgame afk", "frmprs"},
        {"c4", "afk", "CHAT !endgame afk", "frmconnect4"},
        {"stalematekv", "Your opponent offers a stalemate.", "STALEMATE 1", "frmplaying"},
        {"stalematezd", "", "STALEMATE 1", "frmorrowind"},
        {"stalematecw", "", "STALEMATE 1", "frmcardwars"},
        {"stalematettt", "", "STALEMATE 1", "frmtictactoe"},
        {"stalematememory", "", "STALEMATE 1", "frmmemory"},
        {"stalemateprs", "", "STALEMATE 1", "frmprs"},
        // Compared exactly.
        {"KV", "afk", "", ""},
        {"stalemate", "afk", "", ""},
        {"", "afk", "", ""},
    };
    for (const Row &row : table) {
        SCOPED_TRACE(row.tag);
        // Done anew for each row, since the row before has given one board its input back.
        openDisabledBoards();
        sounds.clear();
        frmendmatch &box = openBox(QLatin1String(row.tag), QLatin1String(row.reason));
        EXPECT_TRUE(box.isVisible());
        // OK unloads the box, so the reference must not be used after this call.
        box.okay_Click();
        EXPECT_FALSE(Forms::isLoaded<frmendmatch>());
        // The sound is expected for an unknown Tag too, although such a Tag sends nothing and
        // enables no board.
        EXPECT_TRUE(played(sndCommand));
        const QStringList lines = linesUntilQuiet();
        EXPECT_EQ(lines, *row.line ? QStringList{QLatin1String(row.line)} : QStringList());
        EXPECT_EQ(enabledBoards(), *row.board ? QStringList{QLatin1String(row.board)} : QStringList());
    }
}

// Line breaks are taken out and nothing is put in their place, so "first", "second" and "third"
// run together. A break left in the text would end the line early and turn the rest of the reason
// into a line of its own.
TEST_F(EndMatch, TheReasonGoesOutAsOneLine)
{
    Forms::get<frmplaying>().setEnabled(false);
    openBox(QStringLiteral("kv"), QStringLiteral("first\r\nsecond\nthird")).okay_Click();
    EXPECT_EQ(linesUntilQuiet(), QStringList{"CHAT !endgame firstsecondthird"});
    EXPECT_EQ(EndMatchLine(QStringLiteral("zd"), QStringLiteral("a\rb")), "CHAT !endgame ab");
}

// The Tag still names frmplaying after that board is unloaded. The answer must go out all the
// same, and looking for the board must not load it again.
TEST_F(EndMatch, OkAfterTheBoardWentEnablesNothingAndStillAnswers)
{
    openBox(QStringLiteral("stalematekv"), QString());
    Forms::unload<frmplaying>();
    Forms::get<frmendmatch>().okay_Click();
    EXPECT_FALSE(Forms::isLoaded<frmplaying>()) << "OK enables a board only if it is open";
    EXPECT_EQ(linesUntilQuiet(), QStringList{"STALEMATE 1"});
}

// Cancel goes by the match flags and not by the Tag: the Tag is "stalematekv" in every row, yet
// the second row gives frmorrowind its input back.
TEST_F(EndMatch, CancelSendsNothingAndGivesEveryRunningMatchItsBoard)
{
    struct Row {
        int kv, zd, cw, ttt, memory, prs, c4;
        QStringList enabled;
    };
    // A running match is -1 in each flag except the one for zd, where it is 1. The row with all
    // signs reversed therefore enables no board.
    const Row table[] = {
        {-1, 0, 0, 0, 0, 0, 0, {"frmplaying"}},
        {0, 1, 0, 0, 0, 0, 0, {"frmorrowind"}},
        {0, 0, -1, 0, 0, 0, 0, {"frmcardwars"}},
        {0, 0, 0, -1, 0, 0, 0, {"frmtictactoe"}},
        {0, 0, 0, 0, -1, 0, 0, {"frmmemory"}},
        {0, 0, 0, 0, 0, -1, 0, {"frmprs"}},
        {-1, 1, 0, 0, -1, 0, 0, {"frmplaying", "frmorrowind", "frmmemory"}},
        {0, 0, 0, 0, 0, 0, 0, {}},
        {1, -1, 1, 1, 1, 1, 1, {}},  // each flag counts only with its own set value
        {0, 0, 0, 0, 0, 0, -1, {"frmconnect4"}},
    };
    for (const Row &row : table) {
        SCOPED_TRACE(row.enabled.join(' ').toStdString());
        // All seven flags are globals and are written for every row, so no match is carried over
        // from the row before.
        gintKvMatch = row.kv, gintZdMatch = row.zd, gintCwMatch = row.cw;
        gintTttMatch = row.ttt, gintMemoryMatch = row.memory, gintPrsMatch = row.prs, gintC4Match = row.c4;
        openDisabledBoards();
        openBox(QStringLiteral("stalematekv"), QStringLiteral("offer")).cancel_Click();
        EXPECT_FALSE(Forms::isLoaded<frmendmatch>());
        EXPECT_EQ(enabledBoards(), row.enabled);
        EXPECT_TRUE(linesUntilQuiet().isEmpty());
    }
}

// Follows the request from the menu call to the line sent. Opening the box sends nothing, choosing
// the admin entry only freezes a card board, and the text leaves with OK.
TEST_F(EndMatch, TheEndMatchesMenuOpensTheBoxAndAsks)
{
    struct Row {
        const char *tag;
        const char *disabled;  // the board that waits for the reason, "" none
        bool offers = true;    // a stalemate can be asked for
    };
    const Row table[] = {
        {"kv", "frmplaying"},
        {"zd", "frmorrowind"},
        {"cw", "frmcardwars"},
        {"tictactoe", ""},  // a side game goes on while the player writes
        {"memory", ""},
        {"prs", ""},
        // No offer could reach a connect-four opponent: only the request to
        // an administrator, the player's way to leave a match under way.
        {"c4", "", false},
    };
    QMenu *popped = nullptr;
    // The popper takes the menu in place of showing it, so the test can look at its entries and
    // trigger them itself.
    setMenuPopper([&](QMenu *menu, const QPoint &) { popped = menu; });
    for (const Row &row : table) {
        SCOPED_TRACE(row.tag);
        // All boards start enabled, so one found disabled further down was disabled by the menu
        // entry.
        for (QWidget *board : boards())
            board->setEnabled(true);
        sounds.clear();
        // Cleared for each row; otherwise the menu kept from the row before would satisfy the
        // check below.
        popped = nullptr;
        sidegames::EndMatchMenuCall()(QLatin1String(row.tag), QPoint(10, 10));
        frmendmatch *box = Forms::loaded<frmendmatch>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->Tag, row.tag);
        ASSERT_NE(popped, nullptr);
        EXPECT_EQ(popped->title(), "End Matches");
        ASSERT_EQ(popped->actions().size(), 2);
        EXPECT_EQ(popped->actions()[0]->text(), "Request Admin to End Match");
        EXPECT_EQ(popped->actions()[1]->text(), "Request Stalemate");
        EXPECT_EQ(popped->actions()[1]->isEnabled(), row.offers);

        popped->actions()[0]->trigger();
        QStringList disabled;
        for (QWidget *board : boards())
            if (!board->isEnabled())
                disabled << board->objectName();
        EXPECT_EQ(disabled, *row.disabled ? QStringList{QLatin1String(row.disabled)} : QStringList());
        EXPECT_TRUE(box->isVisible());
        EXPECT_TRUE(linesUntilQuiet().isEmpty()) << "the request waits for OK";
        box->txtreason->setText(QStringLiteral("no moves for ten minutes"));
        box->okay_Click();
        EXPECT_EQ(linesUntilQuiet(), QStringList{"CHAT !endgame no moves for ten minutes"});
        // After OK every board takes input again, both the card board that was frozen and the
        // side-game boards that never were.
        EXPECT_EQ(enabledBoards().size(), boards().size());
    }
    // The popper holds a reference to the local variable popped, so it is taken out before that
    // variable goes.
    setMenuPopper({});
}

TEST_F(EndMatch, TheBoardsEndMatchAreasOpenTheBoxWithTheirGame)
{
    QMenu *popped = nullptr;
    setMenuPopper([&](QMenu *menu, const QPoint &) { popped = menu; });
    // One card board and one side-game board, each called through its own click handler, which has
    // to supply the right Tag by itself.
    const std::pair<std::function<void()>, const char *> areas[] = {
        {[] { Forms::get<frmplaying>().trigger_endmatch_Click(); }, "kv"},
        {[] { Forms::get<frmtictactoe>().trigger_endmatch_Click(); }, "tictactoe"},
    };
    for (const auto &[click, tag] : areas) {
        SCOPED_TRACE(tag);
        sounds.clear();
        popped = nullptr;
        click();
        frmendmatch *box = Forms::loaded<frmendmatch>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->Tag, tag);
        EXPECT_EQ(popped, Forms::get<frmmenu>().mnuendmatchrequests);
        // The whole list is compared, so a second sound made by opening the box would fail here.
        EXPECT_EQ(sounds, QStringList{SoundFileName(sndBeep)}) << "one beep, the board's";
        Forms::unload<frmendmatch>();
    }
    setMenuPopper({});
}

TEST_F(EndMatch, RequestStalemateSendsTheWordAndLeavesTheBoxOpen)
{
    // The request is sent only while a match is running, so a flag has to be set before the entry
    // is triggered.
    gintTttMatch = -1;
    setMenuPopper([](QMenu *, const QPoint &) {});
    OpenEndMatchRequest(QStringLiteral("tictactoe"), QPoint());
    // The popper above does nothing, so the entry is triggered by hand, as if the player had
    // chosen it.
    MenuItems<cardmatch::EndMatchMenu>().mnureqstalemate->trigger();
    EXPECT_EQ(linesUntilQuiet(), QStringList{"STALEMATE"});
    EXPECT_TRUE(lastNotice().contains("<command>  ---> Your request was sent to the server."))
        << lastNotice().toStdString();
    ASSERT_TRUE(Forms::isLoaded<frmendmatch>());
    Forms::get<frmendmatch>().cancel_Click();
    EXPECT_FALSE(Forms::isLoaded<frmendmatch>());
    EXPECT_TRUE(linesUntilQuiet().isEmpty());
    setMenuPopper({});
}

// Plays both halves of an agreement. The server's bare STALEMATE is the offer and opens the box,
// OK answers with "STALEMATE 1", and the same words coming back from the server end the match.
TEST_F(EndMatch, StalemateOfferedAndAgreedOverTheServer)
{
    // The running flag is what turns the offer into the Tag "stalematekv"; the server's line does
    // not name a game.
    gintKvMatch = -1;
    gintBusy = -1;
    frmplaying &board = Forms::get<frmplaying>();
    receive({QStringLiteral("STALEMATE")});
    frmendmatch *box = Forms::loaded<frmendmatch>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->Tag, "stalematekv");
    EXPECT_EQ(box->txtreason->text(), "Your opponent offers a stalemate. Do you accept?");
    EXPECT_FALSE(board.isEnabled()) << "the board waits for the answer";

    box->okay_Click();
    EXPECT_EQ(linesUntilQuiet(), QStringList{"STALEMATE 1"});
    EXPECT_TRUE(board.isEnabled());

    // The display box and a side-game board are opened and the lobby hidden first, so the checks
    // below show what the agreement itself closes, spares and brings back.
    Forms::get<frmdisplaybox>();
    Forms::get<frmtictactoe>();
    lobby->hide();
    // This unloads the card board, so the reference board must not be used from here on.
    receive({QStringLiteral("STALEMATE 1")});
    EXPECT_FALSE(Forms::isLoaded<frmplaying>());
    EXPECT_FALSE(Forms::isLoaded<frmdisplaybox>());
    EXPECT_TRUE(Forms::isLoaded<frmtictactoe>()) << "side-game boards are not closed by an agreement";
    EXPECT_EQ(gintKvMatch, 0);
    EXPECT_EQ(gintBusy, 0);
    EXPECT_TRUE(lobby->isVisible());
}

// The box is opened with the Tag "prs" in every row, and still the request goes out for the first
// two games. What counts is the match that is running when the entry is triggered, not the Tag.
TEST_F(EndMatch, RequestStalemateIsSentOnlyForAMatchTheBoxAnswersFor)
{
    struct Row {
        const char *running;
        // Points at the global flag to set, or is null in the row where no match runs.
        int *flag;
        int value;
        bool sent;
    };
    const Row table[] = {
        {"Cairnfold", &gintKvMatch, -1, true},
        {"Orrowind", &gintZdMatch, 1, true},
        {"paper-rock-scissors", &gintPrsMatch, -1, true},
        // No offer could reach a connect-four opponent.
        {"connect four", &gintC4Match, -1, false},
        {"none: it ended while the menu was up", nullptr, 0, false},
    };
    setMenuPopper([](QMenu *, const QPoint &) {});
    for (const Row &row : table) {
        SCOPED_TRACE(row.running);
        // Clears the flag set by the row before; otherwise the rows that expect no line would
        // still find a running match.
        ClearMatchVariables(0);
        if (row.flag)
            *row.flag = row.value;
        OpenEndMatchRequest(QStringLiteral("prs"), QPoint());
        MenuItems<cardmatch::EndMatchMenu>().mnureqstalemate->trigger();
        EXPECT_EQ(linesUntilQuiet(), row.sent ? QStringList{"STALEMATE"} : QStringList());
        Forms::get<frmendmatch>().cancel_Click();
    }
    setMenuPopper({});
}

// The box here carries the request Tag "kv", not a stalemate Tag, and the agreement has to close
// it as well.
TEST_F(EndMatch, TheOfferingSidesOpenRequestBoxClosesWithTheAgreement)
{
    gintKvMatch = -1;
    Forms::get<frmplaying>();
    setMenuPopper([](QMenu *, const QPoint &) {});
    OpenEndMatchRequest(QStringLiteral("kv"), QPoint());
    MenuItems<cardmatch::EndMatchMenu>().mnureqstalemate->trigger();
    EXPECT_EQ(linesUntilQuiet(), QStringList{"STALEMATE"});
    receive({QStringLiteral("STALEMATE 1")});
    EXPECT_FALSE(Forms::isLoaded<frmendmatch>()) << "no request is left to send for the ended match";
    setMenuPopper({});
}

// The running match is found by its flag and the name of its board is returned. Only that board
// loses its input, which is why a second, idle board is loaded beside it.
TEST_F(EndMatch, AnErrorDisablesTheRunningBoard)
{
    frmplaying &kv = Forms::get<frmplaying>();
    frmcardwars &cw = Forms::get<frmcardwars>();
    gintKvMatch = -1;
    EXPECT_EQ(DisableRunningBoard(), "frmplaying");
    EXPECT_FALSE(kv.isEnabled());
    EXPECT_TRUE(cw.isEnabled());
    // The first match is ended before the second flag is set, so exactly one match runs at each
    // call.
    gintKvMatch = 0;
    Forms::unload<frmorrowind>();
    gintZdMatch = 1;
    EXPECT_EQ(DisableRunningBoard(), "frmorrowind") << "a board that is not open is not opened";
    EXPECT_FALSE(Forms::isLoaded<frmorrowind>());
}

// The box over a board in a session: the main window open with the lobby
// inside it and the board a window of its own in front of it, as in a match.
// On Wayland a window stays above another only as its child: the box must be
// a window of its own whose owner is the board's window, or the board hides it.
class EndMatchOverBoard : public EndMatch {
protected:
    // The base fixture comes first because it provides the lobby. The main window is shown before
    // any board, since the tests compare windows that are really on screen.
    void SetUp() override
    {
        EndMatch::SetUp();
        Forms::get<frmmain>().show();
        lobby->show();
        QCoreApplication::processEvents();
        // This popper returns at once, so a click on END MATCH opens the box without a menu
        // waiting for a choice. The one it replaces is kept for TearDown.
        previousPopper = setMenuPopper([](QMenu *, const QPoint &) {});
    }
    // The popper is given back first, then the forms are unloaded and cleared out, and the base
    // fixture ends last, since SetUp started with it.
    void TearDown() override
    {
        setMenuPopper(previousPopper);
        Forms::unload<frmendmatch>();
        Forms::unload<frmchildchat>();
        Forms::unload<frmmain>();
        Forms::DestroyUnloaded();
        EndMatch::TearDown();
    }

    // The board of the match, shown as a match shows it.
    template <class Board>
    Board &showBoard(int &matchFlag, int running)
    {
        // The flag is set before the board is shown because the stalemate request and the server's
        // offer both look for a running match.
        matchFlag = running;
        Board &board = Forms::get<Board>();
        board.show();
        // Lets the window events run before a caller compares window handles and positions.
        QCoreApplication::processEvents();
        return board;
    }

    // The box stands as a window of its own, owned by the board's window,
    // over the board, in view.
    static ::testing::AssertionResult OwnedBy(const QWidget &board)
    {
        // Asks with loaded and not get, which would open the box and hide the fact that it was
        // missing. Each condition below returns its own message, so a failure tells which one was
        // broken.
        const frmendmatch *box = Forms::loaded<frmendmatch>();
        if (!box)
            return ::testing::AssertionFailure() << "no box";
        if (!box->isVisible())
            return ::testing::AssertionFailure() << "the box is not in view";
        if (mdichild::frameOf(box) || !box->isWindow())
            return ::testing::AssertionFailure() << "the box stands inside the main window";
        // The owner is read from the native window, not from the widget's parent. A box without a
        // native window yet counts as having no owner.
        const QWindow *owner = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
        // The null test is needed: if neither the box nor the board had a native window, two null
        // pointers would compare as equal.
        if (!owner || owner != board.windowHandle())
            return ::testing::AssertionFailure()
                   << "the box belongs to " << (owner ? owner->objectName().toStdString() : "no window");
        // Only the middle of the box has to lie within the board's frame, so a box larger than the
        // board can pass too.
        if (!board.frameGeometry().contains(box->frameGeometry().center()))
            return ::testing::AssertionFailure() << "the box is not over the board";
        return ::testing::AssertionSuccess();
    }

    MenuPopper previousPopper;
};

// Tries four ways of opening the box on two kinds of board, eight openings in all, and expects the
// same owner each time.
TEST_F(EndMatchOverBoard, TheBoxIsAWindowOfItsOwnOwnedByTheBoardHoweverItOpens)
{
    struct Way {
        const char *name;
        std::function<void(QWidget &board)> open;
    };
    // Works for the card board and for boards built on SideGameFrame. The static_cast checks
    // nothing, so another kind of widget must not be passed in.
    const auto endMatch = [](QWidget &board) {
        if (auto *cards = qobject_cast<frmplaying *>(&board))
            cards->trigger_endmatch_Click();
        else
            static_cast<sidegames::SideGameFrame &>(board).trigger_endmatch_Click();
    };
    // The entries capture endMatch and the fixture by reference or pointer, so they can be used
    // only inside this test.
    const Way ways[] = {
        {"END MATCH", endMatch},
        {"END MATCH, then Request Admin to End Match",
         [&](QWidget &board) {
             endMatch(board);
             MenuItems<cardmatch::EndMatchMenu>().mnuendgameadmin->trigger();
         }},
        {"END MATCH, then Request Stalemate",
         [&](QWidget &board) {
             endMatch(board);
             MenuItems<cardmatch::EndMatchMenu>().mnureqstalemate->trigger();
             EXPECT_EQ(linesUntilQuiet(), QStringList{"STALEMATE"});
         }},
        {"the opponent's stalemate offer", [this](QWidget &) { receive({QStringLiteral("STALEMATE")}); }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        {
            SCOPED_TRACE("a card match");
            frmplaying &board = showBoard<frmplaying>(gintKvMatch, -1);
            way.open(board);
            // The card board's area answers its click once the click is over.
            ASSERT_TRUE(testutil::waitUntil([] { return Forms::isLoaded<frmendmatch>(); }));
            EXPECT_TRUE(OwnedBy(board));
            // Box, board and flags are all cleared before the next opening; a box left over would
            // pass the check without having been opened in the new way.
            Forms::unload<frmendmatch>();
            Forms::unload<frmplaying>();
            ClearMatchVariables(0);
        }
        {
            SCOPED_TRACE("tic-tac-toe");
            frmtictactoe &board = showBoard<frmtictactoe>(gintTttMatch, -1);
            way.open(board);
            EXPECT_TRUE(OwnedBy(board));
            Forms::unload<frmendmatch>();
            Forms::unload<frmtictactoe>();
            ClearMatchVariables(0);
        }
        Forms::DestroyUnloaded();
    }
}

// The box has no parent widget but is still owned by the board, because the tie exists only
// between the native windows. A parent widget would pass its style sheet on to the box.
TEST_F(EndMatchOverBoard, TheBoxKeepsItsLookAndPlaceAsAWindowOfItsOwn)
{
    frmtictactoe &board = showBoard<frmtictactoe>(gintTttMatch, -1);
    board.trigger_endmatch_Click();
    frmendmatch *box = Forms::loaded<frmendmatch>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "End Match");
    EXPECT_EQ(box->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint),
              Qt::WindowFlags());
    EXPECT_EQ(box->minimumSize(), box->maximumSize()) << "a fixed border";
    EXPECT_FALSE(box->lblcaption->isVisible()) << "nothing asked yet";
    EXPECT_TRUE(box->styleSheet().isEmpty());
    EXPECT_EQ(box->parentWidget(), nullptr) << "no style sheet of the board's reaches it";
    const QPoint centre = board.frameGeometry().center();
    // Centred within what the window frame adds.
    EXPECT_LE((box->frameGeometry().center() - centre).manhattanLength(), 8);

    // END MATCH again after the request's caption: the caption stays.
    MenuItems<cardmatch::EndMatchMenu>().mnuendgameadmin->trigger();
    ASSERT_TRUE(box->lblcaption->isVisible());
    board.trigger_endmatch_Click();
    // The same pointer means the open box was used again; a new one would have lost its caption.
    EXPECT_EQ(Forms::loaded<frmendmatch>(), box);
    EXPECT_TRUE(box->lblcaption->isVisible());
    EXPECT_TRUE(OwnedBy(board));
}

// Unlike an agreed stalemate, closing only the board leaves the request box open, and its owner
// has to change from the vanished window to the main one.
TEST_F(EndMatchOverBoard, ABoxWhoseBoardGoesBelongsToTheMainWindow)
{
    // A card match that ends as it should closes its board under an open
    // request: the box stays, in front of the main window.
    frmplaying &board = showBoard<frmplaying>(gintKvMatch, -1);
    board.trigger_endmatch_Click();
    // The board's answer to the click may come later, so the test waits for the box before it
    // takes the board away.
    ASSERT_TRUE(testutil::waitUntil([] { return Forms::isLoaded<frmendmatch>(); }));
    ASSERT_TRUE(OwnedBy(board));
    Forms::unload<frmplaying>();
    Forms::DestroyUnloaded();
    frmendmatch *box = Forms::loaded<frmendmatch>();
    ASSERT_NE(box, nullptr);
    // Checked first because the next line reads the owner through this pointer.
    ASSERT_NE(box->windowHandle(), nullptr);
    EXPECT_EQ(box->windowHandle()->transientParent(), Forms::get<frmmain>().windowHandle());
}

}  // namespace
