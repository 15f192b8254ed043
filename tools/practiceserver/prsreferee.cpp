/*
 * Runs a match turn by turn: a turn opens with both choices cleared, takes one choice from each
 * seat, scores the pair and then opens the next turn or finishes. start() opens the first turn and
 * play() drives the rest, so a turn waits until both seats have chosen.
 */
#include "tools/practiceserver/prsreferee.h"

namespace practice {

PrsReferee::PrsReferee(Seats &seats, int turns) : ScoredSideGameReferee(seats), m_turnsLeft(turns) {}

int PrsReferee::Compare(int a, int b)
{
    // 0 paper, 1 rock, 2 scissors: paper covers rock, rock blunts
    // scissors, scissors cut paper.
    if (a == b)
        return 0;
    const bool aWins = (a == 0 && b == 1) || (a == 1 && b == 2) || (a == 2 && b == 0);
    return aWins ? 1 : -1;
}

void PrsReferee::start()
{
    openTurn();
}

void PrsReferee::openTurn()
{
    m_choices = {-1, -1};
    m_turnOpen = true;
    m_seats.sendToBoth(QString("PRSTURNS %1").arg(m_turnsLeft));
}

bool PrsReferee::play(int seat, const QString &word, const QString &line)
{
    if (word != "PRSREADY")
        return false;
    // "PRSREADY <choice>": one choice per player and turn, 0 to 2.
    bool ok = false;
    const int choice = line.section(' ', 1, 1).toInt(&ok);
    int &own = m_choices[seat - 1];
    // A malformed, out-of-range or second choice, or one sent when no turn is open, is taken but
    // ignored, so a choice once made stands for the turn.
    if (!m_turnOpen || !ok || choice < 0 || choice > 2 || own >= 0)
        return true;
    own = choice;
    if (m_choices[0] < 0 || m_choices[1] < 0)
        return true;

    m_turnOpen = false;
    m_seats.sendTo(1, QString("PRSCHOICE %1").arg(m_choices[1]));
    m_seats.sendTo(2, QString("PRSCHOICE %1").arg(m_choices[0]));
    const int outcome = Compare(m_choices[0], m_choices[1]);
    if (outcome > 0)
        ++m_scores[0];
    else if (outcome < 0)
        ++m_scores[1];
    m_seats.sendToBoth(QString("PRSSCORE %1 %2").arg(m_scores[0]).arg(m_scores[1]));
    // With 2 turns left this gives 1 and another turn opens; with 1 left it gives 0 and the match
    // finishes.
    if (--m_turnsLeft > 0) {
        openTurn();
        return true;
    }
    finish();
    return true;
}

std::unique_ptr<Referee> MakePrsReferee(Seats &seats, const MatchStart &)
{
    return std::make_unique<PrsReferee>(seats);
}

}  // namespace practice
