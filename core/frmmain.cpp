#include "core/frmmain.h"

#include "core/closebywayout.h"
#include "core/mdichild.h"
#include "core/session.h"
#include "core/windowowner.h"

#include "platform/colors.h"
#include "platform/program.h"

#include <QMdiArea>

frmmain::frmmain()
{
    setWindowTitle(QStringLiteral("Corvanth"));
    mdiArea = new QMdiArea(this);
    mdiArea->setBackground(platform::FromBGR(platform::clrNavy));
    // A main window smaller than the lobby, or than a box, scrolls: every
    // control stays in reach.
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea);
}

frmmain::~frmmain() = default;

void frmmain::Form_Load()
{
    // The title bar's close, the window menu's Close and Alt+F4 are offered
    // to the window system: its close is the player leaving (closeEvent).
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // Maximized from the first time it is shown.
    setWindowState(windowState() | Qt::WindowMaximized);
    // From now on every window the program opens outside this one belongs
    // to it; the watcher goes with the window.
    new windowowner::Watcher(this);
}

void frmmain::Form_Unload()
{
    platform::EndProgram();
}

bool frmmain::event(QEvent *event)
{
    // Before the toolkit gives the focus back: the inner window in front
    // keeps it.
    if (event->type() == QEvent::WindowActivate && mdiArea)
        mdichild::KeepFocusInFront(mdiArea);
    return QMainWindow::event(event);
}

void frmmain::closeEvent(QCloseEvent *event)
{
    // A close from the window system (the title bar, Alt+F4, a task bar's
    // Close) is the player leaving, as View > Exit: the server is asked, or
    // with no connection the program ends.
    CloseByWayOut(event, this, [] { LeaveService(); });
}
