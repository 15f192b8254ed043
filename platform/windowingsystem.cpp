#include "platform/windowingsystem.h"

#include <QtGlobal>

namespace platform {

QByteArray ChooseWindowingSystem(const std::function<QByteArray(const char *)> &env)
{
    if (!env("QT_QPA_PLATFORM").isEmpty())
        return {};
    const bool wayland =
        !env("WAYLAND_DISPLAY").isEmpty() || env("XDG_SESSION_TYPE").trimmed().toLower() == "wayland";
    if (!wayland)
        return {};
    return env("DISPLAY").isEmpty() ? QByteArray("wayland") : QByteArray("xcb");
}

void ApplyWindowingSystemChoice()
{
    const QByteArray choice = ChooseWindowingSystem([](const char *name) { return qgetenv(name); });
    if (!choice.isEmpty())
        qputenv("QT_QPA_PLATFORM", choice);
}

}  // namespace platform
