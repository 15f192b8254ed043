#include "platform/desktopfocus.h"

#include "platform/windowstates.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace platform {

namespace {

int &ownAccordDepth()
{
    static int depth = 0;
    return depth;
}

// A window the program maps of its own accord while another program has the
// focus carries no time of a user's action (on X11 _NET_WM_USER_TIME 0), so
// the window manager neither focuses nor raises it over the program in use.
// The attribute holds for that one showing: a later one the person asks for
// activates as usual.
class QuietShow : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || ownAccordDepth() == 0 || !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (!w->isWindow() || !IsManagedWindowType(w->windowFlags()) || ProgramHasFocus() ||
            w->testAttribute(Qt::WA_ShowWithoutActivating))
            return false;
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        QPointer<QWidget> shown(w);
        QTimer::singleShot(0, w, [shown] {
            if (!shown)
                return;
            shown->setAttribute(Qt::WA_ShowWithoutActivating, false);
            if (shown->isVisible())
                QApplication::alert(shown);
        });
        return false;
    }
};

}  // namespace

bool ProgramHasFocus()
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void RaiseAndActivate(QWidget *w)
{
    QWidget *top = w->window();
    if (!ProgramHasFocus()) {
        QApplication::alert(top);
        return;
    }
    w->raise();
    top->activateWindow();
}

OwnAccord::OwnAccord()
{
    // Installed once, at the first deed of the program's own, for the
    // program's life.
    static QPointer<QuietShow> filter;
    if (!filter && QCoreApplication::instance()) {
        filter = new QuietShow;
        filter->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
    ++ownAccordDepth();
}

OwnAccord::~OwnAccord()
{
    --ownAccordDepth();
}

}  // namespace platform
