// A plug-in the tests load into the real program to press one of its buttons
// as a person would, where nothing else can reach it (the program runs
// offscreen in a process of its own). The toolkit loads it at start-up when
// the program is started with
//     QT_PLUGIN_PATH=<this plug-in's folder above "generic">
//     QT_QPA_GENERIC_PLUGINS=corvanthdriver:<window class>/<button caption>
// As soon as a visible window of that class shows that button visible and
// enabled, the button is clicked with the left mouse button, once, and
// "corvanthdriver: clicked" is written to the error output. With
// CORVANTH_DRIVER_LOADING_SOUNDS set, every sound of the program's "wavs"
// starts loading just before the click, through the toolkit's sound effects
// as the program's own sounds load: the click then falls while the media
// library's sound loader is busy. With CORVANTH_DRIVER_SHOW_TEXT set, the
// window's texts (its labels and list rows) are written to the error output
// before the click, one "corvanthdriver: text: " line each, after a line
// "corvanthdriver: icon: set" (or "none") for the window's icon. With
// CORVANTH_DRIVER_SHOW_ENV=<variable> the program's own value of that
// variable, as whatever it starts would inherit it, is written before the
// click: "corvanthdriver: env <variable>=<value>", or "... <variable> unset".
//
// With CORVANTH_DRIVER_LOGIN=<nickname> the button is a login: before the
// click the first row of the window's list is chosen (its rows are written
// out first as "corvanthdriver: servers <row>|<row>..."), and the nickname
// and a password typed into the boxes beside the labels "Nickname" and
// "Password". With CORVANTH_DRIVER_LEAVE=<shown class>:<window class> the
// driver then waits for a visible window of the first class, writes
// "corvanthdriver: shown <class>" and closes the top-level window of the
// second class as the window system would (its title bar's close).
//
// With CORVANTH_DRIVER_WAIT=<file> the driver looks for the button only once
// that file exists, so a test decides when the click falls.
//
// With CORVANTH_DRIVER_THEN=<window class>/<control name>,... the driver
// clicks each of those controls in turn after the button: a visible,
// enabled control of that object name (a button or a label that acts on its
// click) inside a visible window of that class (a top-level window or one
// inside the main window), writing "corvanthdriver: clicked <control name>".
// A control given as <window class>/button:<text> is the button that says
// that text (a box's OK, Yes, Cancel). A control given as
// <window class>/<control name>@<file> is clicked only
// once that file exists. A control given as QMenu/<item text> is that item of
// a menu that is up (a pop-up menu), clicked where it stands in the menu.
// A step <window class>/<list name>=<text> chooses instead the first row
// that starts with text in that list (waiting until it has one), as a
// person's click on the row would leave it; a step
// <window class>/menu:<item> triggers the enabled menu item of that text
// that a window of that class holds, shown or not (the menus of a hidden
// window that holds them), and writes "corvanthdriver: chose <item>".
//
// With CORVANTH_DRIVER_PLACES=<window class>/<control name>,... the driver
// writes where each of those controls is on the screen, the middle of it, as
// "corvanthdriver: place <window class>/<control name> <x> <y>", whenever a
// visible one shows in its window while that window is active, and again
// whenever it shows somewhere else: a test clicks it there through the X
// server, as a person's click comes.
//
// With CORVANTH_DRIVER_ASK_STATES=<asker>:<state>,... (asker "titlebar" or
// "compositor", state "maximized" or "fullscreen") the window is first asked
// for each state in turn: as the toolkit's own title bar asks (the window's
// state set directly), or as a compositor's shortcut gives it (a request
// sent past the toolkit, which learns of the state only from the
// compositor's answer; Wayland only). After each, text is typed into the
// window's Nickname box (or its first input box) until the window has drawn
// several frames since, so the compositor's answer has come and been drawn
// against; then "corvanthdriver: after <asker>:<state> <width>x<height>
// <states>" is written, the window's size and state as the program sees
// them, and the next is asked. Before the asks on a window,
// "corvanthdriver: asking <window> <width>x<height>" names it and gives its
// size.
//
// With CORVANTH_DRIVER_OPEN=<window>,... as well, after the asks on the
// button's window the driver opens each of these windows in turn, asks it
// the same states the same way, and closes it, before the click: "inputbox",
// a one-line input box as the program's boxes are (the toolkit's input
// dialog, fixed in height by its layout, in a modal loop of its own),
// "fixedwidth", a window of a fixed width whose height may change, and
// "maximized", a window that can be resized, shown maximised: it is not
// asked those states but minimised as the toolkit's title bar does (its
// state set to minimised alone) after "corvanthdriver: minimising
// <width>x<height>"; once the compositor has answered (a round trip),
// "corvanthdriver: after titlebar:minimized <width>x<height>
// <states>" gives its size and whether it is still maximised, then it closes.
#include <QAction>
#include <QApplication>
#include <QAbstractButton>
#include <QGenericPlugin>
#include <QByteArray>
#include <QInputDialog>
#include <QVBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <QAction>
#include <QHash>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <cstdio>
#include <dlfcn.h>
#include <functional>
#include <memory>
#include <optional>

namespace {

// Counts the paints of a widget.
class FrameCount : public QObject {
public:
    using QObject::QObject;
    int painted = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++painted;
        return false;
    }
};

class Driver : public QObject {
public:
    Driver(const QString &window, const QString &caption) : m_window(window), m_caption(caption)
    {
        // The application is still being made: the first look waits for its
        // event loop.
        QMetaObject::invokeMethod(this, [this] { start(); }, Qt::QueuedConnection);
    }

private:
    void start()
    {
        connect(&m_look, &QTimer::timeout, this, [this] { look(); });
        m_look.start(20);
        const QStringList places =
            qEnvironmentVariable("CORVANTH_DRIVER_PLACES").split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (!places.isEmpty()) {
            auto *watch = new QTimer(this);
            connect(watch, &QTimer::timeout, this, [this, places] { tellPlaces(places); });
            watch->start(20);
        }
    }

    void tellPlaces(const QStringList &places)
    {
        for (const QString &target : places) {
            QWidget *control = findControl(target);
            if (!control || !control->window()->isActiveWindow())
                continue;
            const QPoint at = control->mapToGlobal(control->rect().center());
            Place &told = m_told[target];
            if (told.control == control && told.at == at)
                continue;
            told = {control, at};
            std::fprintf(stderr, "corvanthdriver: place %s %d %d\n", qPrintable(target), at.x(), at.y());
            std::fflush(stderr);
        }
    }

    static QWidget *visibleWindow(const QString &className, bool topLevelOnly)
    {
        const QWidgetList widgets = topLevelOnly ? QApplication::topLevelWidgets() : QApplication::allWidgets();
        for (QWidget *w : widgets) {
            if (w->isVisible() && QString::fromLatin1(w->metaObject()->className()) == className)
                return w;
        }
        return nullptr;
    }

    // The input box a person would type into for a label: on the label's
    // line, right of it, the nearest.
    static QLineEdit *boxBeside(QWidget *window, const QString &caption)
    {
        for (QLabel *label : window->findChildren<QLabel *>()) {
            if (label->text() != caption || !label->isVisible())
                continue;
            const QRect at = label->geometry();
            QLineEdit *best = nullptr;
            for (QLineEdit *box : window->findChildren<QLineEdit *>()) {
                const QRect g = box->geometry();
                if (!box->isVisible() || box->parentWidget() != label->parentWidget() || g.left() < at.left() ||
                    g.bottom() < at.top() || g.top() > at.bottom())
                    continue;
                if (!best || g.left() < best->geometry().left())
                    best = box;
            }
            return best;
        }
        return nullptr;
    }

    // Before a login's click: the first server chosen, nickname and password
    // typed. False while the list is still empty.
    bool fillLogin(QAbstractButton *button)
    {
        QWidget *window = button->window();
        QListWidget *list = nullptr;
        for (QListWidget *l : window->findChildren<QListWidget *>()) {
            if (l->isVisible() && l->count() > 0)
                list = l;
        }
        if (!list)
            return false;
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        std::fprintf(stderr, "corvanthdriver: servers %s\n", qPrintable(rows.join(QLatin1Char('|'))));
        list->setCurrentRow(0);
        QLineEdit *nickname = boxBeside(window, QStringLiteral("Nickname"));
        QLineEdit *password = boxBeside(window, QStringLiteral("Password"));
        if (!nickname || !password) {
            std::fprintf(stderr, "corvanthdriver: no nickname or password box\n");
            return true;
        }
        nickname->setText(qEnvironmentVariable("CORVANTH_DRIVER_LOGIN"));
        password->setText(QStringLiteral("practice1"));
        return true;
    }

    void watchForLeaving()
    {
        const QStringList leave = qEnvironmentVariable("CORVANTH_DRIVER_LEAVE").split(QLatin1Char(':'));
        if (leave.size() != 2)
            return;
        auto *watch = new QTimer(this);
        connect(watch, &QTimer::timeout, this, [watch, leave] {
            if (!visibleWindow(leave.at(0), false))
                return;
            QWidget *main = visibleWindow(leave.at(1), true);
            if (!main)
                return;
            watch->stop();
            std::fprintf(stderr, "corvanthdriver: shown %s\n", qPrintable(leave.at(0)));
            std::fflush(stderr);
            main->close();
        });
        watch->start(50);
    }

    static void showTexts(QWidget *window)
    {
        const auto say = [](const QString &text) {
            std::fprintf(stderr, "corvanthdriver: text: %s\n", qUtf8Printable(QString(text).replace(u'\n', u' ')));
        };
        // The icon the window manager is given for the window's title bar.
        std::fprintf(stderr, "corvanthdriver: icon: %s\n", window->windowIcon().isNull() ? "none" : "set");
        for (QLabel *label : window->findChildren<QLabel *>()) {
            if (!label->text().isEmpty())
                say(label->text());
        }
        for (QListWidget *list : window->findChildren<QListWidget *>()) {
            for (int i = 0; i < list->count(); ++i)
                say(list->item(i)->text());
        }
    }

    // Sends an xdg_toplevel request for the state past the toolkit. The
    // Wayland client library is already loaded by the toolkit's Wayland
    // plug-in; the requests' numbers are their places in xdg-shell's
    // xdg_toplevel (set_maximized 9, set_fullscreen 11).
    static bool askCompositor(QWindow *window, const QString &state)
    {
        QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
        void *toplevel = native ? native->nativeResourceForWindow("xdg_toplevel", window) : nullptr;
        void *library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
        using Marshal = void (*)(void *, quint32, ...);
        auto marshal = library ? reinterpret_cast<Marshal>(dlsym(library, "wl_proxy_marshal")) : nullptr;
        if (!toplevel || !marshal)
            return false;
        if (state == QLatin1String("fullscreen"))
            marshal(toplevel, 11, nullptr);
        else
            marshal(toplevel, 9);
        return true;
    }

    // Runs once the window is on the screen (the compositor knows it).
    void whenExposed(QWidget *window, std::function<void()> then)
    {
        auto *poll = new QTimer(this);
        QPointer<QWidget> target(window);
        connect(poll, &QTimer::timeout, this, [poll, target, then] {
            if (target && !(target->windowHandle() && target->windowHandle()->isExposed()))
                return;
            poll->deleteLater();
            then();
        });
        poll->start(10);
    }

    // Runs once the window is on the screen, maximised by the compositor.
    void whenMaximised(QWidget *window, std::function<void()> then)
    {
        auto *poll = new QTimer(this);
        QPointer<QWidget> target(window);
        connect(poll, &QTimer::timeout, this, [poll, target, then] {
            if (target && !(target->windowHandle() && target->windowHandle()->isExposed() && target->isMaximized()))
                return;
            poll->deleteLater();
            then();
        });
        poll->start(10);
    }

    // Waits until the compositor has answered every request sent so far
    // (a round trip: its answers come before the reply to a sync) and the
    // toolkit has applied the answers.
    static void settle()
    {
        QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
        void *display = native ? native->nativeResourceForIntegration("wl_display") : nullptr;
        void *library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
        using Roundtrip = int (*)(void *);
        auto roundtrip = library ? reinterpret_cast<Roundtrip>(dlsym(library, "wl_display_roundtrip")) : nullptr;
        for (int i = 0; i < 3; ++i) {
            if (display && roundtrip)
                roundtrip(display);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        }
    }

    // Opens the first of the windows, asks it the states, closes it and goes
    // on with the rest.
    void openAndAsk(QStringList windows, std::function<void()> then)
    {
        if (windows.isEmpty()) {
            then();
            return;
        }
        const QString kind = windows.takeFirst();
        const auto next = [this, windows, then] { openAndAsk(windows, then); };
        if (kind == QLatin1String("inputbox")) {
            QInputDialog box;
            box.setWindowTitle(QStringLiteral("Away"));
            box.setInputMode(QInputDialog::TextInput);
            box.setLabelText(QStringLiteral("Reason for being away:"));
            whenExposed(&box, [this, &box, kind] { askStates(&box, kind, [&box] { box.accept(); }); });
            box.exec();
            QTimer::singleShot(0, this, next);
        } else if (kind == QLatin1String("fixedwidth")) {
            auto *window = new QWidget;
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->setWindowTitle(QStringLiteral("Fixed width"));
            auto *layout = new QVBoxLayout(window);
            layout->addWidget(new QLineEdit(window));
            layout->addStretch();
            window->setFixedWidth(320);
            window->resize(320, 240);
            window->show();
            QPointer<QWidget> target(window);
            whenExposed(window, [this, target, kind, next] {
                askStates(target, kind, [target, next] {
                    if (target)
                        target->close();
                    next();
                });
            });
        } else if (kind == QLatin1String("maximized")) {
            auto *window = new QWidget;
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->setWindowTitle(QStringLiteral("Maximised"));
            window->resize(400, 300);
            window->showMaximized();
            QPointer<QWidget> target(window);
            whenMaximised(window, [target, next] {
                if (!target) {
                    next();
                    return;
                }
                std::fprintf(stderr, "corvanthdriver: minimising %dx%d\n", target->width(), target->height());
                QWindow *handle = target->windowHandle();
                handle->setWindowStates(Qt::WindowMinimized);
                settle();
                std::fprintf(stderr, "corvanthdriver: after titlebar:minimized %dx%d %s\n", target->width(),
                             target->height(), handle->windowStates() & Qt::WindowMaximized ? "maximized" : "normal");
                std::fflush(stderr);
                target->close();
                next();
            });
        } else {
            std::fprintf(stderr, "corvanthdriver: no window \"%s\" to open\n", qPrintable(kind));
            next();
        }
    }

    void askStates(QWidget *window, const QString &name, std::function<void()> then)
    {
        if (!window) {
            std::fprintf(stderr, "corvanthdriver: the window went away\n");
            then();
            return;
        }
        std::fprintf(stderr, "corvanthdriver: asking %s %dx%d\n", qPrintable(name), window->width(), window->height());
        QStringList asks = qEnvironmentVariable("CORVANTH_DRIVER_ASK_STATES").split(QLatin1Char(','), Qt::SkipEmptyParts);
        QLineEdit *box = boxBeside(window, QStringLiteral("Nickname"));
        if (!box)
            box = window->findChild<QLineEdit *>();
        if (!box) {
            std::fprintf(stderr, "corvanthdriver: no input box to type into\n");
            then();
            return;
        }
        auto *frames = new FrameCount(box);
        box->installEventFilter(frames);
        auto *step = new QTimer(this);
        QPointer<QWidget> target(window);
        struct Progress {
            int ask = -1;
            int frames = 0;
            int seen = 0;
            QElapsedTimer since;
        };
        auto progress = std::make_shared<Progress>();
        connect(step, &QTimer::timeout, this, [=] {
            Progress &p = *progress;
            if (!target || !box) {
                step->deleteLater();
                std::fprintf(stderr, "corvanthdriver: the window went away\n");
                return;
            }
            if (p.ask >= 0) {
                // Typed again after each frame drawn; the compositor sends a
                // frame's end only after it has taken the requests before it.
                if (frames->painted > p.seen) {
                    p.seen = frames->painted;
                    ++p.frames;
                    box->setText(box->text() + QLatin1Char('x'));
                }
                if (p.frames < 8 && p.since.elapsed() < 20000)
                    return;
                const QWindow *handle = target->windowHandle();
                std::fprintf(stderr, "corvanthdriver: after %s %dx%d %s%s%s\n", qPrintable(asks.at(p.ask)),
                             target->width(), target->height(),
                             target->isMaximized() ? "maximized" : target->isFullScreen() ? "fullscreen" : "normal",
                             handle && (handle->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen))
                                 ? " (window maximized or full screen)" : "",
                             p.frames < 8 ? " (no frames drawn)" : "");
                std::fflush(stderr);
            }
            if (++p.ask >= asks.size()) {
                step->deleteLater();
                then();
                return;
            }
            const QStringList ask = asks.at(p.ask).split(QLatin1Char(':'));
            const QString state = ask.value(1);
            QWindow *handle = target->windowHandle();
            if (ask.value(0) == QLatin1String("compositor")) {
                if (!askCompositor(handle, state))
                    std::fprintf(stderr, "corvanthdriver: no compositor to ask\n");
            } else {
                handle->setWindowStates(handle->windowStates() ^ (state == QLatin1String("fullscreen")
                                                                      ? Qt::WindowFullScreen
                                                                      : Qt::WindowMaximized));
            }
            p.frames = 0;
            p.seen = frames->painted;
            p.since.start();
            box->setText(box->text() + QLatin1Char('x'));
        });
        step->start(10);
    }

    QAbstractButton *findButton() const
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || QString::fromLatin1(top->metaObject()->className()) != m_window)
                continue;
            for (QAbstractButton *button : top->findChildren<QAbstractButton *>()) {
                if (button->text() == m_caption && button->isVisible() && button->isEnabled())
                    return button;
            }
        }
        return nullptr;
    }

    void look()
    {
        const QString wait = qEnvironmentVariable("CORVANTH_DRIVER_WAIT");
        if (!wait.isEmpty() && !QFileInfo::exists(wait))
            return;
        QAbstractButton *button = findButton();
        if (!button)
            return;
        if (qEnvironmentVariableIsSet("CORVANTH_DRIVER_LOGIN") && !fillLogin(button))
            return;
        m_look.stop();
        if (qEnvironmentVariableIsSet("CORVANTH_DRIVER_ASK_STATES")) {
            QPointer<QAbstractButton> target(button);
            const QStringList windows =
                qEnvironmentVariable("CORVANTH_DRIVER_OPEN").split(QLatin1Char(','), Qt::SkipEmptyParts);
            askStates(button->window(), m_window, [this, target, windows] {
                openAndAsk(windows, [this, target] {
                    if (target)
                        click(target);
                });
            });
            return;
        }
        click(button);
    }

    static QWidget *findControl(const QString &target)
    {
        const qsizetype slash = target.indexOf(QLatin1Char('/'));
        const QString className = target.left(slash);
        const QString name = target.mid(slash + 1);
        const bool byText = name.startsWith(QLatin1String("button:"));
        for (QWidget *w : QApplication::allWidgets()) {
            if (!w->isVisible() || QString::fromLatin1(w->metaObject()->className()) != className)
                continue;
            if (byText) {
                // A button known by what it says (a box's buttons have no
                // names), without its shortcut's mark.
                for (QAbstractButton *button : w->findChildren<QAbstractButton *>()) {
                    if (button->isVisible() && button->isEnabled() &&
                        QString(button->text()).remove(QLatin1Char('&')) == name.mid(7))
                        return button;
                }
                continue;
            }
            for (QWidget *control : w->findChildren<QWidget *>(name)) {
                if (control->isVisible() && control->isEnabled())
                    return control;
            }
        }
        return nullptr;
    }

    // The item of a menu that is up with that text, shown and enabled: the
    // menu and the place of the item in it.
    static QWidget *findMenuItem(const QString &text, QPoint *at)
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *menu = qobject_cast<QMenu *>(top);
            if (!menu || !menu->isVisible())
                continue;
            for (QAction *action : menu->actions()) {
                if (action->text() == text && action->isVisible() && action->isEnabled()) {
                    *at = menu->actionGeometry(action).center();
                    return menu;
                }
            }
        }
        return nullptr;
    }

    // A step of CORVANTH_DRIVER_THEN that is no click: a row chosen in a
    // list or a menu item triggered. Empty for a click; true once done.
    static std::optional<bool> chooseInstead(const QString &target)
    {
        const qsizetype slash = target.indexOf(QLatin1Char('/'));
        const QString className = target.left(slash);
        const QString name = target.mid(slash + 1);
        if (name.startsWith(QLatin1String("menu:"))) {
            const QString item = name.mid(5);
            for (QWidget *w : QApplication::allWidgets()) {
                if (QString::fromLatin1(w->metaObject()->className()) != className)
                    continue;
                for (QAction *action : w->findChildren<QAction *>()) {
                    if (action->text() == item && action->isEnabled()) {
                        std::fprintf(stderr, "corvanthdriver: chose %s\n", qPrintable(item));
                        std::fflush(stderr);
                        action->trigger();
                        return true;
                    }
                }
            }
            return false;
        }
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        if (equals < 0)
            return std::nullopt;
        const QString listName = name.left(equals);
        const QString row = name.mid(equals + 1);
        for (QWidget *w : QApplication::allWidgets()) {
            if (!w->isVisible() || QString::fromLatin1(w->metaObject()->className()) != className)
                continue;
            for (QListWidget *list : w->findChildren<QListWidget *>(listName)) {
                for (int i = 0; i < list->count(); ++i) {
                    if (list->item(i)->text().startsWith(row)) {
                        list->setCurrentRow(i);
                        return true;
                    }
                }
            }
        }
        return false;
    }

    // The controls of CORVANTH_DRIVER_THEN, clicked in turn as each shows.
    void clickThen()
    {
        auto targets = std::make_shared<QStringList>(
            qEnvironmentVariable("CORVANTH_DRIVER_THEN").split(QLatin1Char(','), Qt::SkipEmptyParts));
        if (targets->isEmpty())
            return;
        auto *look = new QTimer(this);
        connect(look, &QTimer::timeout, this, [look, targets] {
            const QStringList step = targets->constFirst().split(QLatin1Char('@'));
            if (step.size() > 1 && !QFileInfo::exists(step.at(1)))
                return;
            if (const std::optional<bool> done = chooseInstead(step.at(0))) {
                if (*done) {
                    targets->removeFirst();
                    if (targets->isEmpty())
                        look->deleteLater();
                }
                return;
            }
            const QString name = step.at(0);
            QPoint at;
            const bool menuItem = name.startsWith(QLatin1String("QMenu/"));
            QWidget *control = menuItem ? findMenuItem(name.mid(6), &at) : findControl(name);
            if (!control)
                return;
            targets->removeFirst();
            std::fprintf(stderr, "corvanthdriver: clicked %s\n", qPrintable(name.mid(name.indexOf(QLatin1Char('/')) + 1)));
            std::fflush(stderr);
            if (targets->isEmpty())
                look->deleteLater();
            if (menuItem)
                press(control, at);
            else
                press(control);
        });
        look->start(50);
    }

    // A left click in the middle of the control.
    static void press(QWidget *control) { press(control, QRectF(control->rect()).center()); }

    // A left click at that place of the control.
    static void press(QWidget *control, const QPointF &at)
    {
        const QPointF global = control->mapToGlobal(at);
        QPointer<QWidget> target(control);
        QMouseEvent down(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(control, &down);
        // The press may already have ended the program or removed the control.
        if (!target)
            return;
        QMouseEvent up(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &up);
    }

    void click(QAbstractButton *button)
    {
        if (qEnvironmentVariableIsSet("CORVANTH_DRIVER_LOADING_SOUNDS")) {
            const QDir wavs(QCoreApplication::applicationDirPath() + QStringLiteral("/wavs"));
            for (const QString &name : wavs.entryList({QStringLiteral("*.wav"), QStringLiteral("*.WAV")})) {
                auto *effect = new QSoundEffect(qApp);
                effect->setSource(QUrl::fromLocalFile(wavs.filePath(name)));
            }
        }
        if (qEnvironmentVariableIsSet("CORVANTH_DRIVER_SHOW_TEXT"))
            showTexts(button->window());
        if (const QByteArray variable = qgetenv("CORVANTH_DRIVER_SHOW_ENV"); !variable.isEmpty()) {
            if (qEnvironmentVariableIsSet(variable.constData()))
                std::fprintf(stderr, "corvanthdriver: env %s=%s\n", variable.constData(),
                             qgetenv(variable.constData()).constData());
            else
                std::fprintf(stderr, "corvanthdriver: env %s unset\n", variable.constData());
        }
        std::fprintf(stderr, "corvanthdriver: clicked\n");
        std::fflush(stderr);
        watchForLeaving();
        clickThen();
        press(button);
    }

    struct Place {
        QPointer<QWidget> control;
        QPoint at;
    };

    QString m_window;
    QString m_caption;
    QTimer m_look;
    QHash<QString, Place> m_told;
};

}  // namespace

class DriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "driver.json")
public:
    QObject *create(const QString &key, const QString &target) override
    {
        if (key.compare(QLatin1String("corvanthdriver"), Qt::CaseInsensitive) != 0)
            return nullptr;
        const qsizetype slash = target.indexOf(QLatin1Char('/'));
        if (slash <= 0)
            return nullptr;
        return new Driver(target.left(slash), target.mid(slash + 1));
    }
};

#include "driver.moc"
