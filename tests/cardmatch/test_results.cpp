// The end of a match over a scripted server: GP and experience lines, the
// DISPLAY line filling the result box and the records, the card lines, and a
// match the server kills or drops.
#include "tests/cardmatch/results_fixture.h"
#include "cardmatch/frmendmatch.h"

#include "lobby/stalemate.h"
#include "sidegames/frmtictactoe.h"
#include "platform/clock.h"
#include "platform/timer.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using resultstest::DisplayLine;
using testutil::waitUntil;

namespace {

// Drives the client with server lines through receive, then reads the widgets, globals and
// outgoing lines left behind. Most tests are tables: a row sends its line, finds the result box
// with Forms::loaded, compares it with the row's expected values and unloads it so the next row
// starts afresh. Some tables instead keep one box or one GP label across rows, so their order
// matters. Card tests go on to add cards in the box and check the exact TAKECARD line that reaches
// the server. The countdown tests run on a fake clock, which a fixture derived from this one
// supplies.
class Results : public resultstest::ResultsTest {};

// Fields 1 to 35 of a match against Zed: 1200 GP after the change, 3400
// experience (+40), score 6-4, a record of 11-7-2, no quits, streak 3.
QStringList Fields(const QString &result, const QString &picks, const QString &toTake, const QString &gpChange,
                   const QStringList &cards = {})
{
    // Tests index this list from zero: 6 is the result, 7 to 9 are wins, losses and draws, 13 is
    // picks and 14 is toTake. Cards begin at 15, so an entry added before them shifts the indexes
    // used further down.
    QStringList f = {"1200", gpChange, "3400", "40", "6", "4", result, "11", "7", "2", "0", "Zed", "3", picks, toTake};
    f << cards;
    return f;
}

// Names travel with %20 for a space and appear in the box decoded. Brine Wisp stands here twice so
// that taking one copy can be told apart from removing both.
const QStringList kZedsHand = {"Cinder%20Newt", "Brine%20Wisp", "Fernwhit", "Brine%20Wisp", "Glimmer%20Ooze"};

// Sends a single DISPLAY line per row and checks what follows from it: the box's texts and
// buttons, the sound, the stored record against Zed, the overall counters and the closing of the
// game windows.
TEST_F(Results, DisplayFillsTheBoxCountsTheResultAndOffersTheTake)
{
    struct Row {
        const char *name;
        QStringList fields;
        // What the box shows.
        const char *gp, *wins, *losses, *draws;
        bool takeButtons, okay, cardsListed;
        const char *cardsnum;  // "" when hidden
        const char *event;     // "" when hidden
        const char *cardsToTake;
        int sound;  // 0: none
        const char *record;  // wins/losses/draws against Zed afterwards
        const char *counters;  // gstrWins/gstrLosses/gstrDraws afterwards
    };
    // The take count decides which controls appear. With picks at 1, a count of 2 brings the take
    // buttons, and 9 is cut to 5. A count of 6 stays 6 and brings neither take buttons nor okay,
    // because the box then waits for a card line. "06" is read as the number 6, and an empty count
    // as 0, which brings the okay at once.
    const Row table[] = {
        {"a win taking two of five", Fields("Win", "1", "2", "25", kZedsHand), "1200 (+25)", "11 (+1)", "7", "2",
         true, false, true, "(2)", "", "2", sndWin, "1/0/0", "21/10/5"},
        {"a loss, the opponent takes one", Fields("Loss", "0", "1", "-50"), "1200 (-50)", "11", "7 (+1)", "2", false,
         false, false, "", "Your opponent may take 1 of your cards.", "1", sndLose, "0/1/0", "20/11/5"},
        {"a draw with nothing to take", Fields("Draw", "1", "0", "0"), "1200 (0)", "11", "7", "2 (+1)", false, true,
         false, "", "", "0", sndDraw, "0/0/1", "20/10/6"},
        {"a win whose cards change hands without a choice", Fields("Win", "1", "6", "25", kZedsHand), "1200 (+25)",
         "11 (+1)", "7", "2", false, false, false, "", "", "6", sndWin, "1/0/0", "21/10/5"},
        {"a take above five takes five", Fields("Win", "1", "9", "25", kZedsHand), "1200 (+25)", "11 (+1)", "7", "2",
         true, false, true, "(5)", "", "5", sndWin, "1/0/0", "21/10/5"},
        {"a leading zero", Fields("Win", "0", "06", "25"), "1200 (+25)", "11 (+1)", "7", "2", false, false, false, "",
         "", "6", sndWin, "1/0/0", "21/10/5"},
        {"an empty take count", Fields("Loss", "0", "", "-5"), "1200 (-5)", "11", "7 (+1)", "2", false, true, false,
         "", "", "0", sndLose, "0/1/0", "20/11/5"},
        {"a result in other letters counts nothing", Fields("win", "1", "0", "25"), "1200 (+25)", "11", "7", "2",
         false, true, false, "", "", "0", 0, "0/0/0", "20/10/5"},
    };
    for (const Row &row : table) {
        SCOPED_TRACE(row.name);
        // The record against Zed outlasts a row. Without this removal a second winning row would
        // read 2/0/0 where the table expects 1/0/0.
        QFile::remove(folder.path() + "/stats/alice/Zed.kvs");
        gstrWins = QStringLiteral("20");
        gstrLosses = QStringLiteral("10");
        gstrDraws = QStringLiteral("5");
        sounds.clear();
        // Both windows are loaded first; otherwise the checks at the end that they are gone would
        // pass without the line having closed anything.
        Forms::get<frmplaying>();
        Forms::get<frmtictactoe>();

        receive({DisplayLine(row.fields)});

        frmdisplaybox *box = Forms::loaded<frmdisplaybox>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->lblgp->text(), row.gp);
        EXPECT_EQ(box->lblexp->text(), "3400 (+40)");
        EXPECT_EQ(box->lblscore->text(), "6-4");
        // The result is shown as it was sent, even when it is not recognised: "win" appears in the
        // label but adds no (+1), no sound and no picture.
        EXPECT_EQ(box->lblresult->text(), row.fields[6]);
        EXPECT_EQ(box->lblwins->text(), row.wins);
        EXPECT_EQ(box->lbllosses->text(), row.losses);
        EXPECT_EQ(box->lbldraws->text(), row.draws);
        EXPECT_EQ(box->lblopponent->text(), "Zed");
        EXPECT_EQ(box->lblstreak->text(), "3");
        EXPECT_EQ(box->lblquits->text(), "0");
        // 11 wins out of 11 + 7 + 2 = 20 matches give 55%.
        EXPECT_EQ(box->lblwinpct->text(), "55%");
        EXPECT_EQ(box->cmdadd->isVisible(), row.takeButtons);
        EXPECT_EQ(box->cmdnone->isVisible(), row.takeButtons);
        EXPECT_EQ(box->imgokay->isVisible(), row.okay);
        EXPECT_EQ(box->lstcards->isVisible(), row.cardsListed);
        if (row.cardsListed) {
            EXPECT_EQ(rows(box->lstcards),
                      QStringList({"Cinder Newt", "Brine Wisp", "Fernwhit", "Brine Wisp", "Glimmer Ooze"}));
        }
        // A hidden label is read as a null string, which Qt treats as equal to "". The table can
        // therefore write "" for hidden, whatever text the label still holds.
        EXPECT_EQ(box->lblcardsnum->isVisible() ? box->lblcardsnum->text() : QString(), row.cardsnum);
        EXPECT_EQ(box->lblevent->isVisible() ? box->lblevent->text() : QString(), row.event);
        EXPECT_EQ(gstrCardsToTake, row.cardsToTake);
        EXPECT_EQ(!box->imgdisplay->pixmap().isNull(), row.sound != 0);
        if (row.sound)
            EXPECT_TRUE(played(row.sound));
        else
            EXPECT_TRUE(sounds.isEmpty()) << sounds.join(' ').toStdString();
        EXPECT_EQ(QStringLiteral("%1/%2/%3")
                      .arg(ReadHeadToHeadRecord("Zed", kHeadToHeadWins))
                      .arg(ReadHeadToHeadRecord("Zed", kHeadToHeadLost))
                      .arg(ReadHeadToHeadRecord("Zed", kHeadToHeadDraw)),
                  row.record);
        // The counters start each row at 20/10/5 and are kept as strings, so a win must give 21 by
        // arithmetic and not by appending text.
        EXPECT_EQ(gstrWins + "/" + gstrLosses + "/" + gstrDraws, row.counters);
        // Every game window closes, whichever game it was.
        EXPECT_FALSE(Forms::isLoaded<frmplaying>());
        EXPECT_FALSE(Forms::isLoaded<frmtictactoe>());
        EXPECT_TRUE(linesUntilQuiet().isEmpty()) << "a result sends nothing";
        Forms::unload<frmdisplaybox>();
    }
}

// Checks the percentage as wins over all matches with the fraction cut off: 1 of 3 is 33.3 and
// shows 33%.
TEST_F(Results, WinPercentageIsRoundedDownAndKeptWithoutMatches)
{
    struct Row {
        const char *wins, *losses, *draws, *shown;
    };
    const Row table[] = {
        {"29", "71", "0", "28%"},  // 0.29 times 100 falls just below 29
        {"1", "2", "0", "33%"},
        {"0", "0", "0", "33%"},  // kept from the line before
        {"3", "0", "0", "100%"},
    };
    // The box is not unloaded between rows, and their order matters: the row with no matches
    // expects the 33% that the row before it left in the label.
    for (const Row &row : table) {
        SCOPED_TRACE(row.shown);
        QStringList f = Fields("Win", "1", "0", "0");
        // Indexes 7, 8 and 9 are wins, losses and draws; the other fields keep their defaults, so
        // the percentage alone is under test.
        f[7] = row.wins, f[8] = row.losses, f[9] = row.draws;
        receive({DisplayLine(f)});
        EXPECT_EQ(Forms::get<frmdisplaybox>().lblwinpct->text(), row.shown);
    }
}

// The sign comes from the amount and not from the command word: GPLOST -50 lowers the total, while
// GPLOST 50 raises it. A missing amount adds nothing and leaves a gap in the notice, hence the two
// spaces in the last row.
TEST_F(Results, GpLinesAddTheAmountAsSentAndTellThePlayer)
{
    struct Row {
        const char *line, *gp, *notice;
    };
    const Row table[] = {
        {"GPWIN 100", "1100", "You won the match! Your GP changed by 100 GP."},
        {"GPLOST -50", "1050", "You lost the match. Your GP changed by -50 GP."},
        {"GPLOST 50", "1100", "You lost the match. Your GP changed by 50 GP."},
        {"GPDRAW 0", "1100", "The match ended in a draw. Your GP changed by 0 GP."},
        {"GPWIN", "1100", "You won the match! Your GP changed by  GP."},
    };
    // Set once, before the loop, so the rows form a running total: 1000, 1100, 1050, 1100, 1100,
    // 1100. Moving or adding a row changes the figures expected after it.
    lobby->lblgp->setText(QStringLiteral("1000"));
    for (const Row &row : table) {
        SCOPED_TRACE(row.line);
        receive({QLatin1String(row.line)});
        EXPECT_EQ(lobby->lblgp->text(), row.gp);
        EXPECT_TRUE(lastNotice().contains(QLatin1String(row.notice))) << lastNotice().toStdString();
    }
    EXPECT_FALSE(Forms::isLoaded<frmdisplaybox>()) << "GP lines leave the result box alone";
}

TEST_F(Results, AmountsPastTheWideRangeStopAtItsEnds)
{
    // These are the ends of a signed 64-bit integer. Sums are expected to stop there and not wrap
    // round to the other sign.
    const QString most = QStringLiteral("9223372036854775807"), least = QStringLiteral("-9223372036854775808");
    struct Row {
        const char *line;
        QString gpBefore, gpAfter;
    };
    // Both the old total and the amount are limited before they are added. The last row shows it:
    // 99999999999999999999 becomes 9223372036854775807, the amount becomes -9223372036854775808,
    // and their sum is -1.
    const Row gpTable[] = {
        {"GPWIN 99999999999999999999", "5", most},
        {"GPWIN 1", most, most},
        {"GPDRAW 9223372036854775807", "9223372036854775807", most},
        {"GPLOST -99999999999999999999", "-5", least},
        {"GPLOST -1", least, least},
        {"GPLOST -99999999999999999999", "99999999999999999999", "-1"},
    };
    for (const Row &row : gpTable) {
        SCOPED_TRACE(row.line);
        lobby->lblgp->setText(row.gpBefore);
        receive({QLatin1String(row.line)});
        EXPECT_EQ(lobby->lblgp->text(), row.gpAfter);
    }

    // Experience gained follows the same limit. The first line takes 10 up to the top, and the
    // second adds to a total that is already there.
    gstrExpGained = QStringLiteral("10");
    receive({QStringLiteral("EXP 99999999999999999999 1 1 100")});
    EXPECT_EQ(gstrExpGained, most);
    receive({QStringLiteral("EXP 99999999999999999999 1 1 100")});
    EXPECT_EQ(gstrExpGained, most);

    // A record already at the top counts no further.
    gstrWins = QStringLiteral("99999999999999999999");
    receive({DisplayLine(Fields("Win", "0", "0", "25"))});
    EXPECT_EQ(gstrWins, most);
}

// The EXP fields are the points gained, the new total, the level and the total needed for the next
// level. One line must update the lobby and the result box alike.
TEST_F(Results, ExperienceFillsBothLevelBlocksAndSizesTheirBars)
{
    gstrExpGained = QStringLiteral("10");
    receive({QStringLiteral("EXP 40 1250 4 2500")});
    EXPECT_EQ(lobby->lblexp->text(), "1250");
    EXPECT_EQ(lobby->lbllevel->text(), "4");
    EXPECT_EQ(lobby->lblnextlvl->text(), "2500");
    // 1250 of 2500 is half way, which gives 55 pixels in the lobby's bar and in the box's bar.
    EXPECT_EQ(lobby->imgbar->width(), 55);
    frmdisplaybox *box = Forms::loaded<frmdisplaybox>();
    ASSERT_NE(box, nullptr) << "the level block opens the box";
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->lbllevelexp->text(), "1250");
    EXPECT_EQ(box->lbllevel->text(), "4");
    EXPECT_EQ(box->lblnextlvl->text(), "2500");
    EXPECT_EQ(box->imgbar->width(), 55);
    // The points gained are added to what was gathered before: 10 + 40 = 50.
    EXPECT_EQ(gstrExpGained, "50");
    EXPECT_TRUE(lastNotice().contains("<EXP>  You gained 40 experience points. Your experience is now 1250 points."))
        << lastNotice().toStdString();

    // No next level: the labels are written, the bars keep their widths.
    receive({QStringLiteral("EXP 5 1255 4 0")});
    EXPECT_EQ(lobby->lblexp->text(), "1255");
    EXPECT_EQ(lobby->imgbar->width(), 55);
    EXPECT_EQ(box->imgbar->width(), 55);
    // A figure past the next level fills the bar and no more.
    receive({QStringLiteral("EXP 5 9000 4 2500")});
    EXPECT_EQ(box->imgbar->width(), frmdisplaybox::kBarFullWidth);
}

// Checks what a card line adds to a box that is already open. CARDGAIN fills lstcards and CARDLOST
// fills lstlosercards, both padded with blank rows to five. The word Nothing brings a sentence in
// place of a list.
TEST_F(Results, CardLinesShowWhatChangedHandsAndTheOkay)
{
    struct Row {
        const char *line;
        QStringList won;   // lstcards, when shown
        QStringList lost;  // lstlosercards, when shown
        const char *winEvent, *event;
        bool countdownStops;
    };
    const Row table[] = {
        {"CARDGAIN Cinder%20Newt Fernwhit Brine%20Wisp", {"Cinder Newt", "Fernwhit", "Brine Wisp", "", ""}, {}, "", "",
         true},
        {"CARDGAIN Nothing", {}, {}, "You gained no cards in this match.", "", true},
        {"CARDLOST Glimmer%20Ooze", {}, {"Glimmer Ooze", "", "", "", ""}, "", "", false},
        {"CARDLOST Nothing", {}, {}, "", "Your opponent took none of your cards.", false},
    };
    for (const Row &row : table) {
        SCOPED_TRACE(row.line);
        // A box whose cards change hands without a choice: it waits for them.
        receive({DisplayLine(Fields("Win", "1", "6", "0", kZedsHand))});
        frmdisplaybox *box = Forms::loaded<frmdisplaybox>();
        ASSERT_NE(box, nullptr);
        // Without this check the okay could have been there from the start, and the card line
        // would get credit for showing it.
        ASSERT_FALSE(box->imgokay->isVisible());
        receive({QLatin1String(row.line)});
        EXPECT_TRUE(box->imgokay->isVisible());
        EXPECT_FALSE(box->cmdadd->isVisible());
        EXPECT_EQ(box->lstcards->isVisible() ? rows(box->lstcards) : QStringList(), row.won);
        EXPECT_EQ(box->lstlosercards->isVisible() ? rows(box->lstlosercards) : QStringList(), row.lost);
        EXPECT_EQ(box->lblwinevent->isVisible() ? box->lblwinevent->text() : QString(), row.winEvent);
        EXPECT_EQ(box->lblevent->isVisible() ? box->lblevent->text() : QString(), row.event);
        // Only the CARDGAIN rows stop the countdown; after CARDLOST it keeps running.
        EXPECT_EQ(box->timeout->Enabled(), !row.countdownStops);
        Forms::unload<frmdisplaybox>();
    }
}

// Here no DISPLAY line comes first, so the card line has to open the box by itself and the figures
// must stay blank.
TEST_F(Results, LateCardLineOpensABoxWithItsCardsAndOkayOnly)
{
    receive({QStringLiteral("CARDLOST Fernwhit")});
    frmdisplaybox *box = Forms::loaded<frmdisplaybox>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(rows(box->lstlosercards), QStringList({"Fernwhit", "", "", "", ""}));
    EXPECT_TRUE(box->imgokay->isVisible());
    for (QLabel *label : {box->lblopponent, box->lblwinpct, box->lblgp, box->lblexp, box->lblscore, box->lblresult,
                          box->lblwins, box->lbllosses, box->lbldraws, box->lblquits, box->lbllevel})
        EXPECT_EQ(label->text(), "") << label->objectName().toStdString();

    // The lobby is hidden and the busy flag raised so that the okay has something to undo. Both
    // checks below would otherwise pass without it doing anything.
    lobby->hide();
    gintBusy = -1;
    // The okay unloads the form, so box must not be used after this call.
    box->imgokay_Click();
    EXPECT_FALSE(Forms::isLoaded<frmdisplaybox>());
    EXPECT_TRUE(lobby->isVisible());
    EXPECT_TRUE(lobby->Timer2->Enabled());
    EXPECT_EQ(gintBusy, 0);
    EXPECT_TRUE(linesUntilQuiet().isEmpty());
}

// --- The take ------------------------------------------------------------------

TEST_F(Results, TheWinnerTakesCardsInTheOrderTakenAndTheAnswerShowsThem)
{
    struct Row {
        const char *toTake;
        QStringList taken;
        const char *line;
    };
    // The line carries a count and then five card places parted by spaces. Unused places stay
    // empty but keep their space: one card ends in four spaces, three cards end in two, and five
    // cards end in none. The trailing blanks in these strings are part of what is compared.
    const Row table[] = {
        {"1", {"Cinder Newt"}, "TAKECARD alice 1 Cinder%20Newt    "},
        {"3", {"Glimmer Ooze", "Brine Wisp", "Brine Wisp"}, "TAKECARD alice 3 Glimmer%20Ooze Brine%20Wisp Brine%20Wisp  "},
        {"5", {"Fernwhit", "Cinder Newt", "Brine Wisp", "Brine Wisp", "Glimmer Ooze"},
         "TAKECARD alice 5 Fernwhit Cinder%20Newt Brine%20Wisp Brine%20Wisp Glimmer%20Ooze"},
        // More than five: the line has room for five.
        {"8", {"Fernwhit", "Cinder Newt", "Brine Wisp", "Brine Wisp", "Glimmer Ooze"},
         "TAKECARD alice 5 Fernwhit Cinder%20Newt Brine%20Wisp Brine%20Wisp Glimmer%20Ooze"},
    };
    for (const Row &row : table) {
        SCOPED_TRACE(row.line);
        gintBusy = -1;
        receive({DisplayLine(Fields("Win", "1", row.toTake, "25", kZedsHand))});
        frmdisplaybox *box = Forms::loaded<frmdisplaybox>();
        ASSERT_NE(box, nullptr);
        for (int i = 0; i < row.taken.size(); ++i) {
            take(*box, row.taken[i]);
            // The last card sends the line and unloads the box, so the widgets can be looked at
            // only after the earlier ones.
            if (i + 1 < row.taken.size()) {
                ASSERT_TRUE(Forms::isLoaded<frmdisplaybox>());
                EXPECT_EQ(rows(box->lstget), row.taken.mid(0, i + 1));
                // With five cards listed the count falls to 4, 3, 2 and so on. Taking Brine Wisp
                // must remove one row and leave its twin, or the second take of that name would
                // find nothing.
                EXPECT_EQ(box->lstcards->count(), kZedsHand.size() - i - 1) << "one copy leaves the list";
                EXPECT_TRUE(box->cmdadd->isEnabled());
            }
        }
        EXPECT_FALSE(Forms::isLoaded<frmdisplaybox>()) << "the box closes once the line is built";
        EXPECT_EQ(linesUntilQuiet(), QStringList{QLatin1String(row.line)});
        EXPECT_EQ(gintCardsTaken, 0);
        EXPECT_EQ(gintBusy, 0);
    }

    // The server's answer opens a fresh box with the cards won and the okay.
    receive({QStringLiteral("CARDGAIN Fernwhit Cinder%20Newt")});
    frmdisplaybox *box = Forms::loaded<frmdisplaybox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(rows(box->lstcards), QStringList({"Fernwhit", "Cinder Newt", "", "", ""}));
    EXPECT_TRUE(box->imgokay->isVisible());
    // The figures from the DISPLAY line went with the old box, so the new one has no GP to show.
    EXPECT_EQ(box->lblgp->text(), "");
}

// Covers an add without a chosen row, a refusal after a partial take, and a fresh count for the
// next match.
TEST_F(Results, TakingNoneOrNoRowAndTheNextMatchCountsFromNothing)
{
    receive({DisplayLine(Fields("Win", "1", "2", "25", kZedsHand))});
    frmdisplaybox *box = Forms::loaded<frmdisplaybox>();
    ASSERT_NE(box, nullptr);

    // No row chosen: the box says so and nothing moves.
    box->lstcards->setCurrentItem(nullptr);
    box->cmdadd_Click();
    ASSERT_FALSE(boxes.records().empty());
    EXPECT_EQ(boxes.records().back().text, "Please select a card first.");
    EXPECT_EQ(box->lstget->count(), 0);
    EXPECT_EQ(gintCardsTaken, 0);

    take(*box, QStringLiteral("Fernwhit"));
    // One of two cards is already in the taken list. Choosing none drops it: the line says Nothing
    // and does not name Fernwhit.
    box->cmdnone_Click();
    EXPECT_FALSE(Forms::isLoaded<frmdisplaybox>());
    EXPECT_EQ(linesUntilQuiet(), QStringList{"TAKECARD alice 1 Nothing"});

    // A count left over from a take that never went out does not carry over.
    gintCardsTaken = 1;
    // This match allows one card. The DISPLAY line must bring the count back to zero, so that the
    // single add below is the first and also the last.
    receive({DisplayLine(Fields("Win", "1", "1", "25", kZedsHand))});
    box = Forms::loaded<frmdisplaybox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->lstget->count(), 0);
    take(*box, QStringLiteral("Brine Wisp"));
    EXPECT_EQ(linesUntilQuiet(), QStringList{"TAKECARD alice 1 Brine%20Wisp    "});
}

// Qt moves a list's current row to a neighbour when the current item is removed. The box has to
// clear both selection and current item, or a second click on add would take a card nobody picked.
TEST_F(Results, ATakenCardLeavesNoCardPickedForTheNextAdd)
{
    receive({DisplayLine(Fields("Win", "1", "2", "25", kZedsHand))});
    frmdisplaybox *box = Forms::loaded<frmdisplaybox>();
    ASSERT_NE(box, nullptr);
    take(*box, QStringLiteral("Fernwhit"));
    ASSERT_EQ(rows(box->lstget), QStringList{"Fernwhit"});
    EXPECT_TRUE(box->lstcards->selectedItems().isEmpty());
    EXPECT_EQ(box->lstcards->currentItem(), nullptr);

    // Add again without a pick: the neighbour of the card taken is not taken.
    boxes.clear();
    box->cmdadd_Click();
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_EQ(boxes.records().back().text, "Please select a card first.");
    EXPECT_EQ(rows(box->lstget), QStringList{"Fernwhit"});
    // One of the two cards is still to be chosen, so no TAKECARD line may have gone out yet.
    EXPECT_EQ(linesUntilQuiet(), QStringList{});
}

// Runs the same tests with time moved by hand, so a wait of fifteen minutes costs nothing and each
// tick comes exactly when the test asks for it.
class ResultsOnFakeClock : public Results {
protected:
    void SetUp() override
    {
        // The base set-up must run first: the loop below needs the lobby and its timers to exist.
        Results::SetUp();
        // Fifteen minutes pass: the lobby's own timers (sponsor pages, the
        // clock) stay out of it.
        for (platform::Timer *timer : lobby->findChildren<platform::Timer *>())
            timer->setEnabled(false);
    }
    // As a member it is built before SetUp runs and destroyed after TearDown, so the fake clock is
    // in place for the whole of both.
    platform::FakeClockGuard clock;
};

TEST_F(ResultsOnFakeClock, FifteenMinutesWithoutAChoiceTakeOneListedCardOnce)
{
    struct Row {
        const char *name;
        QStringList fields;
        bool takes;
        bool offersTake;  // the countdown and its caption are in view
    };
    // An automatic take needs three things together: a win, picks at 1 and at least one listed
    // card. The countdown shows wherever a take is offered, even with nothing listed, which is why
    // takes and offersTake differ in the third row.
    const Row table[] = {
        {"a winner's take", Fields("Win", "1", "2", "25", kZedsHand), true, true},
        {"a winner's take of one listed card", Fields("Win", "1", "2", "25", {"Fernwhit"}), true, true},
        {"a winner with nothing listed", Fields("Win", "1", "2", "25"), false, true},
        {"the opponent picks", Fields("Win", "0", "2", "25", kZedsHand), false, false},
        {"a loss", Fields("Loss", "0", "1", "-25"), false, false},
        {"no choice in the box", Fields("Win", "1", "6", "25", kZedsHand), false, false},
    };
    for (const Row &row : table) {
        SCOPED_TRACE(row.name);
        receive({DisplayLine(row.fields)});
        frmdisplaybox *box = Forms::loaded<frmdisplaybox>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->lbltimer->text(), "");
        const QLabel *caption = box->findChild<QLabel *>(QStringLiteral("captimer"));
        ASSERT_NE(caption, nullptr);
        EXPECT_TRUE(caption->isHidden()) << "no caption before the first figure";
        // The countdown steps once every 30 seconds from 30, so the first tick shows 29. The
        // remaining 29 ticks reach 0 after 30 x 30 s = 15 minutes.
        clock->advance(30000);
        EXPECT_EQ(box->lbltimer->text(), "29");
        // Only a box that offers a take shows its countdown, with its caption.
        EXPECT_EQ(!box->lbltimer->isHidden(), row.offersTake);
        EXPECT_EQ(!caption->isHidden(), row.offersTake);
        clock->advance(29 * 30000);
        // The figure is written in every row, even where the label is hidden; what differs is
        // whether the player sees it.
        EXPECT_EQ(box->lbltimer->text(), "0");
        const QStringList lines = linesUntilQuiet();
        if (row.takes) {
            ASSERT_EQ(lines.size(), 1);
            // The pattern wants the count 1 and a single card followed by four empty places,
            // although two cards were allowed. Names hold %20 and no spaces, so \S+ matches one
            // whole name.
            const QRegularExpression shape(QStringLiteral("^TAKECARD alice 1 (\\S+)    $"));
            const QRegularExpressionMatch m = shape.match(lines[0]);
            ASSERT_TRUE(m.hasMatch()) << lines[0].toStdString();
            // Which card is taken is left open; it need only be one of those sent. Both sides are
            // still in their encoded form, so they compare directly.
            EXPECT_TRUE(row.fields.mid(15).contains(m.captured(1))) << lines[0].toStdString();
            // Unlike a take made by hand, this one leaves the box open, with the controls for
            // choosing gone.
            EXPECT_FALSE(box->cmdadd->isVisible());
            EXPECT_FALSE(box->cmdnone->isVisible());
            EXPECT_FALSE(box->lblcardsnum->isVisible());
        } else {
            EXPECT_TRUE(lines.isEmpty()) << lines.join(" | ").toStdString();
        }
        // The box stays and counts on without sending again.
        clock->advance(30000);
        // The timer is not stopped at zero. The figure goes on to -1, and the take must not be
        // repeated.
        EXPECT_EQ(box->lbltimer->text(), "-1");
        EXPECT_EQ(!box->lbltimer->isHidden(), row.offersTake);
        EXPECT_TRUE(linesUntilQuiet().isEmpty());
        Forms::unload<frmdisplaybox>();
    }
}

TEST_F(ResultsOnFakeClock, TheCardsGainedStopTheCountdownTheCardsLostDoNot)
{
    // The CARDLOST line arrives while the take is still open; the 29 after the first tick proves
    // that it left the countdown running.
    receive({DisplayLine(Fields("Win", "1", "1", "25", kZedsHand)), QStringLiteral("CARDLOST Nothing")});
    frmdisplaybox &box = Forms::get<frmdisplaybox>();
    clock->advance(30000);
    EXPECT_EQ(box.lbltimer->text(), "29");
    receive({QStringLiteral("CARDGAIN Nothing")});
    // Thirty more ticks would carry a running countdown from 29 past 0 and send a card. The empty
    // label and the silence show that CARDGAIN stopped it and cleared its figure.
    clock->advance(30 * 30000);
    EXPECT_EQ(box.lbltimer->text(), "");
    EXPECT_TRUE(linesUntilQuiet().isEmpty());
}

// --- A match killed or dropped ----------------------------------------------------

TEST_F(Results, KilledOrDroppedMatchClosesItsWindowsButNotTheResultBox)
{
    struct Row {
        const char *line;
        QStringList stayOpen;
        const char *notice;
    };
    // Both lines close the card match windows and leave the result box. DROPGAME also leaves the
    // four game windows named in its row, and writes nothing to the chat.
    const Row table[] = {
        {"KILLMATCH", {"frmdisplaybox"}, "Your match was ended by the server."},
        {"DROPGAME", {"frmdisplaybox", "frmtictactoe", "frmmemory", "frmprs", "frmconnect4"}, ""},
    };
    for (const Row &row : table) {
        SCOPED_TRACE(row.line);
        // The chat is emptied for each row, since the check on DROPGAME expects no text at all and
        // would trip over the KILLMATCH notice.
        lobby->chatin->setText(QString());
        openEveryMatchWindow();
        // These values and the hidden lobby are the state of a match in progress; the line has to
        // reset all three.
        gintKvMatch = -1;
        gintBusy = -1;
        lobby->hide();

        receive({QLatin1String(row.line)});

        const QStringList names = {"frmselectcards", "frmplaying", "frmorrowind", "frmcardwars", "frmtictactoe",
                                   "frmmemory",      "frmprs",     "frmconnect4", "frmendmatch", "frmdisplaybox"};
        // Paired with names by position, so a window added to one list must go into the other at
        // the same place.
        const bool loaded[] = {Forms::isLoaded<frmselectcards>(), Forms::isLoaded<frmplaying>(),
                               Forms::isLoaded<frmorrowind>(),    Forms::isLoaded<frmcardwars>(),
                               Forms::isLoaded<frmtictactoe>(),   Forms::isLoaded<frmmemory>(),
                               Forms::isLoaded<frmprs>(),         Forms::isLoaded<frmconnect4>(),
                               Forms::isLoaded<frmendmatch>(),    Forms::isLoaded<frmdisplaybox>()};
        for (int i = 0; i < names.size(); ++i)
            EXPECT_EQ(loaded[i], row.stayOpen.contains(names[i])) << names[i].toStdString();
        EXPECT_EQ(gintKvMatch, 0);
        EXPECT_EQ(gintBusy, 0);
        EXPECT_TRUE(lobby->isVisible());
        // An empty notice in the table means that the chat must stay blank, not that its text goes
        // unchecked.
        if (*row.notice) {
            EXPECT_TRUE(lastNotice().contains(QLatin1String(row.notice))) << lastNotice().toStdString();
        } else {
            EXPECT_EQ(lobby->chatin->Text().trimmed(), "") << "a drop says nothing";
        }

        // The menu of a board that is gone offers nothing to send.
        MenuItems<cardmatch::EndMatchMenu>().mnureqstalemate_Click();
        MenuItems<cardmatch::EndMatchMenu>().mnuendgameadmin_Click();
        EXPECT_FALSE(Forms::isLoaded<frmendmatch>());
        EXPECT_TRUE(linesUntilQuiet().isEmpty());
        // The winner still takes.
        Forms::unload<frmdisplaybox>();
        // The windows that a dropped match leaves open are closed here, so they do not outlive the
        // row.
        Forms::unload<frmtictactoe>();
        Forms::unload<frmmemory>();
        Forms::unload<frmprs>();
        Forms::unload<frmconnect4>();
    }
}

// The kill follows directly on the result, before the winner has chosen. One card is allowed, so
// the first add completes the take and its line must still go out.
TEST_F(Results, ResultBoxSurvivesAKillAndItsWinnerStillTakes)
{
    receive({DisplayLine(Fields("Win", "1", "1", "25", kZedsHand)), QStringLiteral("KILLMATCH")});
    frmdisplaybox *box = Forms::loaded<frmdisplaybox>();
    ASSERT_NE(box, nullptr);
    take(*box, QStringLiteral("Fernwhit"));
    EXPECT_EQ(linesUntilQuiet(), QStringList{"TAKECARD alice 1 Fernwhit    "});
}

}  // namespace

// Sends the three lines that end a side game in one batch. The EXP line opens the box while the
// board is still there; the DISPLAY line then closes the board and must leave the box in view.
TEST_F(Results, SideGameResultShowsTheBoxAfterTheBoardCloses)
{
    Forms::get<frmtictactoe>().show();
    receive({QStringLiteral("GPWIN 10"), QStringLiteral("EXP 10 10 1 100"),
             QStringLiteral("DISPLAY 1010 10 10 10 1 0 Win 1 0 0 0 bram 1 0 0")});
    frmdisplaybox *box = Forms::loaded<frmdisplaybox>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(Forms::isLoaded<frmtictactoe>());
}
