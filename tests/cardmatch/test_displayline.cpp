/*
 * Checks how a DISPLAY line, which carries a match result, becomes the fields of a MatchDisplay,
 * and how two texts are built from those fields. ParseDisplayLine finds each field by its position
 * between single blanks, so a line that is cut short leaves the later fields at their defaults.
 * GpText and WinPercentText then work on number fields that are still strings, kept as they were
 * sent. The tables hold one awkward input per row, and the two name functions turn enum values
 * into words so that a failing row can be read.
 */
#include "cardmatch/displayline.h"

#include <gtest/gtest.h>

using namespace cardmatch;

namespace {

const char *ResultName(MatchResult r)
{
    // There is no default label: Other leaves the switch by break, and the return after it also
    // catches a value outside the enum.
    switch (r) {
    case MatchResult::Win:
        return "win";
    case MatchResult::Loss:
        return "loss";
    case MatchResult::Draw:
        return "draw";
    case MatchResult::Other:
        break;
    }
    return "other";
}

const char *PickerName(TakePicker p)
{
    switch (p) {
    case TakePicker::Own:
        return "own";
    case TakePicker::Opponent:
        return "opponent";
    case TakePicker::Neither:
        break;
    }
    return "neither";
}

}  // namespace

// Counting the word DISPLAY as field 0, the result is field 7, the opponent 12, the picker 14, the
// take 15, and the cards start at 16.
TEST(DisplayLine, NamedFieldsOfAFullLine)
{
    const MatchDisplay d = ParseDisplayLine(
        "DISPLAY 1200 25 3400 40 6 4 Win 11 7 2 0 Zed 3 1 2 Cinder%20Newt Brine%20Wisp Fernwhit");
    EXPECT_EQ(d.gpTotal, "1200");
    EXPECT_EQ(d.gpChange, "25");
    EXPECT_EQ(d.experience, "3400");
    EXPECT_EQ(d.experienceGained, "40");
    EXPECT_EQ(d.ownScore, "6");
    EXPECT_EQ(d.opponentScore, "4");
    EXPECT_EQ(d.resultText, "Win");
    EXPECT_EQ(d.result, MatchResult::Win);
    EXPECT_EQ(d.wins, "11");
    EXPECT_EQ(d.losses, "7");
    EXPECT_EQ(d.draws, "2");
    EXPECT_EQ(d.quits, "0");
    EXPECT_EQ(d.opponent, "Zed");
    EXPECT_EQ(d.streak, "3");
    EXPECT_EQ(d.picker, TakePicker::Own);
    EXPECT_EQ(d.cardsToTake, 2);
    // The %20 must be decoded after the line is split; decoded first, "Cinder Newt" would become
    // two cards.
    EXPECT_EQ(d.cards, QStringList({"Cinder Newt", "Brine Wisp", "Fernwhit"}));
}

TEST(DisplayLine, TableOfAwkwardLines)
{
    QString twentyTwoCards;
    QStringList twentyCards;
    // Sends 22 cards but expects only the first 20, so "Card 21" and "Card 22" have to be dropped.
    for (int i = 1; i <= 22; ++i) {
        twentyTwoCards += QStringLiteral(" Card%20") + QString::number(i);
        if (i <= 20)
            twentyCards << QStringLiteral("Card ") + QString::number(i);
    }

    struct Row {
        const char *name;
        QString line;
        MatchResult result;
        const char *resultText;
        TakePicker picker;
        int cardsToTake;
        QStringList cards;
        const char *opponent;
    };
    // The six fields before the result, with a closing blank, so each row goes on directly with
    // its result word.
    const QString head = QStringLiteral("DISPLAY 1200 25 3400 40 6 4 ");
    // In the double-blank row the opponent is empty while 3, 1 and 2 keep their places as streak,
    // picker and take; if blanks were merged, 3 would be read as the opponent. The take comes from
    // the leading digits, so "06x" gives 6, while 9 and 99999999999 both give 5.
    const Row rows[] = {
        {"the word alone", "DISPLAY", MatchResult::Other, "", TakePicker::Neither, 0, {}, ""},
        {"cut off before the record", head + "Loss", MatchResult::Loss, "Loss", TakePicker::Neither, 0, {}, ""},
        {"cut off after the picker", head + "Draw 11 7 2 0 Zed 3 0", MatchResult::Draw, "Draw",
         TakePicker::Opponent, 0, {}, "Zed"},
        {"a result in other letters", head + "win 11 7 2 0 Zed 3 1 1 A", MatchResult::Other, "win", TakePicker::Own,
         1, {"A"}, "Zed"},
        {"a trailing blank", head + "Win 11 7 2 0 Zed 3 1 1 A ", MatchResult::Win, "Win", TakePicker::Own, 1, {"A"},
         "Zed"},
        {"double blanks leave empty fields, and empty card fields are skipped",
         head + "Win 11 7 2 0  3 1 2 A  B", MatchResult::Win, "Win", TakePicker::Own, 2, {"A", "B"}, ""},
        {"a picker neither 1 nor 0", head + "Win 11 7 2 0 Zed 3 01 2 A", MatchResult::Win, "Win",
         TakePicker::Neither, 2, {"A"}, "Zed"},
        {"a take above five takes five", head + "Win 11 7 2 0 Zed 3 1 9 A", MatchResult::Win, "Win",
         TakePicker::Own, 5, {"A"}, "Zed"},
        {"six: the cards change hands without a choice", head + "Win 11 7 2 0 Zed 3 1 6", MatchResult::Win, "Win",
         TakePicker::Own, 6, {}, "Zed"},
        {"a take read as the program reads numbers", head + "Win 11 7 2 0 Zed 3 1 06x", MatchResult::Win, "Win",
         TakePicker::Own, 6, {}, "Zed"},
        {"a negative take stays as sent", head + "Loss 11 7 2 0 Zed 3 0 -1", MatchResult::Loss, "Loss",
         TakePicker::Opponent, -1, {}, "Zed"},
        {"a take too large for any count", head + "Win 11 7 2 0 Zed 3 1 99999999999", MatchResult::Win, "Win",
         TakePicker::Own, 5, {}, "Zed"},
        {"no more than twenty cards", head + "Win 11 7 2 0 Zed 3 1 5" + twentyTwoCards, MatchResult::Win, "Win",
         TakePicker::Own, 5, twentyCards, "Zed"},
        {"a CR stays in the last field", head + "Win 11 7 2 0 Zed 3 1 1 A\r", MatchResult::Win, "Win",
         TakePicker::Own, 1, {"A\r"}, "Zed"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const MatchDisplay d = ParseDisplayLine(row.line);
        EXPECT_STREQ(ResultName(d.result), ResultName(row.result));
        EXPECT_EQ(d.resultText, row.resultText);
        EXPECT_STREQ(PickerName(d.picker), PickerName(row.picker));
        EXPECT_EQ(d.cardsToTake, row.cardsToTake);
        EXPECT_EQ(d.cards, row.cards);
        EXPECT_EQ(d.opponent, row.opponent);
    }
}

TEST(DisplayLine, GpAndWinPercentTexts)
{
    struct Row {
        const char *gpChange;
        const char *gp;
    };
    // The plus depends on the number, but the text is copied as sent: "+5" counts as above zero
    // and gets a second plus, while "x" and the empty text get none.
    for (const Row &row : {Row{"25", "1200 (+25)"}, Row{"-50", "1200 (-50)"}, Row{"0", "1200 (0)"},
                           Row{"", "1200 ()"}, Row{"+5", "1200 (++5)"}, Row{"x", "1200 (x)"}}) {
        SCOPED_TRACE(row.gpChange);
        MatchDisplay d;
        d.gpTotal = QStringLiteral("1200");
        d.gpChange = QString::fromLatin1(row.gpChange);
        EXPECT_EQ(GpText(d), row.gp);
    }

    struct Record {
        const char *wins, *losses, *draws;
        // Without a value there is no percentage to show, which is not the same as "0%".
        std::optional<QString> pct;
    };
    // The figure is wins times 100 over the sum of wins, losses and draws: 11 of 20 gives 55, and
    // 3 of 3 - 1 = 2 gives 150. In the last record the huge numbers cancel to a sum of 1, so the
    // result is far beyond a 64-bit integer and ends at its largest value.
    const Record records[] = {
        {"11", "7", "2", QStringLiteral("55%")},
        {"2", "1", "0", QStringLiteral("66%")},  // rounded down
        {"0", "0", "0", std::nullopt},           // no match: the figure stays
        {"", "", "", std::nullopt},
        {"1", "-1", "0", std::nullopt},          // a record summing to nothing
        {"3", "-1", "0", QStringLiteral("150%")},
        {"1e300", "-1e300", "1", QStringLiteral("9223372036854775807%")},  // clamped, never out of range
    };
    for (const Record &r : records) {
        SCOPED_TRACE(std::string(r.wins) + "/" + r.losses + "/" + r.draws);
        MatchDisplay d;
        d.wins = QString::fromLatin1(r.wins);
        d.losses = QString::fromLatin1(r.losses);
        d.draws = QString::fromLatin1(r.draws);
        EXPECT_EQ(WinPercentText(d), r.pct);
    }
}
