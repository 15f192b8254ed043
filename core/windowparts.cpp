// The parts windows build alike; see the header.
#include "core/windowparts.h"

#include "platform/colors.h"
#include "platform/fonts.h"
#include "platform/listbox.h"
#include "platform/timer.h"

#include <QFrame>
#include <QWidget>

#include <utility>

void PaintBlackGround(QWidget *w, bool whiteText)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::black);
    if (whiteText)
        pal.setColor(QPalette::WindowText, Qt::white);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void FixWindowFrame(QWidget *w, int widthTwips, int heightTwips)
{
    w->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    w->setFixedSize(platform::Twips(widthTwips), platform::Twips(heightTwips));
}

void SetupMatchWindow(QWidget *w, const QString &name, const QString &caption, int widthTwips, int heightTwips)
{
    w->setObjectName(name);
    w->setWindowTitle(caption);
    PaintBlackGround(w, true);
    FixWindowFrame(w, widthTwips, heightTwips);
}

platform::Timer *MakeNamedTimer(QObject *parent, const char *name, int intervalMs, std::function<void()> onTick)
{
    auto *timer = new platform::Timer(parent);
    timer->setObjectName(QLatin1String(name));
    timer->setInterval(intervalMs);
    timer->onTick = std::move(onTick);
    return timer;
}

platform::ListBox *MakeBlackListBox(QWidget *parent, const char *name, const QString &fontFamily)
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
    return list;
}

platform::ListBox *MakeBlackList(QWidget *parent, const char *name, const QString &fontFamily)
{
    platform::ListBox *list = MakeBlackListBox(parent, name, fontFamily);
    list->setFrameShape(QFrame::Box);
    return list;
}
