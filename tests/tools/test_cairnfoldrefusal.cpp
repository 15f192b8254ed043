// A Cairnfold match while the players pick their cards: a client busy
// picking turns a third player's challenge down on its own (AUTODECLINE to
// that player), and the match must go on to its start all the same.
#include "tools/practiceserver/cairnfoldreferee.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QStringList>

namespace {

class RecordingSeats : public practice::Seats {
public:
    void sendTo(int seat, const QString &line) override { heard[seat] << line; }
    QString nick(int seat) const override { return seat == 1 ? "alice" : seat == 2 ? "bob" : QString(); }
    practice::Account &account(int seat) override { return accounts.of(nick(seat)); }
    practice::Accounts accounts;
    QMap<int, QStringList> heard;
};

// Both players send a whole hand and READY; the refusal, if any, comes from
// alice between her cards and her READY.
void PickHands(practice::CairnfoldReferee &referee, const QString &refusal)
{
    const QStringList names = practice::PracticeCardNames();
    for (int seat : {1, 2}) {
        for (int slot = 0; slot < practice::CairnfoldReferee::kHand; ++slot) {
            const QString card = QString(names[slot]).replace(' ', "%20");
            referee.handle(seat, "MYCARD", QString("MYCARD %1 %2").arg(slot).arg(card));
        }
        if (seat == 1 && !refusal.isEmpty()) {
            EXPECT_FALSE(referee.handle(1, "AUTODECLINE", refusal)) << "the refusal goes on to the server";
        }
        EXPECT_TRUE(referee.handle(seat, "READY", "READY"));
    }
}

TEST(CairnfoldRefusal, ARefusalToAThirdPlayerWhilePickingLeavesTheMatchToStart)
{
    for (const QString &refusal : {QString(), QString("AUTODECLINE 4 carol")}) {
        SCOPED_TRACE(refusal.toStdString());
        RecordingSeats seats;
        practice::CairnfoldReferee referee(seats);
        referee.start();
        PickHands(referee, refusal);
        EXPECT_FALSE(referee.over());
        EXPECT_EQ(seats.heard[1], QStringList{"STARTER 1"});
        EXPECT_EQ(seats.heard[2], QStringList{"STARTER 1"});
        // The match is under way: alice's first placement reaches bob.
        EXPECT_TRUE(referee.handle(1, "PLACEAT", "PLACEAT 4 0"));
        EXPECT_TRUE(seats.heard[2].contains("PLACEDCARD 4 0 Cinder%20Newt"));
    }
}

TEST(CairnfoldRefusal, TheServerCallsTheMatchOffOnARefusalToTheOpponent)
{
    // The server hands the referee the refusal, then, as it is one between the
    // two players, the leave: the match ends with nothing sent while picking.
    RecordingSeats seats;
    practice::CairnfoldReferee referee(seats);
    referee.start();
    EXPECT_FALSE(referee.handle(1, "AUTODECLINE", "AUTODECLINE 13 bob"));
    referee.leave(1);
    EXPECT_TRUE(referee.over());
    EXPECT_FALSE(referee.handle(2, "READY", "READY"));
    EXPECT_TRUE(seats.heard.isEmpty());
}

}  // namespace
