/*
 * Brings up the Qt application and the program's subsystems, then hands the command line to Google
 * Benchmark, which takes its own flags out of argc and argv before running what they select.
 */
#include "bench/benchmain.h"

#include "app/subsystems.h"
#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <benchmark/benchmark.h>

namespace {

// Before the application is made: the platform is chosen when it is.
int &OffscreenUnlessNamed(int &argc)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return argc;
}

}  // namespace

// Initialising app_ calls OffscreenUnlessNamed on the way in, so the variable is set before the
// QApplication constructor reads it.
BenchmarkProgram::BenchmarkProgram(int &argc, char **argv)
    : argc_(argc), argv_(argv), app_(OffscreenUnlessNamed(argc), argv)
{
    JoinSubsystems();
    QApplication::setQuitOnLastWindowClosed(false);
    platform::setDialogResponder([](const platform::DialogRecord &) { return platform::DialogAnswer{}; });
}

void BenchmarkProgram::run()
{
    RunBenchmarks(argc_, argv_);
}

void RunBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

QString BuiltProgramFolder()
{
    const QString fromEnv = qEnvironmentVariable("CORVANTH_PROGRAM_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    // applicationDirPath() needs the application object to exist; a benchmark in /b/bench gives
    // /b/corvanth.
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../corvanth")).absolutePath();
}
