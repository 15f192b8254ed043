#include "app/mainmodule.h"

#include "app/subsystems.h"

#include "core/forms.h"
#include "core/frmsplash.h"
#include "core/translucent.h"
#include "lobby/frmsystray.h"
#include "lobby/privatemessages.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "platform/singleinstance.h"

#include <QApplication>
#include <QWidget>

namespace {

// A later copy of the program asked this one to come to the front: the
// window titled with the program's name.
void RaiseProgramWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (w->isVisible() && w->windowTitle() == platform::AppTitle()) {
            platform::BringToFront(w);
            return;
        }
    }
}

// The tray icon, then the splash, which goes on to open the start window.
void ShowTrayAndSplash()
{
    // Loading the tray window adds the icon; the window hides itself.
    Forms::get<frmsystray>();
    Forms::get<frmsplash>().show();
}

}  // namespace

void Main()
{
    JoinSubsystems();
    platform::setProgramFolder(QCoreApplication::applicationDirPath());
    SetProgramIcon();

    PreparePmWindowPool();

    // One copy runs at a time from one program folder: a second one brings the
    // first to the front and ends without opening anything.
    auto *instance =
        new platform::SingleInstance(platform::SingleInstance::keyForFolder(platform::ProgramFolder()), qApp);
    if (!instance->acquire()) {
        platform::EndProgram();
        return;
    }
    QObject::connect(instance, &platform::SingleInstance::raiseRequested, instance, &RaiseProgramWindow);

    ShowTrayAndSplash();
}
