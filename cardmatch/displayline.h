#pragma once
// The DISPLAY line, the end of a card match as the server reports it, read
// into named fields. Pure functions: they know nothing of sockets or windows;
// the result handler fills the result box from what they give.
//
//   DISPLAY gp gpchange exp expgained ownscore oppscore result wins losses
//           draws quits opponent streak picker take card1 .. card20
#include <QString>
#include <QStringList>

#include <optional>

namespace cardmatch {

// The result word exactly as written: "win" or "WIN" is none of the three.
enum class MatchResult { Win, Loss, Draw, Other };

// Who picks the cards that change hands: "1" this player, "0" the opponent;
// any other text names neither.
enum class TakePicker { Own, Opponent, Neither };

// The take count at which the cards change hands without a choice.
constexpr int kTakeWithoutChoice = 6;

struct MatchDisplay {
    QString gpTotal;           // the GP after the match, as sent
    QString gpChange;          // the change with its sign as sent ("25", "-50")
    QString experience;        // the experience after the match
    QString experienceGained;
    QString ownScore;
    QString opponentScore;
    QString resultText;        // the result word as sent, shown as it is
    MatchResult result = MatchResult::Other;
    QString wins;              // the record after the match, as sent
    QString losses;
    QString draws;
    QString quits;
    QString opponent;
    QString streak;
    TakePicker picker = TakePicker::Neither;
    // The cards to take, read as the program reads numbers (empty or no
    // number is 0). A line names at most five: a larger count but the
    // special 6 takes five.
    int cardsToTake = 0;
    // The cards offered, their blanks back; empty fields are skipped.
    QStringList cards;
};

MatchDisplay ParseDisplayLine(const QString &line);

// The GP as the result box shows it: "1200 (+25)" for a gain, "1200 (-50)"
// or "1200 (0)" otherwise, the change written as sent.
QString GpText(const MatchDisplay &display);

// The share of wins in the record, rounded down, as "57%"; none when the
// record holds no match (or no number), which leaves the box's figure as it
// was.
std::optional<QString> WinPercentText(const MatchDisplay &display);

}  // namespace cardmatch
