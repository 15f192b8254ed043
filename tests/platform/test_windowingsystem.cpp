#include "platform/windowingsystem.h"

#include <QMap>
#include <gtest/gtest.h>

TEST(WindowingSystem, XWaylandOnAWaylandSessionWaylandWithoutXAndTheUsersOwnChoiceAlways)
{
    const struct {
        const char *what;
        QMap<QByteArray, QByteArray> env;
        QByteArray choice;
    } cases[] = {
        {"X11 session", {{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}}, ""},
        {"no session type, X only", {{"DISPLAY", ":0"}}, ""},
        {"Wayland session with XWayland",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "wayland"}},
         "xcb"},
        {"Wayland display alone named", {{"WAYLAND_DISPLAY", "wayland-1"}, {"DISPLAY", ":1"}}, "xcb"},
        {"session type alone says Wayland", {{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":0"}}, "xcb"},
        {"session type in capitals", {{"XDG_SESSION_TYPE", "Wayland"}, {"DISPLAY", ":0"}}, "xcb"},
        {"Wayland without X", {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_SESSION_TYPE", "wayland"}}, "wayland"},
        {"Wayland session, display unnamed, no X", {{"XDG_SESSION_TYPE", "wayland"}}, "wayland"},
        {"Wayland, empty DISPLAY", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ""}}, "wayland"},
        {"the user's choice on Wayland",
         {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}},
         ""},
        {"the user's choice of X on Wayland",
         {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_SESSION_TYPE", "wayland"}},
         ""},
        {"the user's choice without a display",
         {{"QT_QPA_PLATFORM", "offscreen"}, {"WAYLAND_DISPLAY", "wayland-0"}},
         ""},
        {"the user's choice on X", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":0"}}, ""},
        {"nothing at all", {}, ""},
    };
    for (const auto &c : cases) {
        const auto env = [&](const char *name) { return c.env.value(name); };
        EXPECT_EQ(platform::ChooseWindowingSystem(env), c.choice) << c.what;
    }
}
