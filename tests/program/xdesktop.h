#pragma once
// A desktop of a test's own: a virtual X screen (Xvfb, on a display number
// the server picks free) with a real window manager on it, and what a test
// reads there and does there as another program on that desktop would.
#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

struct xcb_connection_t;

namespace testsupport {

class XDesktop {
public:
    using Window = quint32;

    XDesktop();
    ~XDesktop();

    // What is missing to run windowManager here ("" when nothing is).
    static QString missing(const QString &windowManager);
    // Starts the screen, of the given size, and the window manager (its
    // compositor too, where it has one and compositing is asked for), and
    // waits until the window manager has taken the screen. False with error()
    // set when either fails.
    bool start(const QString &windowManager, const QSize &screen = QSize(1280, 1024), bool compositing = false);
    QString error() const { return m_error; }
    // The display name for DISPLAY (":7").
    QString display() const { return m_display; }

    // The managed window of process pid titled title, 0 while there is none.
    Window findWindow(qint64 pid, const QString &title);
    // The window of process pid titled title among the root window's own
    // children, whether the window manager took it on yet or not (one that
    // a held window manager has still to take on), 0 while there is none.
    Window findUnmanagedWindow(qint64 pid, const QString &title);
    // The root window's _NET_ACTIVE_WINDOW.
    Window activeWindow();
    // The managed windows from bottom to top (_NET_CLIENT_LIST_STACKING).
    QList<Window> stacking();
    // The window's _NET_WM_STATE, as names ("_NET_WM_STATE_HIDDEN").
    QStringList state(Window window);
    // A text property of the window (such as _NET_STARTUP_ID), "" when unset.
    QByteArray textProperty(Window window, const char *name);
    // Where the window is on the screen with the frame the window manager
    // draws around it (the borders it names in _NET_FRAME_EXTENTS).
    QRect drawnFrame(Window window);
    // The whole frame window the window manager put the window in, with the
    // resize borders it does not draw (metacity's); null when it has none.
    QRect frameWindow(Window window);
    // What the window manager shows of the window now, for failure messages.
    QString describe(Window window);

    // Minimises the window as a window manager's button or a task bar does:
    // WM_CHANGE_STATE to IconicState, sent to the root window by another client.
    void minimise(Window window);
    // Opens a window of another program over the whole screen (or over
    // area) and hands it the focus as a person's click on it would: its time
    // of the last user action is the server's time now. Returns the window.
    Window cover(const QRect &area = QRect());
    // A person's key press in the window of another program: its toolkit
    // sets the window's time of the last user action, which the window
    // manager reads and the program's own copy never sees.
    void typeIn(Window window);
    // A person's click on the window's task-bar button: a pager's request
    // for the focus with the server's time now.
    void activate(Window window);
    // The window that has the X input focus, where keys go (the window
    // itself, not a frame the window manager put it in, for a window
    // focused by the window manager).
    Window inputFocus();
    // Closes the window cover() opened.
    void uncover(Window window);
    // A person's click with the left button at a point of the screen: the
    // pointer moves there, and the X server makes the press and the release
    // as from the mouse (the XTEST extension), with its own time, to
    // whichever window is there, through the window manager's grabs. False
    // when the server has no XTEST.
    bool click(const QPoint &at);
    // The same click as the window manager lets it through to the window
    // (a window manager that takes a window's clicks first passes each on):
    // the X server hands the press and the release, with its time now, to
    // the program that made window at once, whatever the window manager is
    // doing. For a window manager that is held: a click that passes its
    // grabs would wait for it.
    void clickLetThrough(Window window, const QPoint &at);
    // A person's Alt+Tab, the keys pressed and released through the X
    // server as from the keyboard (XTEST): the window manager's switcher
    // goes to the next window and focuses it as the Alt is let go. False
    // when the server has no XTEST or no keys for them.
    bool switchWindows();
    // A person's typing, as from the keyboard (XTEST): the key of each
    // character (lower-case letters and digits, as typed without Shift)
    // pressed and let go, then Return, with no pause between them. The keys
    // go where the window manager put the focus for what came before (a
    // click), as a person's keys after a click reach the window the click
    // focused: typing starts once the window manager has read it. False
    // when the server has no XTEST or no key for one of the characters.
    bool typeLine(const QString &text);
    // The startup notification messages ("remove: ID=...") sent to the root
    // window since the desktop started.
    QStringList startupMessages();
    // Whether the window is there and mapped on the server.
    bool mapped(Window window);
    // How many windows of 1 by 1 pixel at -1,-1 were made on the screen
    // since the desktop started: each is a client asking the server's time
    // on a short connection of its own.
    int timeAskingWindows();
    // Stops the window manager, as a busy one would be, until resumed: what
    // clients ask of it meanwhile waits, and reaches it all at once.
    void holdWindowManager();
    void resumeWindowManager();

private:
    void signalWindowManager(int signal);
    quint32 serverTime();
    // A pager's request that the window manager focus the window.
    void askForFocus(Window window, quint32 time);
    quint32 atom(const char *name);
    void readEvents();
    // One event made as from the mouse or the keyboard (XTEST's FakeInput):
    // its type and its button or key code. False when the server has no
    // XTEST.
    bool fakeInput(uint8_t type, uint8_t detail);
    // Returns once the window manager has read what the X server had for it
    // before (at most a few seconds, for one that does not answer).
    void syncWithWindowManager();
    // The key code that gives keysym unshifted, 0 when none does.
    uint8_t keyCode(quint32 keysym);

    QString m_error;
    QString m_display;
    QSize m_screen;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_windowManager;
    bool m_sessionBus = false;  // the window manager runs under dbus-run-session
    std::unique_ptr<QTemporaryDir> m_home;
    xcb_connection_t *m_connection = nullptr;
    Window m_root = 0;
    Window m_clock = 0;  // a window of this client for asking the server's time
    quint32 m_lastTime = 0;
    QByteArray m_startupBuffer;
    QStringList m_startupMessages;
    int m_timeAskingWindows = 0;
};

}  // namespace testsupport
