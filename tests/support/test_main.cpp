// Test programs run with an offscreen QApplication. No test may show a real
// dialog, open a real address or end the process: the seams are replaced by
// recorders before any test runs.
#include "app/subsystems.h"
#include "core/forms.h"
#include "platform/dialogs.h"
#include "platform/program.h"
#include "platform/shell.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    platform::setDialogResponder([](const platform::DialogRecord &) { return platform::DialogAnswer{}; });
    platform::setEndProgramHandler([] {});
    platform::setShellOpener([](const QUrl &) { return true; });
    JoinSubsystems();
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    // Windows unloaded by the last test's handlers wait for an event loop.
    Forms::DestroyUnloaded();
    return failed;
}
