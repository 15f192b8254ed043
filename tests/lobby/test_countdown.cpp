// The lobby's challenge reply countdown over a scripted server: fifteen
// seconds shown as 14 to 1, then the decline with code 7 and the lobby idle.
#include "challenges/frmchallenge.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "lobby/frmchildchat.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/program.h"
#include "tests/core/frmcon_fixture.h"
#include "tests/support/scriptedserver.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <utility>

namespace {

class ReplyCountdown : public frmcontest::FrmConTest {
protected:
    void SetUp() override
    {
        FrmConTest::SetUp();
        gstrNick = QStringLiteral("alice");
        con = &connectTo(server);
        lobby = &Forms::get<frmchildchat>();
    }

    void TearDown() override
    {
        Forms::unload<frmchallenge>();
        FrmConTest::TearDown();
    }

    // What a challenge receiver does before it starts the countdown.
    frmchallenge &prepareChallengeFrom(const QString &challenger)
    {
        frmchallenge &box = Forms::get<frmchallenge>();
        box.Tag = challenger;
        box.Timer1->setInterval(1000);
        box.Timer1->setEnabled(true);
        gintChallengePending = -1;
        gintBusy = -1;
        return box;
    }

    void tick() { clock->advance(1000); }

    // Every line the client sent from here on, up to a marker sent now.
    QStringList sentLines()
    {
        con->SendToServer(QStringLiteral("MARK"));
        QStringList lines;
        for (QString line = server.nextLine(); !line.isNull() && line != "MARK"; line = server.nextLine())
            lines << line;
        return lines;
    }

    void expectIdle(const frmchallenge &box)
    {
        EXPECT_EQ(lobby->lbltimer->text(), "");
        EXPECT_FALSE(lobby->accept[0]->isHidden());
        EXPECT_TRUE(lobby->accept[1]->isHidden());
        EXPECT_FALSE(lobby->Timer1->Enabled());
        EXPECT_EQ(lobby->Timer1->Interval(), 0);
        EXPECT_EQ(gintBusy, 0);
        EXPECT_EQ(gintChallengePending, 0);
        EXPECT_EQ(box.Tag, "");
        EXPECT_FALSE(box.Timer1->Enabled());
        EXPECT_EQ(box.Timer1->Interval(), 0);
    }

    platform::FakeClockGuard clock;  // before the lobby, so its timers run on it
    testsupport::ScriptedServer server;
    frmCon *con = nullptr;
    frmchildchat *lobby = nullptr;
};

TEST_F(ReplyCountdown, ShowsFourteenToOneThenDeclinesOnTheFifteenthTick)
{
    frmchallenge &box = prepareChallengeFrom(QStringLiteral("bob"));
    lobby->Start_timer();
    EXPECT_FALSE(lobby->accept[1]->isHidden());
    EXPECT_TRUE(lobby->accept[0]->isHidden());
    EXPECT_TRUE(lobby->Timer1->Enabled());
    EXPECT_EQ(lobby->Timer1->Interval(), 1000);
    // The first second shows nothing.
    EXPECT_EQ(lobby->lbltimer->text(), "");

    QStringList shown;
    for (int i = 0; i < 14; ++i) {
        tick();
        shown << lobby->lbltimer->text();
    }
    EXPECT_EQ(shown, (QStringList{"14", "13", "12", "11", "10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}));
    EXPECT_EQ(sentLines(), QStringList());
    EXPECT_EQ(gintBusy, -1);

    tick();
    EXPECT_EQ(sentLines(), QStringList{"AUTODECLINE 7 bob"});
    expectIdle(box);
    // The prepared box is not closed by the time-out; it stays hidden.
    EXPECT_EQ(Forms::loaded<frmchallenge>(), &box);
    EXPECT_TRUE(box.isHidden());

    // The countdown is over: later seconds send nothing more.
    clock->advance(20000);
    EXPECT_EQ(sentLines(), QStringList());
    EXPECT_FALSE(platform::programEnded());
}

TEST_F(ReplyCountdown, TheLobbyIsIdleBeforeEventsArePumpedAfterTheDecline)
{
    prepareChallengeFrom(QStringLiteral("bob"));
    lobby->Start_timer();
    for (int i = 0; i < 14; ++i)
        tick();

    // Something that runs in the pump after the decline (here: a new
    // challenge from carol arriving) must find the old countdown already
    // reset, and its own countdown must survive.
    QString tagSeen = QStringLiteral("unset");
    QString timerSeen = QStringLiteral("unset");
    bool ran = false;
    bool posted = false;
    lobby->replyCountdownProbe = [&] {
        if (std::exchange(posted, true))
            return;
        QTimer::singleShot(0, lobby, [&] {
            ran = true;
            tagSeen = Forms::get<frmchallenge>().Tag;
            timerSeen = lobby->lbltimer->text();
            prepareChallengeFrom(QStringLiteral("carol"));
            lobby->Start_timer();
        });
    };
    tick();
    ASSERT_TRUE(ran);
    EXPECT_EQ(tagSeen, "");
    EXPECT_EQ(timerSeen, "");
    EXPECT_EQ(sentLines(), QStringList{"AUTODECLINE 7 bob"});

    // carol's challenge runs its full fifteen seconds.
    EXPECT_EQ(Forms::get<frmchallenge>().Tag, "carol");
    EXPECT_TRUE(lobby->Timer1->Enabled());
    EXPECT_FALSE(lobby->accept[1]->isHidden());
    EXPECT_EQ(gintBusy, -1);
    EXPECT_EQ(gintChallengePending, -1);
    for (int i = 0; i < 14; ++i)
        tick();
    EXPECT_EQ(lobby->lbltimer->text(), "1");
    tick();
    EXPECT_EQ(sentLines(), QStringList{"AUTODECLINE 7 carol"});
}

TEST_F(ReplyCountdown, AFailedSecondDoesNotEndTheSession)
{
    frmchallenge &box = prepareChallengeFrom(QStringLiteral("bob"));
    lobby->Start_timer();
    int calls = 0;
    lobby->replyCountdownProbe = [&] {
        if (++calls == 3)
            throw platform::RuntimeError(platform::err::InvalidOperation, QStringLiteral("broken"));
    };
    for (int i = 0; i < 3; ++i)
        tick();
    // The failed third second is lost; nothing is reported, nothing ends.
    EXPECT_EQ(lobby->lbltimer->text(), "13");
    EXPECT_TRUE(boxes.records().empty());
    EXPECT_FALSE(platform::programEnded());
    EXPECT_EQ(con->Winsock.State(), platform::Winsock::sckConnected);
    EXPECT_EQ(Forms::loaded<frmchildchat>(), lobby);

    // The countdown goes on and still declines, one second later.
    for (int i = 0; i < 12; ++i)
        tick();
    EXPECT_EQ(lobby->lbltimer->text(), "1");
    EXPECT_EQ(sentLines(), QStringList());
    tick();
    EXPECT_EQ(sentLines(), QStringList{"AUTODECLINE 7 bob"});
    expectIdle(box);
    EXPECT_TRUE(boxes.records().empty());
    EXPECT_FALSE(platform::programEnded());
}

TEST_F(ReplyCountdown, WithoutAChallengerTheTimeOutOnlyReturnsToIdle)
{
    // The box was closed while the countdown ran (say, the challenger
    // withdrew without the countdown being stopped): nobody to decline.
    frmchallenge &box = prepareChallengeFrom(QStringLiteral("bob"));
    lobby->Start_timer();
    box.Tag.clear();
    for (int i = 0; i < 15; ++i)
        tick();
    EXPECT_EQ(sentLines(), QStringList());
    expectIdle(box);
    EXPECT_FALSE(platform::programEnded());
}

}  // namespace
