// The program's entry: a Qt application that runs until one of the program's
// ends (see platform/program.h) is reached.
#include "app/mainmodule.h"
#include "platform/singleinstance.h"
#include "platform/version.h"
#include "platform/windowingsystem.h"
#include "platform/windowstates.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    // Asked for the version only: it is said before any window or display is touched.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Corvanth %s\n", qPrintable(platform::BuiltVersion()));
            return 0;
        }
    }
    // X11 through XWayland where a Wayland session offers it.
    platform::ApplyWindowingSystemChoice();
    // Kept for a second start to pass on: the toolkit takes the startup id
    // out of the environment as it starts.
    platform::KeepStartupEnvironment();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // On Wayland every title bar offers maximise: fixed-size windows refuse it.
    if (platform::RunsOnWayland())
        platform::GuardWindowStates();
    Main();
    return app.exec();
}
