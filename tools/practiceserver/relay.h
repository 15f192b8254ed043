#pragma once
// What the practice server makes of the lines two players exchange about a
// challenge: the challenge as the challenged player receives it, and the
// start lines each acceptance leads to. The matches themselves are not
// refereed here.
#include <QString>
#include <QStringList>

namespace practice {

// The player information the server puts into a relayed challenge: four
// values the challenge box joins with "/" (wins, losses, draws, illegal quits)
// and one more (the level). Practice players have no record.
inline const QStringList kPlayerInfo = {"0", "0", "0", "0", "1"};

// The challenged player's line for a challenger's line, or an empty text when
// the line is no challenge (or names nobody). The challenger's nickname goes
// into field 1 and the player information after it. A Cairnfold CHALLENGE
// keeps its fields 2 to 4, moves 5 to 15 to 10 to 20 and 16 to 42 to 22 to 48,
// with the information at 5 to 9 and one more field at 21; fields after 42 are
// dropped. Orrowind and card war carry their mode as field 8, after the
// information and one more field.
QString RelayedChallenge(const QString &challenger, const QString &line);
// CHALLENGE, the one-word challenges of the other kinds and MAKETRADE.
bool IsChallengeWord(const QString &word);
// The player a challenge line is addressed to (field 1), whatever its kind;
// empty for a line that is no challenge.
QString ChallengeTarget(const QString &line);

// What an acceptance leads to: its word (sent by the challenged player with
// the challenger's nickname), the challenge it answers, and the lines the
// server then sends: first to the challenger, then to the player who
// accepted, then one line to both (the challenger first). nullptr: none.
struct Acceptance {
    const char *word;
    const char *challengeWord;
    const char *toChallenger;
    const char *toAccepter;
    const char *toBoth;
};
const Acceptance *FindAcceptance(const QString &word);

}  // namespace practice
