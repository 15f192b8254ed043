// The parts the match windows share; see the header.
#include "cardmatch/boardparts.h"

#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/lang.h"
#include "core/session.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/timer.h"
#include "platform/webpane.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>

SponsorStrip MakeSponsorStrip(QWidget *board, int left, int top, int width, int height)
{
    SponsorStrip strip;
    strip.Frame1 = new QFrame(board);
    strip.Frame1->setObjectName(QStringLiteral("Frame1"));
    strip.Frame1->setFrameShape(QFrame::NoFrame);
    platform::PlaceTwips(strip.Frame1, left, top, width, height);
    strip.WebBrowser1 = new platform::WebPane(strip.Frame1);
    strip.WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    strip.WebBrowser1->setToolTip(QStringLiteral("Win Tokens for 10 Clicks"));
    strip.WebBrowser1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip.WebBrowser1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No frame line across the strip: the pane's dark ground runs to its edges.
    strip.WebBrowser1->setFrameShape(QFrame::NoFrame);
    platform::PlaceTwips(strip.WebBrowser1, -15, -345, 7695, 1575);
    return strip;
}

QString IdleChatLine()
{
    return QStringLiteral("CHAT /me timed out.  3 minute game idle limit has been reached.");
}

void StartTurnCountdown(int &seconds, int from, platform::Timer *timer)
{
    seconds = from;
    timer->setInterval(1000);
    timer->setEnabled(true);
}

void StopTurnCountdown(platform::Timer *timer, QLabel *timeleft)
{
    timer->setEnabled(false);
    timer->setInterval(0);
    timeleft->clear();
}

void TurnCountdownTick(int reportCode, int &seconds, platform::Timer *timer, QLabel *timeleft)
{
    Trap(reportCode, [&] {
        // Counted as the program's 16-bit whole numbers.
        seconds = static_cast<qint16>(seconds - 1);
        timer->setInterval(1000);
        timer->setEnabled(seconds != 0);
        if (seconds >= 1 && seconds <= kLongestTurnSeconds) {
            timeleft->setText(QString::number(seconds));
            platform::DoEvents();
            return;
        }
        // Nothing of the window is touched once the lines go out: a line
        // handled while they are sent may unload it.
        timeleft->setText(GetLangText(QStringLiteral("timeup")));
        timer->setEnabled(false);
        timer->setInterval(0);
        const QPointer<QWidget> board(timeleft->window());
        SendLine(IdleChatLine());
        SendLine(QuitLine(false));
        // The box belongs to the board while it stands, whichever window is
        // active (none, when the player is in another program meanwhile).
        platform::MsgBox(GetLangText(QStringLiteral("gameforfeit")), platform::vbOKOnly, QString(),
                         Forms::isGone(board) ? nullptr : board.data());
    });
}
