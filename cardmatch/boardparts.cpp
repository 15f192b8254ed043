// The parts the match windows share; see the header.
#include "cardmatch/boardparts.h"

#include "core/errorreport.h"
#include "core/frmcon.h"
#include "core/lang.h"
#include "core/session.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/fonts.h"
#include "platform/listbox.h"
#include "platform/timer.h"
#include "platform/webpane.h"

#include <QFrame>
#include <QLabel>
#include <QWidget>

#include <utility>

void SetupMatchWindow(QWidget *w, const QString &name, const QString &caption, int widthTwips, int heightTwips)
{
    w->setObjectName(name);
    w->setWindowTitle(caption);
    w->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
    w->setFixedSize(platform::Twips(widthTwips), platform::Twips(heightTwips));
}

platform::Timer *MakeNamedTimer(QObject *parent, const char *name, int intervalMs, std::function<void()> onTick)
{
    auto *timer = new platform::Timer(parent);
    timer->setObjectName(QLatin1String(name));
    timer->setInterval(intervalMs);
    timer->onTick = std::move(onTick);
    return timer;
}

platform::ListBox *MakeBlackList(QWidget *parent, const char *name, const QString &fontFamily)
{
    auto *list = new platform::ListBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setFont(platform::MakeFont(fontFamily, 6.75));
    QPalette pal = list->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, Qt::black);
        pal.setColor(group, QPalette::Text, Qt::white);
    }
    list->setPalette(pal);
    list->setFrameShape(QFrame::Box);
    return list;
}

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
        SendLine(IdleChatLine());
        SendLine(QuitLine(false));
        platform::MsgBox(GetLangText(QStringLiteral("gameforfeit")), platform::vbOKOnly);
    });
}
