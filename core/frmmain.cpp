#include "core/frmmain.h"

#include "core/windowowner.h"

#include "platform/colors.h"
#include "platform/program.h"

#include <QCloseEvent>
#include <QMdiArea>

frmmain::frmmain()
{
    setWindowTitle(QStringLiteral("Corvanth"));
    mdiArea = new QMdiArea(this);
    mdiArea->setBackground(platform::FromBGR(platform::clrNavy));
    setCentralWidget(mdiArea);
}

frmmain::~frmmain() = default;

void frmmain::Form_Load()
{
    // No Close among the window's own buttons; minimising and maximising stay.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint);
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

void frmmain::closeEvent(QCloseEvent *event)
{
    // A close request from the window manager (a key, the task bar) is
    // refused; the program ends through ShutDown.
    event->ignore();
}
