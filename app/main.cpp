// The program's entry: a Qt application that runs until one of the program's
// ends (see platform/program.h) is reached.
#include "app/mainmodule.h"
#include "platform/singleinstance.h"
#include "platform/windowingsystem.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // X11 through XWayland where a Wayland session offers it.
    platform::ApplyWindowingSystemChoice();
    // Kept for a second start to pass on: the toolkit takes the startup id
    // out of the environment as it starts.
    platform::KeepStartupEnvironment();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    Main();
    return app.exec();
}
