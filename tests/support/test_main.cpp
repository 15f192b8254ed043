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
    // primary screen. Run with QT_SCALE_FACTOR (the tests of scaled screens),
    // the screens have that many more pixels, so the desktop the windows see
    // stays the same: at 2, "1920x1080" is a 3840 by 2160 screen at 200 %.
    QTemporaryFile screens(QDir::tempPath() + QStringLiteral("/corvanth-screens-XXXXXX.json"));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        QByteArray platform = "offscreen";
        if (screens.open()) {
            bool scaled = false;
            double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&scaled);
            if (!scaled || scale <= 0)
                scale = 1;
            const auto screen = [scale](const char *name, int x, int width, int height, bool last) {
                return QStringLiteral(R"({"name": "%1", "x": %2, "y": 0, "width": %3, "height": %4}%5)")
                    .arg(QLatin1String(name))
                    .arg(qRound(x * scale))
                    .arg(qRound(width * scale))
                    .arg(qRound(height * scale))
                    .arg(QLatin1String(last ? "" : ","));
            };
            screens.write((QStringLiteral(R"({"screens": [)") + screen("Desk", 0, 1280, 1024, false) +
                           screen("1024x768", 1280, 1024, 768, false) + screen("1366x768", 2304, 1366, 768, false) +
                           screen("1920x1080", 3670, 1920, 1080, true) + QStringLiteral("]}"))
                              .toUtf8());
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
