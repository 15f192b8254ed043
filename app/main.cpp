// The program's entry: a Qt application that runs until one of the program's
// ends (see platform/program.h) is reached.
#include "app/commandline.h"
#include "app/mainmodule.h"
#include "platform/singleinstance.h"
#include "platform/standardstreams.h"
#include "platform/windowingsystem.h"
#include "platform/windowstates.h"

#include <QApplication>
#include <QString>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Before anything opens a file: a stream the launcher left closed would
    // be given to the next file opened, a display connection among them.
    platform::OpenClosedStandardStreams();
    // And a stream whose reader has gone (a pipe into a reader that ended)
    // takes writes that fail, instead of ending the program at its first line.
    platform::KeepBrokenPipesFromEndingTheProgram();
    // The usage, the version and a mistake are answered before any window or
    // display is touched.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine asked = ReadCommandLine(arguments);
    if (asked.action != CommandLine::Action::Run) {
        std::fputs(qPrintable(asked.text), asked.action == CommandLine::Action::Print ? stdout : stderr);
        return asked.status;
    }
    // X11 through XWayland where a Wayland session offers it. Without a
    // display the toolkit would abort: the program says so itself. A display
    // that is slow to answer is said to be, and waited for. The check's
    // connections stay open until the toolkit has its own.
    platform::DesktopCheck desktop(asked.platform, asked.display, [](const QString &slow) {
        std::fprintf(stderr, "corvanth: %s\n", qPrintable(slow));
        std::fflush(stderr);
    });
    if (!desktop.noDesktop().isEmpty()) {
        std::fprintf(stderr, "corvanth: %s\n", qPrintable(desktop.noDesktop()));
        return 1;
    }
    // Kept for a second start to pass on: the toolkit takes the startup id
    // out of the environment as it starts, and -display (the server whose
    // time it passes on) out of the arguments.
    platform::KeepStartupEnvironment(asked.display);
    QApplication app(argc, argv);
    desktop.release();
    QApplication::setQuitOnLastWindowClosed(false);
    // On Wayland every title bar offers maximise: fixed-size windows refuse it.
    if (platform::RunsOnWayland())
        platform::GuardWindowStates();
    Main();
    return app.exec();
}
