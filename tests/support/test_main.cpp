// Test programs run with an offscreen QApplication. No test may show a real
// dialog, open a real address or end the process: the seams are replaced by
// recorders before any test runs.
#include "app/subsystems.h"
#include "core/forms.h"
#include "platform/dialogs.h"
#include "platform/program.h"
#include "platform/shell.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Offscreen, on a desktop of the size the project's virtual display has
    // (the platform's own is 800 by 600, narrower than the lobby and a
    // board side by side). To its right, the other screens people have, for
    // the tests that move the main window onto them; "Desk" stays the
    // primary screen.
    QTemporaryFile screens(QDir::tempPath() + QStringLiteral("/corvanth-screens-XXXXXX.json"));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        QByteArray platform = "offscreen";
        if (screens.open()) {
            screens.write(R"({"screens": [)"
                          R"({"name": "Desk", "x": 0, "y": 0, "width": 1280, "height": 1024},)"
                          R"({"name": "1024x768", "x": 1280, "y": 0, "width": 1024, "height": 768},)"
                          R"({"name": "1366x768", "x": 2304, "y": 0, "width": 1366, "height": 768},)"
                          R"({"name": "1920x1080", "x": 3670, "y": 0, "width": 1920, "height": 1080}]})");
            screens.flush();
            platform += ":configfile=" + QFile::encodeName(screens.fileName());
        }
        qputenv("QT_QPA_PLATFORM", platform);
    }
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
