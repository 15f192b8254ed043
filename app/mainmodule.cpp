#include "app/mainmodule.h"

#include "app/practicelaunch.h"
#include "app/subsystems.h"

#include "core/forms.h"
#include "core/frmmain.h"
#include "core/frmstart.h"
#include "core/frmsplash.h"
#include "core/translucent.h"
#include "lobby/frmsystray.h"
#include "lobby/privatemessages.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "platform/singleinstance.h"
#include "platform/userfolder.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

#include <cstdio>

namespace {

// The window a later start shows: the main window once it is there, else
// the start window, else whatever the program shows then (the splash, a box).
QWidget *ProgramWindow()
{
    if (frmmain *mainWindow = Forms::loaded<frmmain>(); mainWindow && mainWindow->isVisible())
        return mainWindow;
    if (frmstart *start = Forms::loaded<frmstart>(); start && start->isVisible())
        return start;
    if (QWidget *box = QApplication::activeModalWidget())
        return box;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        const Qt::WindowType type = w->windowType();
        if (w->isVisible() && (type == Qt::Window || type == Qt::Dialog || type == Qt::SplashScreen))
            return w;
    }
    return nullptr;
}

// A later copy of the program asked this one to come to the front. A box
// that holds the window comes in front of it, with the focus.
void RaiseProgramWindow(const platform::ActivationProof &proof)
{
    QWidget *window = ProgramWindow();
    if (!window)
        return;
    platform::BringToFront(window, proof);
    QWidget *box = QApplication::activeModalWidget();
    if (box && box != window && box->isVisible())
        platform::BringToFront(box, proof);
}

// The program folder cannot be written: the player is told which, and the
// program ends before anything would fail to be written there.
void ReportUnwritableFolder(const QString &folder)
{
    const QString text =
        QStringLiteral("%1 cannot write in the folder\n%2\n\nIt keeps its settings, options, logs and high scores "
                       "there: make the folder writable for your user.")
            .arg(platform::AppTitle(), QDir::toNativeSeparators(folder));
    std::fprintf(stderr, "%s\n", qUtf8Printable(text));
    platform::MsgBox(text, platform::vbOKOnly | platform::vbCritical, platform::AppTitle());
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
    // The executable's folder, or the user's own folder of an installed program.
    const QString unwritable = platform::SetUpProgramFolder(QCoreApplication::applicationDirPath());
    if (!unwritable.isEmpty()) {
        // The box is a window of the program's like any other: its icon comes
        // from the shipped files, as there is no program folder.
        const QString shipped = platform::ShippedFilesOf(QCoreApplication::applicationDirPath());
        if (!shipped.isEmpty())
            SetProgramIcon(shipped);
        ReportUnwritableFolder(unwritable);
        platform::EndProgram();
        return;
    }
    SetProgramIcon();

    PreparePmWindowPool();

    // One copy runs at a time from one program folder: a second one brings the
    // first to the front and ends without opening anything.
    auto *instance =
        new platform::SingleInstance(platform::SingleInstance::keyForFolder(platform::ProgramFolder()), qApp);
    if (!instance->acquire(&platform::ProofOfThisStart)) {
        platform::EndProgram();
        return;
    }
    QObject::connect(instance, &platform::SingleInstance::raiseRequested, instance, &RaiseProgramWindow);

    if (!StartPracticeServerIfAsked(QCoreApplication::arguments(), QCoreApplication::applicationDirPath())) {
        platform::EndProgram();
        return;
    }
    ShowTrayAndSplash();
}
