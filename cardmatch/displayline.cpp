/*
 * Splits one DISPLAY line by position into a MatchDisplay and formats two of its figures for
 * showing. ParseDisplayLine does the reading, with ResultOf and PickerOf mapping exact words to
 * enum values; GpText and WinPercentText then work from the struct alone. The GP and record
 * figures stay text as sent until a sign or a share has to be computed.
 */
#include "cardmatch/displayline.h"

#include "core/lang.h"
#include "core/linesplit.h"
#include "core/numbers.h"

#include <cmath>

namespace cardmatch {

namespace {

// The take count's room on a TAKECARD line.
constexpr int kTakeSlots = 5;
constexpr int kFirstCardField = 16;
constexpr int kLastCardField = 35;

MatchResult ResultOf(const QString &word)
{
    if (word == QLatin1String("Win"))
        return MatchResult::Win;
    if (word == QLatin1String("Loss"))
        return MatchResult::Loss;
    if (word == QLatin1String("Draw"))
        return MatchResult::Draw;
    return MatchResult::Other;
}

TakePicker PickerOf(const QString &field)
{
    if (field == QLatin1String("1"))
        return TakePicker::Own;
    if (field == QLatin1String("0"))
        return TakePicker::Opponent;
    return TakePicker::Neither;
}

}  // namespace

MatchDisplay ParseDisplayLine(const QString &line)
{
    const Fields37 f = SplitFields37(line);
    MatchDisplay d;
    d.gpTotal = f[1];
    d.gpChange = f[2];
    d.experience = f[3];
    d.experienceGained = f[4];
    d.ownScore = f[5];
    d.opponentScore = f[6];
    d.resultText = f[7];
    d.result = ResultOf(f[7]);
    d.wins = f[8];
    d.losses = f[9];
    d.draws = f[10];
    d.quits = f[11];
    d.opponent = f[12];
    d.streak = f[13];
    d.picker = PickerOf(f[14]);
    d.cardsToTake = ValInt(f[15]);
    // A count of 9 becomes 5, while 6 passes unchanged; zero and negative counts are not raised.
    if (d.cardsToTake > kTakeSlots && d.cardsToTake != kTakeWithoutChoice)
        d.cardsToTake = kTakeSlots;
    for (int i = kFirstCardField; i <= kLastCardField; ++i) {
        // Gaps close up, so cards in fields 16 and 18 become entries 0 and 1.
        if (!f[i].isEmpty())
            d.cards << DecodeBlanks(f[i]);
    }
    return d;
}

QString GpText(const MatchDisplay &display)
{
    const QString sign = Val(display.gpChange) > 0 ? QStringLiteral("+") : QString();
    return display.gpTotal + QStringLiteral(" (") + sign + display.gpChange + QLatin1Char(')');
}

std::optional<QString> WinPercentText(const MatchDisplay &display)
{
    // Quits stay out of the total: 4 wins, 2 losses and 1 draw give 4 / 7, shown as 57%.
    const double wins = Val(display.wins), losses = Val(display.losses), draws = Val(display.draws);
    const double total = wins + losses + draws;
    if (total == 0)
        return std::nullopt;
    const double pct = std::floor(wins / total * 100);
    if (!std::isfinite(pct))
        return std::nullopt;
    // A record of odd numbers (a negative count) can make the share huge:
    // it is clamped, never converted out of range.
    return QString::number(CLngSafe(pct)) + QLatin1Char('%');
}

}  // namespace cardmatch
