#include "tools/practiceserver/sidegameend.h"

namespace practice {

namespace {

// The stub session's figures (practice.cpp, SHOWMAIN).
constexpr int kSessionGp = 1000;
constexpr int kSessionExp = 0;
constexpr int kSessionLevel = 1;
constexpr int kSessionNextLevel = 100;

struct Outcome {
    const char *result;  // DISPLAY field 7
    const char *gpWord;
    int gp;              // sent as it is added, sign included
    int exp;
};
constexpr Outcome kWin{"Win", "GPWIN", 10, 10};
constexpr Outcome kLoss{"Loss", "GPLOST", -5, 2};
constexpr Outcome kDraw{"Draw", "GPDRAW", 0, 5};

}  // namespace

QStringList SideGameEndLines(int seat, int score1, int score2, const QString &opponent, int forfeitedBy)
{
    const int own = seat == 1 ? score1 : score2;
    const int other = seat == 1 ? score2 : score1;
    const Outcome &o = forfeitedBy == seat          ? kLoss
                       : forfeitedBy == 3 - seat    ? kWin
                       : own > other                ? kWin
                       : own < other                ? kLoss
                                                    : kDraw;
    const int exp = kSessionExp + o.exp;
    const QStringList display{
        "DISPLAY",
        QString::number(kSessionGp + o.gp),
        QString::number(o.gp),
        QString::number(exp),
        QString::number(o.exp),
        QString::number(own),
        QString::number(other),
        o.result,
        &o == &kWin ? "1" : "0",   // wins
        &o == &kLoss ? "1" : "0",  // losses
        &o == &kDraw ? "1" : "0",  // draws
        "0",                       // illegal quits
        opponent,
        &o == &kWin ? "1" : "0",   // streak
        "0",                       // who picks: nobody, as no card changes hands
        "0",                       // cards to take: none, the box closes at once
    };
    return {
        QString("%1 %2").arg(o.gpWord).arg(o.gp),
        QString("EXP %1 %2 %3 %4").arg(o.exp).arg(exp).arg(kSessionLevel).arg(kSessionNextLevel),
        display.join(' '),
    };
}

void EndSideGame(Seats &seats, int score1, int score2)
{
    for (int seat : {1, 2}) {
        if (seats.nick(seat).isEmpty())
            continue;
        for (const QString &line : SideGameEndLines(seat, score1, score2, seats.nick(3 - seat)))
            seats.sendTo(seat, line);
    }
}

bool CallsOffMatch(const Seats &seats, int seat, const QString &word, const QString &line)
{
    const QString opponent = seats.nick(3 - seat);
    return word == "AUTODECLINE" && !opponent.isEmpty() &&
           line.section(' ', 2, 2).compare(opponent, Qt::CaseInsensitive) == 0;
}

bool StalemateTalk::handle(Seats &seats, int seat, const QString &word, const QString &line)
{
    if (word != "STALEMATE")
        return false;
    if (m_agreed)
        return true;
    const int other = 3 - seat;
    if (line.section(' ', 1, 1) == "1") {
        // Only the answer to the other player's standing offer counts.
        if (m_offeredBy != other)
            return true;
        m_agreed = true;
        seats.sendTo(1, "STALEMATE 1");
        seats.sendTo(2, "STALEMATE 1");
        return true;
    }
    m_offeredBy = seat;
    seats.sendTo(other, "STALEMATE");
    return true;
}

}  // namespace practice
