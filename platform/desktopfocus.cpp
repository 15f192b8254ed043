#include "platform/desktopfocus.h"

#include "platform/activationproof.h"
#include "platform/windowstates.h"
#include "platform/x11activation.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformwindow.h>

#include <utility>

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
// A window manager that focuses and raises every new window whatever its
// time still leaves a window mapped minimised where it is: on X11 such a
// window is mapped so, asks for attention, and shows normal again when the
// program has the focus back (the person's click on one of its windows or
// its task-bar button, a second start). The attribute holds for that one
// showing: a later one the person asks for activates as usual.
class QuietShow : public QObject {
public:
    QuietShow()
    {
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                showWaiting();
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        // The window is minimised once the widget has handled its Show (a
        // dialog that places itself then sets its state anew), just before
        // the window is mapped: the widget's window gets its own Show then.
        if (m_toMinimise && watched == m_toMinimise->windowHandle()) {
            QWidget *w = std::exchange(m_toMinimise, nullptr);
            if (!(w->windowState() & Qt::WindowMinimized))
                mapWaiting(w);
            return false;
        }
        // A Show of the window system's (a window it brought back from
        // minimised) is no new showing.
        if (event->spontaneous() || ownAccordDepth() == 0 || !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (!w->isWindow() || !IsManagedWindowType(w->windowFlags()) || ProgramHasFocus() ||
            w->testAttribute(Qt::WA_ShowWithoutActivating))
            return false;
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        // The X11 platform asks the window manager to activate a modal box
        // as it maps it, minimised or not: one is left as it is.
        if (x11::ToolkitConnection() && !w->isModal())
            m_toMinimise = w;
        QPointer<QWidget> shown(w);
        QTimer::singleShot(0, w, [this, shown] {
            // Shown by now: a window not mapped after all is not minimised
            // later.
            if (m_toMinimise == shown)
                m_toMinimise = nullptr;
            if (!shown)
                return;
            shown->setAttribute(Qt::WA_ShowWithoutActivating, false);
            if (shown->isVisible()) {
                QApplication::alert(shown);
                m_asking.append(shown);
            }
        });
        return false;
    }

private:
    struct Waiting {
        QPointer<QWidget> widget;
        QPointer<QWindow> owner;
        Qt::WindowFlags flags;
    };

    // Mapped minimised and, meanwhile, without its owner: a window manager
    // raises a new window's owner with it, over the program in use, even
    // when the new window is mapped minimised.
    void mapWaiting(QWidget *w)
    {
        Waiting waiting{w, nullptr, {}};
        if (QWindow *handle = w->windowHandle()) {
            waiting.owner = handle->transientParent();
            waiting.flags = handle->flags();
            handle->setTransientParent(nullptr);
            // The X11 platform names the whole program as the owner of a
            // dialog that has none.
            if (handle->type() == Qt::Dialog)
                handle->setFlags((handle->flags() & ~Qt::WindowType_Mask) | Qt::Window);
        }
        w->setWindowState(w->windowState() | Qt::WindowMinimized);
        m_waiting.append(waiting);
    }

    // The windows mapped minimised get their owner back and come back as
    // they were meant to show (one the person brought back by its task-bar
    // button already has). The person is back: no window held back asks for
    // attention any longer, and the one held back last comes in front with
    // the focus, as the window manager would show a new window the person
    // asked for; a box that keeps itself in front then comes in front of it.
    void showWaiting()
    {
        const QList<Waiting> waiting = std::exchange(m_waiting, {});
        QPointer<QWidget> last;
        for (const Waiting &each : waiting) {
            QWidget *w = each.widget;
            if (!w || !w->isVisible())
                continue;
            if (QWindow *handle = w->windowHandle(); handle && each.owner) {
                handle->setFlags(each.flags);
                handle->setTransientParent(each.owner);
                x11::WriteOwner(handle);
            }
            if (w->windowState() & Qt::WindowMinimized)
                w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
            last = w;
        }
        const QList<QPointer<QWidget>> asking = std::exchange(m_asking, {});
        for (const QPointer<QWidget> &w : asking) {
            if (w && w->isVisible())
                endAttention(w);
        }
        // Mapped again without a time of a user's action, the window is not
        // focused by a window manager that prevents focus stealing
        // (metacity), which also refuses a request older than the person's
        // last action: the request carries the X server's time now, just
        // after the person's return.
        if (last && last->isVisible() && !last->isActiveWindow() && ProgramHasFocus())
            x11::Activate(last, ActivationProof{});
    }

    // The window manager stops showing the window as asking for attention,
    // and the toolkit forgets that it asked, so that a later showing asks
    // again.
    static void endAttention(QWidget *w)
    {
        QWindow *handle = w->windowHandle();
        if (!handle)
            return;
        if (QPlatformWindow *platformWindow = handle->handle(); platformWindow && platformWindow->isAlertState())
            platformWindow->setAlertState(false);
        x11::EndAttention(handle);
    }

    QPointer<QWidget> m_toMinimise;
    QList<Waiting> m_waiting;
    QList<QPointer<QWidget>> m_asking;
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
