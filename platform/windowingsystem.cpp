#include "platform/windowingsystem.h"

#include <QList>
#include <QStringList>
#include <QtGlobal>

#include <wayland-client-core.h>
#include <xcb/xcb.h>

namespace platform {

namespace {

QString Named(const char *variable, const QByteArray &value)
{
    if (value.isEmpty())
        return QStringLiteral("%1 (unset)").arg(QLatin1String(variable));
    return QStringLiteral("%1=\"%2\"").arg(QLatin1String(variable), QString::fromLocal8Bit(value));
}

}  // namespace

WindowingSystemChoice ChooseWindowingSystem(const DesktopReach &reach, const QByteArray &platformOption,
                                            const QByteArray &displayOption)
{
    const auto &env = reach.env;
    // The toolkit's X connection takes -display over DISPLAY.
    const QByteArray display = displayOption.isEmpty() ? env("DISPLAY") : displayOption;
    const QString xTried = QStringLiteral("no X server at %1")
                               .arg(displayOption.isEmpty() ? Named("DISPLAY", display) : Named("-display", display));
    const auto xAnswers = [&] { return !display.isEmpty() && reach.xServerAnswers(display); };
    // As the Wayland client library connects: a socket handed over in
    // WAYLAND_SOCKET (which a probe would use up), else WAYLAND_DISPLAY, by
    // default "wayland-0".
    const QByteArray waylandDisplay = env("WAYLAND_DISPLAY");
    const QString waylandTried =
        QStringLiteral("no Wayland compositor at %1").arg(Named("WAYLAND_DISPLAY", waylandDisplay));
    const auto waylandAnswers = [&] {
        return !env("WAYLAND_SOCKET").isEmpty() ||
               reach.compositorAnswers(waylandDisplay.isEmpty() ? QByteArray("wayland-0") : waylandDisplay);
    };
    const auto noDesktop = [](const QStringList &tried) {
        return QStringLiteral("Corvanth needs a graphical desktop: %1").arg(tried.join(QLatin1String(" and ")));
    };

    const QByteArray asked = platformOption.isEmpty() ? env("QT_QPA_PLATFORM") : platformOption;
    if (!asked.isEmpty()) {
        // The user's own choice, as the toolkit reads it: platforms tried in
        // turn ("wayland;xcb"), each with its own arguments after a colon.
        QStringList tried;
        for (const QByteArray &entry : asked.split(';')) {
            const QByteArray name = entry.split(':').constFirst().trimmed();
            if (name == "xcb") {
                if (xAnswers())
                    return {};
                tried << xTried;
            } else if (name.startsWith("wayland")) {
                if (waylandAnswers())
                    return {};
                tried << waylandTried;
            } else {
                // offscreen, minimal, vnc, a framebuffer: no desktop to reach.
                return {};
            }
        }
        return {{},
                QStringLiteral("%1, as %2 asks.")
                    .arg(noDesktop(tried), platformOption.isEmpty() ? Named("QT_QPA_PLATFORM", asked)
                                                                    : Named("-platform", asked))};
    }
    const bool waylandSession =
        !waylandDisplay.isEmpty() || env("XDG_SESSION_TYPE").trimmed().toLower() == "wayland";
    if (xAnswers())
        return {waylandSession ? QByteArray("xcb") : QByteArray(), {}};
    if (waylandSession && waylandAnswers())
        return {QByteArray("wayland"), {}};
    return {{}, noDesktop({xTried, waylandTried}) + u'.'};
}

QString ApplyWindowingSystemChoice(const QByteArray &platformOption, const QByteArray &displayOption)
{
    DesktopReach reach;
    reach.env = [](const char *name) { return qgetenv(name); };
    reach.xServerAnswers = [](const QByteArray &display) {
        xcb_connection_t *c = xcb_connect(display.constData(), nullptr);
        const bool answers = !xcb_connection_has_error(c);
        xcb_disconnect(c);
        return answers;
    };
    reach.compositorAnswers = [](const QByteArray &name) {
        wl_display *d = wl_display_connect(name.constData());
        if (!d)
            return false;
        wl_display_disconnect(d);
        return true;
    };
    const WindowingSystemChoice choice = ChooseWindowingSystem(reach, platformOption, displayOption);
    if (!choice.platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", choice.platform);
    return choice.noDesktop;
}

}  // namespace platform
