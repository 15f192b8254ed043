/*
 * Checks which windowing system is chosen, and what is told when no desktop can be reached,
 * without touching a real display. ChooseWindowingSystem sees the world through a DesktopReach of
 * three functions: one reads an environment variable, one asks an X server and one asks a Wayland
 * compositor. The tests fill these with lambdas over the rows of a table and compare the platform,
 * the message and the forgetDisplay flag that come back. An empty platform alone does not mean
 * failure: it also stands where the program imposes nothing, and the message tells the two apart.
 */
#include "platform/windowingsystem.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <gtest/gtest.h>

namespace {

// Covers just the two plain outcomes, a display that answers and one that is not there. Rows that
// need a refusal, a silence or another kind build the reply themselves.
platform::DisplayReply Reply(bool answers)
{
    platform::DisplayReply reply;
    reply.kind = answers ? platform::DisplayReply::Kind::Accepted : platform::DisplayReply::Kind::Absent;
    return reply;
}

// The environment of a row, with every display named in it answering unless
// the row says otherwise.
platform::DesktopReach ReachOf(const QMap<QByteArray, QByteArray> &env, bool xAnswers = true,
                               bool compositorAnswers = true)
{
    // The lambdas outlive this call inside the returned DesktopReach, so they hold copies;
    // references to the parameters would dangle. A name missing from the map reads as an empty
    // value, which stands for an unset variable.
    return {[env](const char *name) { return env.value(name); },
            [xAnswers](const QByteArray &) { return Reply(xAnswers); },
            [compositorAnswers](const QByteArray &) { return Reply(compositorAnswers); }};
}

}  // namespace

// Both displays answer in all of these rows, since ReachOf is called with its defaults, so the
// choice follows from the environment alone.
TEST(WindowingSystem, XWaylandOnAWaylandSessionWaylandWithoutXAndTheUsersOwnChoiceAlways)
{
    const struct {
        const char *what;
        // An empty DISPLAY counts as no X at all: with WAYLAND_DISPLAY set the row expects
        // "wayland", although the X probe would have answered. The session type is compared
        // without regard to case, so "Wayland" with DISPLAY=":0" gives "xcb" just as "wayland"
        // does.
        QMap<QByteArray, QByteArray> env;
        // Empty means that no platform is imposed. That is expected with X alone, with nothing
        // named, and wherever QT_QPA_PLATFORM is set, even to the same value the program would
        // have picked.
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
    for (const auto &c : cases)
        EXPECT_EQ(platform::ChooseWindowingSystem(ReachOf(c.env)).platform, c.choice) << c.what;
}

// Without a display the toolkit aborts as it starts; the program tells first,
// naming the variables it tried, and only where the toolkit would need one.
TEST(WindowingSystem, NoDisplayToReachIsToldByTheVariablesTried)
{
    const struct {
        const char *what;
        QMap<QByteArray, QByteArray> env;
        // What the two probes would say if asked. A row may set them to false where they must not
        // matter: offscreen needs no display, and with WAYLAND_SOCKET set "wayland" is chosen
        // although the compositor probe would report none.
        bool xAnswers;
        bool compositorAnswers;
        // The values of -platform and -display, empty when not given. Each goes before its
        // variable: -platform offscreen over QT_QPA_PLATFORM="xcb" needs no display and so gives
        // no message, and -display ":3" over DISPLAY=":0" is the one named in the message.
        QByteArray platformOption;
        QByteArray displayOption;
        QByteArray choice;
        // The whole text, compared to the letter, and empty where the program can go on. A
        // variable with a value is quoted and one without is "(unset)". Where the user's setting
        // narrowed the search, only the displays it asks for are named and the setting is quoted
        // at the end: with "xcb" the compositor is left out, although WAYLAND_DISPLAY is set.
        const char *noDesktop;
    } cases[] = {
        {"no variable at all", {}, true, true, "", "", "",
         "a graphical desktop is required: no X server at DISPLAY (unset) and no Wayland compositor at "
         "WAYLAND_DISPLAY (unset)."},
        {"an X display nobody serves", {{"DISPLAY", ":9"}}, false, true, "", "", "",
         "a graphical desktop is required: no X server at DISPLAY=\":9\" and no Wayland compositor at "
         "WAYLAND_DISPLAY (unset)."},
        {"neither of a Wayland session's displays answers",
         {{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-1"}, {"XDG_SESSION_TYPE", "wayland"}}, false, false, "", "",
         "",
         "a graphical desktop is required: no X server at DISPLAY=\":1\" and no Wayland compositor at "
         "WAYLAND_DISPLAY=\"wayland-1\"."},
        {"a Wayland session whose X server is gone runs on Wayland",
         {{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-1"}}, false, true, "", "", "wayland", ""},
        {"a socket handed over by the compositor is not probed",
         {{"WAYLAND_SOCKET", "5"}, {"XDG_SESSION_TYPE", "wayland"}}, false, false, "", "", "wayland", ""},
        {"the user's X without a server",
         {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":9"}, {"WAYLAND_DISPLAY", "wayland-0"}}, false, true, "", "", "",
         "a graphical desktop is required: no X server at DISPLAY=\":9\", as QT_QPA_PLATFORM=\"xcb\" asks."},
        {"the user's Wayland with a default display and no compositor", {{"QT_QPA_PLATFORM", "wayland"}}, true,
         false, "", "", "",
         "a graphical desktop is required: no Wayland compositor at WAYLAND_DISPLAY (unset), as "
         "QT_QPA_PLATFORM=\"wayland\" asks."},
        {"the user's list, the second answering", {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":0"}}, true,
         false, "", "", "", ""},
        {"the user's list, none answering", {{"QT_QPA_PLATFORM", "wayland-egl;xcb:nograb"}, {"DISPLAY", ":0"}},
         false, false, "", "", "",
         "a graphical desktop is required: no Wayland compositor at WAYLAND_DISPLAY (unset) and no X server at "
         "DISPLAY=\":0\", as QT_QPA_PLATFORM=\"wayland-egl;xcb:nograb\" asks."},
        {"offscreen needs no display", {{"QT_QPA_PLATFORM", "offscreen"}}, false, false, "", "", "", ""},
        {"-platform over QT_QPA_PLATFORM", {{"QT_QPA_PLATFORM", "xcb"}}, false, false, "offscreen", "", "", ""},
        {"-platform xcb without a server", {{"QT_QPA_PLATFORM", "offscreen"}, {"DISPLAY", ":0"}}, false, false,
         "xcb", "", "",
         "a graphical desktop is required: no X server at DISPLAY=\":0\", as -platform \"xcb\" asks."},
        {"-display over DISPLAY", {{"DISPLAY", ":0"}}, false, false, "", ":3", "",
         "a graphical desktop is required: no X server at -display \":3\" and no Wayland compositor at "
         "WAYLAND_DISPLAY (unset)."},
    };
    for (const auto &c : cases) {
        // A list in the user's setting is good as soon as one entry can be reached: "wayland;xcb"
        // with only X answering gives no message. Additions to an entry do not hide its kind:
        // "wayland-egl;xcb:nograb" is still told as a compositor and an X server, in the order of
        // the list.
        const platform::WindowingSystemChoice choice = platform::ChooseWindowingSystem(
            ReachOf(c.env, c.xAnswers, c.compositorAnswers), c.platformOption, c.displayOption);
        EXPECT_EQ(choice.platform, c.choice) << c.what;
        EXPECT_EQ(choice.noDesktop, QString::fromLatin1(c.noDesktop)) << c.what;
    }
}

// The displays asked are the ones named, and the library's default only
// where nothing is named.
TEST(WindowingSystem, TheDisplaysProbedAreTheOnesNamed)
{
    QByteArrayList xAsked;
    QByteArrayList compositorAsked;
    // The environment is copied, because the returned functions outlive this call, while the two
    // lists are shared by reference so that the three choices below add to the same record.
    const auto reach = [&](const QMap<QByteArray, QByteArray> &env) {
        return platform::DesktopReach{[env](const char *name) { return env.value(name); },
                                      [&](const QByteArray &display) {
                                          xAsked << display;
                                          return platform::DisplayReply{};
                                      },
                                      [&](const QByteArray &display) {
                                          compositorAsked << display;
                                          return platform::DisplayReply{};
                                      }};
    };
    // Both displays are named and both get asked, each by its own name; a compositor named by a
    // full path is passed on unchanged.
    platform::ChooseWindowingSystem(reach({{"DISPLAY", ":4"}, {"WAYLAND_DISPLAY", "/run/w/wayland-2"}}));
    // The -display option replaces DISPLAY, so "host:2" is asked and ":4" is not. The session type
    // says Wayland without naming a display, and this is where the default "wayland-0" comes from.
    platform::ChooseWindowingSystem(reach({{"DISPLAY", ":4"}, {"XDG_SESSION_TYPE", "wayland"}}), "", "host:2");
    // Nothing is named and no session type points to Wayland, so neither probe runs and neither
    // list grows.
    platform::ChooseWindowingSystem(reach({}));
    // Exact lists, so a display asked twice, or one asked for no reason, fails as surely as a
    // wrong name.
    EXPECT_EQ(xAsked, (QByteArrayList{":4", "host:2"}));
    EXPECT_EQ(compositorAsked, (QByteArrayList{"/run/w/wayland-2", "wayland-0"}));
}

// A server that took the connection is not "no X server": what it said is
// told, in its own words where it gave any; and each display is asked once,
// since a silent one costs the whole wait.
TEST(WindowingSystem, WhatTheXServerSaidIsToldAndAskedOnce)
{
    using Kind = platform::DisplayReply::Kind;
    const struct {
        const char *what;
        // In order: the kind, the server's own words, the screen and the length of the wait; what
        // a row leaves out keeps its default. The words go in brackets after "refused the
        // connection", and the brackets vanish when there are none. Screen 5 gives "has no screen
        // 5", and a wait of 60 seconds gives "did not answer within 60 seconds".
        platform::DisplayReply reply;
        QMap<QByteArray, QByteArray> env;
        // Also steers the compositor probe below, which answers only in the row that expects
        // "wayland". In the others no compositor is there to fall back on, so what the X server
        // said has to be told.
        QByteArray choice;
        const char *noDesktop;
    } cases[] = {
        {"refused with the server's reason",
         {Kind::Refused, QStringLiteral("Authorization required, but no authorization protocol specified")},
         {{"DISPLAY", ":5"}},
         "",
         "a graphical desktop is required: the X server at DISPLAY=\":5\" refused the connection (Authorization "
         "required, but no authorization protocol specified) and no Wayland compositor at WAYLAND_DISPLAY (unset)."},
        {"refused without a reason",
         {Kind::Refused, {}},
         {{"QT_QPA_PLATFORM", "xcb;xcb"}, {"DISPLAY", ":5"}},
         "",
         "a graphical desktop is required: the X server at DISPLAY=\":5\" refused the connection, as "
         "QT_QPA_PLATFORM=\"xcb;xcb\" asks."},
        {"without the screen asked for",
         {Kind::NoScreen, {}, 5},
         {{"DISPLAY", ":0.5"}},
         "",
         "a graphical desktop is required: the X server at DISPLAY=\":0.5\" has no screen 5 and no Wayland "
         "compositor at WAYLAND_DISPLAY (unset)."},
        {"closed at once",
         {Kind::Closed, {}},
         {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":5"}},
         "",
         "a graphical desktop is required: the X server at DISPLAY=\":5\" closed the connection at once, as "
         "QT_QPA_PLATFORM=\"xcb\" asks."},
        {"silent",
         {Kind::Silent, {}, 0, std::chrono::seconds(60)},
         {{"DISPLAY", "10.0.0.9:0"}},
         "",
         "a graphical desktop is required: the X server at DISPLAY=\"10.0.0.9:0\" did not answer within 60 seconds "
         "and no Wayland compositor at WAYLAND_DISPLAY (unset)."},
        {"a Wayland session whose X server refuses runs on Wayland",
         {Kind::Refused, QStringLiteral("no key")},
         {{"DISPLAY", ":5"}, {"WAYLAND_DISPLAY", "wayland-0"}},
         "wayland",
         ""},
        {"the check could not ask",
         {Kind::Failed, {}},
         {{"DISPLAY", ":5"}},
         "",
         "a graphical desktop is required: the check could not ask the X server at DISPLAY=\":5\" and no Wayland "
         "compositor at WAYLAND_DISPLAY (unset)."},
        {"silent first in the user's list: the toolkit would never reach the second",
         {Kind::Silent, {}, 0, std::chrono::seconds(60)},
         {{"QT_QPA_PLATFORM", "xcb;wayland"}, {"DISPLAY", ":5"}},
         "",
         "a graphical desktop is required: the X server at DISPLAY=\":5\" did not answer within 60 seconds, as "
         "QT_QPA_PLATFORM=\"xcb;wayland\" asks."},
    };
    for (const auto &c : cases) {
        int asked = 0;
        const platform::DesktopReach reach{[&c](const char *name) { return c.env.value(name); },
                                           [&](const QByteArray &) {
                                               ++asked;
                                               return c.reply;
                                           },
                                           [&c](const QByteArray &) { return Reply(c.choice == "wayland"); }};
        const platform::WindowingSystemChoice choice = platform::ChooseWindowingSystem(reach);
        EXPECT_EQ(choice.platform, c.choice) << c.what;
        EXPECT_EQ(choice.noDesktop, QString::fromLatin1(c.noDesktop)) << c.what;
        // Holds even for "xcb;xcb", where the list names the same server twice: the first reply
        // must serve for both entries. With a silent server, a second probe would turn a wait of
        // 60 seconds into 120.
        EXPECT_EQ(asked, 1) << c.what;
    }
}

// A compositor that took the connection is not "no Wayland compositor": one
// that broke it or never answered the round trip is named as such.
TEST(WindowingSystem, WhatTheCompositorSaidIsTold)
{
    using Kind = platform::DisplayReply::Kind;
    const struct {
        const char *what;
        platform::DisplayReply reply;
        // Only the session type or the user's setting points to Wayland in the rows without
        // WAYLAND_DISPLAY. The message then says "(unset)" and does not show the default name that
        // is probed in its place.
        QMap<QByteArray, QByteArray> env;
        // With the session type alone both systems were open, so the missing X server is told
        // first and the compositor after it. With QT_QPA_PLATFORM="wayland" only the compositor is
        // told, followed by the setting.
        const char *noDesktop;
    } cases[] = {
        {"closed at once",
         {Kind::Closed, {}},
         {{"XDG_SESSION_TYPE", "wayland"}},
         "a graphical desktop is required: no X server at DISPLAY (unset) and the Wayland compositor at "
         "WAYLAND_DISPLAY (unset) closed the connection at once."},
        {"silent",
         {Kind::Silent, {}, 0, std::chrono::seconds(60)},
         {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "wayland-3"}},
         "a graphical desktop is required: the Wayland compositor at WAYLAND_DISPLAY=\"wayland-3\" did not answer "
         "within 60 seconds, as QT_QPA_PLATFORM=\"wayland\" asks."},
        {"absent",
         {Kind::Absent, {}},
         {{"QT_QPA_PLATFORM", "wayland"}},
         "a graphical desktop is required: no Wayland compositor at WAYLAND_DISPLAY (unset), as "
         "QT_QPA_PLATFORM=\"wayland\" asks."},
        {"the check could not ask",
         {Kind::Failed, {}},
         {{"XDG_SESSION_TYPE", "wayland"}},
         "a graphical desktop is required: no X server at DISPLAY (unset) and the check could not ask the Wayland "
         "compositor at WAYLAND_DISPLAY (unset)."},
    };
    for (const auto &c : cases) {
        int asked = 0;
        // The X server is absent in each row, so the compositor's reply is the one thing that can
        // change the outcome.
        const platform::DesktopReach reach{[&c](const char *name) { return c.env.value(name); },
                                           [](const QByteArray &) { return Reply(false); },
                                           [&](const QByteArray &) {
                                               ++asked;
                                               return c.reply;
                                           }};
        const platform::WindowingSystemChoice choice = platform::ChooseWindowingSystem(reach);
        // No row leads to a usable desktop, so the table needs no column for the choice and the
        // platform is always expected empty.
        EXPECT_EQ(choice.platform, QByteArray()) << c.what;
        EXPECT_EQ(choice.noDesktop, QString::fromLatin1(c.noDesktop)) << c.what;
        // Counted as for the X server: one probe has to supply both the decision and the words of
        // the message.
        EXPECT_EQ(asked, 1) << c.what;
    }
}

// Going on with Wayland past an X server that took the connection and never
// answered, the program forgets DISPLAY, so nothing it starts waits on that
// server; an X server that said a definite no, or one DISPLAY does not name,
// leaves it.
TEST(WindowingSystem, ASilentXServerPassedOverIsForgotten)
{
    using Kind = platform::DisplayReply::Kind;
    // Names both displays, so the rows that share it differ only in the option and in what the two
    // probes reply.
    const QMap<QByteArray, QByteArray> session{
        {"DISPLAY", ":5"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_SESSION_TYPE", "wayland"}};
    const struct {
        const char *what;
        QMap<QByteArray, QByteArray> env;
        // With ":7" here the silent server is the one the option names. Nothing is then known
        // against the server at DISPLAY=":5", so the variable stays.
        QByteArray displayOption;
        Kind x;
        // Whether there is something to go on with. If X is silent and the compositor does not
        // answer either, no platform is chosen and DISPLAY is kept.
        bool compositorAnswers;
        QByteArray choice;
        // True in one row only, as three things must come together: the X server stayed silent,
        // DISPLAY is what named it, and the program itself went over to Wayland. The user's own
        // Wayland leaves the platform empty and the variable alone.
        bool forget;
    } cases[] = {
        {"silent X, the compositor answers", session, "", Kind::Silent, true, "wayland", true},
        {"X refused", session, "", Kind::Refused, true, "wayland", false},
        {"no X server", session, "", Kind::Absent, true, "wayland", false},
        {"the check could not ask X", session, "", Kind::Failed, true, "wayland", false},
        {"X answers", session, "", Kind::Accepted, true, "xcb", false},
        {"nothing answers", session, "", Kind::Silent, false, "", false},
        {"a silent -display, not DISPLAY's server", session, ":7", Kind::Silent, true, "wayland", false},
        {"the user's Wayland", {{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":5"}}, "", Kind::Silent, true, "", false},
    };
    for (const auto &c : cases) {
        // Only the kind of the X reply varies; it carries no words, and the screen and wait keep
        // their defaults, since this test does not look at the message.
        const platform::DesktopReach reach{[&c](const char *name) { return c.env.value(name); },
                                           [&c](const QByteArray &) { return platform::DisplayReply{c.x, {}}; },
                                           [&c](const QByteArray &) { return Reply(c.compositorAnswers); }};
        const platform::WindowingSystemChoice choice = platform::ChooseWindowingSystem(reach, {}, c.displayOption);
        EXPECT_EQ(choice.platform, c.choice) << c.what;
        EXPECT_EQ(choice.forgetDisplay, c.forget) << c.what;
    }
}
