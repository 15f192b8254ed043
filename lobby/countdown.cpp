// The lobby's challenge reply countdown: fifteen seconds in which the player
// may open the prepared challenge box, after which the challenge is declined.
#include "challenges/frmchallenge.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "core/windowowner.h"
#include "lobby/frmchildchat.h"
#include "platform/colors.h"
#include "platform/events.h"

namespace {

constexpr int kReplySeconds = 15;
// AUTODECLINE code: no answer in time.
constexpr int kNoAnswerCode = 7;
// The challenge box as the answer picture shows it, in twips.
constexpr int kShownWidth = 6105;
constexpr int kShownHeight = 4875;

}  // namespace

void frmchildchat::wireReplyCountdown()
{
    Timer1->onTick = [this] { Timer1_Timer(); };
    for (int i = 0; i < 2; ++i)
        connect(accept[i], &ClickLabel::Click, this, [this, i] { accept_Click(i); });
}

void frmchildchat::accept_Click(int index)
{
    if (gintBusy == -1 || index != 1)
        return;
    // Nothing during the countdown's first second, nor once it is over.
    if (lbltimer->text().isEmpty())
        return;
    Timer1->setInterval(0);
    Timer1->setEnabled(false);
    lbltimer->clear();
    SetLobbyActionsEnabled(0);
    frmchallenge &box = Forms::get<frmchallenge>();
    box.setFixedSize(platform::Twips(kShownWidth), platform::Twips(kShownHeight));
    windowowner::BringToFront(&box);
    PlaySoundEffect(sndBeep);
}

void frmchildchat::Start_timer()
{
    Trap(22, [this] {
        intReplyCountdown = kReplySeconds;
        Timer1->setInterval(1000);
        Timer1->setEnabled(true);
        accept[1]->setVisible(true);
        accept[0]->setVisible(false);
    });
}

void frmchildchat::Timer1_Timer()
{
    // Nothing in here may end the session: a failed second is skipped (the
    // timer keeps running and a later second finishes the countdown), and the
    // steps of the time-out each run even when another failed.
    try {
        if (replyCountdownProbe)
            replyCountdownProbe();
        intReplyCountdown = static_cast<qint16>(intReplyCountdown - 1);
        if (intReplyCountdown >= 1 && intReplyCountdown <= kReplySeconds) {
            lbltimer->setText(QString::number(intReplyCountdown));
            return;
        }
    } catch (const std::exception &) {
        return;
    }

    // Time is up. The challenger is read and the countdown's state reset
    // before the decline goes out and events are pumped: a line handled in
    // the pump (a new challenge, say) then finds the lobby idle, and a click
    // on the answer picture in between cannot open the declined challenge.
    QString challenger;
    IgnoreErrors([&] {
        if (frmchallenge *box = Forms::loaded<frmchallenge>())
            challenger = box->Tag;
    });
    IgnoreErrors([] { gintBusy = 0; });
    IgnoreErrors([] {
        if (frmchallenge *box = Forms::loaded<frmchallenge>()) {
            box->Tag.clear();
            box->Timer1->setEnabled(false);
            box->Timer1->setInterval(0);
        }
    });
    IgnoreErrors([this] {
        accept[0]->setVisible(true);
        accept[1]->setVisible(false);
    });
    IgnoreErrors([] { gintChallengePending = 0; });
    IgnoreErrors([this] {
        lbltimer->clear();
        Timer1->setEnabled(false);
        Timer1->setInterval(0);
    });

    // Without a challenger in the box there is no challenge left to decline.
    if (challenger.isEmpty())
        return;
    IgnoreErrors([&] {
        SendLine(QStringLiteral("AUTODECLINE ") + QString::number(kNoAnswerCode) + QLatin1Char(' ') + challenger);
    });
    IgnoreErrors([] { platform::DoEvents(); });
}
