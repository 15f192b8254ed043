#include "platform/desktopfocus.h"

#include "platform/activationproof.h"
#include "platform/windowstates.h"
#include "platform/x11activation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QInputEvent>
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
        m_clock.start();
        m_pressWait.setSingleShot(true);
        m_pressWait.setInterval(kPressWaitMs);
        connect(&m_pressWait, &QTimer::timeout, this, [this] { showWaiting(Return::Otherwise); });
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                personReturned();
            else
                m_pressWait.stop();
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && watched->isWindowType()) {
            notePress(static_cast<QWindow *>(watched), static_cast<QInputEvent *>(event)->timestamp());
            return false;
        }
        if (event->type() == QEvent::Expose && m_broughtBack.contains(watched)) {
            auto *window = static_cast<QWindow *>(watched);
            if (window->isExposed()) {
                m_broughtBack.removeAll(window);
                x11::EndAttention(window);
                // On the screen again, the window manager has shown it as
                // it was to show, without the focus: a later click on it
                // focuses it as any window.
                if (m_keptFromFocus.removeAll(window) > 0)
                    x11::AcceptFocus(window, true);
            }
            return false;
        }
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

    // How the person came back to the program.
    enum class Return {
        // By a click into a window of the program that is neither held back
        // nor owns a window held back (a private-message window, to answer
        // it): that window is what the person came for.
        ClickInto,
        // Any other way: through a held-back window, a window that owns one
        // (the main window owns every window the program opens, a board its
        // boxes), by the keyboard, the task bar or a second start. The
        // window held back is what the person comes back to.
        Otherwise,
    };

    // A window manager that focuses a window for a click hands the focus
    // over and passes the press on as one step, but the two reach the
    // program as two events, in either order: a press this long before the
    // return, or until this long after it, is the click the person came back
    // by. Only a return into a window that is neither held back nor an owner
    // of one waits, so a return by the keyboard into such a window gives the
    // held-back window the focus this much later.
    static constexpr int kPressWaitMs = 250;

    void notePress(QWindow *window, quint64 time)
    {
        m_pressedIn = window;
        m_pressedAt = m_clock.elapsed();
        m_pressTime = time;
        if (m_pressWait.isActive() && window == m_returnedTo)
            showWaiting(Return::ClickInto, window);
    }

    // Whether the person's return into window needs no waiting for a press:
    // the window is held back, or owns one that is, and takes the focus
    // either way.
    bool holdsOrOwnsWaiting(const QWindow *window) const
    {
        const auto ownsOrIs = [window](const QWindow *w) {
            for (; w; w = w->transientParent()) {
                if (w == window)
                    return true;
            }
            return false;
        };
        for (const Waiting &each : m_waiting) {
            if (each.widget && (ownsOrIs(each.widget->windowHandle()) || ownsOrIs(each.owner)))
                return true;
        }
        for (const QPointer<QWidget> &w : m_asking) {
            if (w && ownsOrIs(w->windowHandle()))
                return true;
        }
        return false;
    }

    // The program has the focus again: the windows held back meanwhile come
    // back, at once or once it is known whether the person came back by a
    // click into another window of the program.
    void personReturned()
    {
        m_pressWait.stop();
        if (m_waiting.isEmpty() && m_asking.isEmpty())
            return;
        QWindow *to = QGuiApplication::focusWindow();
        if (!to || holdsOrOwnsWaiting(to)) {
            showWaiting(Return::Otherwise);
        } else if (m_pressedIn == to && m_clock.elapsed() - m_pressedAt <= kPressWaitMs) {
            showWaiting(Return::ClickInto, to);
        } else {
            m_returnedTo = to;
            m_pressWait.start();
        }
    }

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
    // attention any longer. Unless the person came back by a click into
    // another of the program's windows, which keeps the focus, the one held
    // back last comes in front with the focus, as the window manager would
    // show a new window the person asked for; a box that keeps itself in
    // front then comes in front of it. clicked is the window clicked into.
    void showWaiting(Return how, QWindow *clicked = nullptr)
    {
        m_pressWait.stop();
        m_returnedTo = nullptr;
        const QList<Waiting> waiting = std::exchange(m_waiting, {});
        // A box held back with the window it belongs to (a board's End
        // Match box) waits for its answer: it keeps itself in front of the
        // program's own windows, the one clicked into too, and comes in
        // front with the focus whichever way the person came back.
        bool boxHeldBack = false;
        for (const Waiting &each : waiting) {
            for (const Waiting &other : waiting) {
                if (each.widget && each.widget->isVisible() && other.widget && each.owner &&
                    each.owner == other.widget->windowHandle())
                    boxHeldBack = true;
            }
        }
        // A window manager that focuses a window brought back from
        // minimised (openbox, xfwm4) would take the focus from the window
        // the person clicked into, and keys typed right after the click
        // would follow it. A window that takes no focus meanwhile leaves
        // the window manager nothing to decide: it comes back behind the
        // window clicked into, which keeps the focus.
        const bool keepClicked = how == Return::ClickInto && !boxHeldBack;
        QPointer<QWidget> last;
        bool restored = false;
        for (const Waiting &each : waiting) {
            QWidget *w = each.widget;
            if (!w || !w->isVisible())
                continue;
            if (QWindow *handle = w->windowHandle(); handle && each.owner) {
                handle->setFlags(each.flags);
                handle->setTransientParent(each.owner);
                x11::WriteOwner(handle);
            }
            if (w->windowState() & Qt::WindowMinimized) {
                QWindow *handle = w->windowHandle();
                m_keptFromFocus.removeIf([](const QPointer<QWindow> &gone) { return !gone; });
                if (keepClicked && handle && !m_keptFromFocus.contains(handle)) {
                    x11::AcceptFocus(handle, false);
                    m_keptFromFocus.append(handle);
                }
                w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
                restored = true;
                // A window manager that brings it back without the focus
                // may mark it as asking for attention itself (metacity,
                // refusing it the focus, as it shows it again): that ends
                // too once the window is on the screen again.
                m_broughtBack.removeIf([](const QPointer<QWindow> &gone) { return !gone; });
                if (handle)
                    m_broughtBack.append(handle);
            }
            last = w;
        }
        const QList<QPointer<QWidget>> asking = std::exchange(m_asking, {});
        for (const QPointer<QWidget> &w : asking) {
            if (w && w->isVisible())
                endAttention(w);
        }
        if (keepClicked) {
            // A window manager that raises a window it brings back from
            // minimised (xfwm4) puts it over the window clicked into: that
            // one goes back over it, asked after the windows brought back.
            if (restored && clicked && clicked->isVisible())
                clicked->raise();
            return;
        }
        if (!last || !last->isVisible() || last->isActiveWindow() || !ProgramHasFocus())
            return;
        // Mapped again without a time of a user's action, the window is not
        // focused by a window manager that prevents focus stealing
        // (metacity), which also refuses a request older than the person's
        // last action: the request carries the time of the click the person
        // came back by, or else the X server's time now, just after the
        // person's return.
        ActivationProof proof;
        if (m_pressedIn && m_clock.elapsed() - m_pressedAt <= kPressWaitMs)
            proof.x11Time = quint32(m_pressTime);
        x11::Activate(last, proof);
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
    // The last mouse press in one of the program's windows, and when.
    QElapsedTimer m_clock;
    QPointer<QWindow> m_pressedIn;
    qint64 m_pressedAt = 0;
    quint64 m_pressTime = 0;  // the press's own time (on X11 the X server's)
    // While the return is into another window of the program: that window,
    // and the wait for the press of a click into it.
    QPointer<QWindow> m_returnedTo;
    QTimer m_pressWait;
    // Windows brought back from minimised, until they are on the screen;
    // those brought back behind a window clicked into take no focus until
    // then.
    QList<QPointer<QWindow>> m_broughtBack;
    QList<QPointer<QWindow>> m_keptFromFocus;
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
