// Chat lines per second appended to the lobby's chat display through ChatSay,
// with the display kept near 15000 characters by trimming its oldest line:
// every line past the first few hundred costs one trim and one write, so the
// time grows with the number of lines and not with the length of the session.
#include "core/forms.h"
#include "core/globals.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "platform/paths.h"
#include "platform/richtextbox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_ChatSay(benchmark::State &state)
{
    const int lines = static_cast<int>(state.range(0));
    frmchildchat &lobby = Forms::get<frmchildchat>();
    platform::RichTextBox *chatin = lobby.chatin;
    QStringList texts;
    for (int i = 0; i < 50; ++i)
        texts << QStringLiteral("line %1 of the lobby chat, anyone up for a game of cards tonight?").arg(i);
    for (auto _ : state) {
        state.PauseTiming();
        chatin->setText(QString());
        state.ResumeTiming();
        for (int i = 0; i < lines; ++i)
            ChatSay(QStringLiteral("player%1").arg(i % 40), QString(), texts.at(i % texts.size()), 0);
        benchmark::DoNotOptimize(chatin->Length());
    }
    if (lines > 1000 && (chatin->Length() > 15200 || chatin->Length() < 14800))
        state.SkipWithError("the display was not kept near 15000 characters");
    state.SetItemsProcessed(state.iterations() * lines);
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * lines, benchmark::Counter::kIsRate);
    state.counters["chars"] = chatin->Length();
}

BENCHMARK(BM_ChatSay)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The program folder laid out by the build, beside the benchmarks' folder.
QString builtProgramFolder()
{
    const QString fromEnv = qEnvironmentVariable("CORVANTH_PROGRAM_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../corvanth")).absolutePath();
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // The lobby window loads its pictures from the built program folder; the
    // chat font is then read, for every line, from a user option file in a
    // folder of our own.
    platform::setProgramFolder(builtProgramFolder());
    try {
        Forms::get<frmchildchat>();
    } catch (const std::exception &e) {
        fprintf(stderr, "the lobby window did not load: %s\n", e.what());
        return 1;
    }
    QTemporaryDir folder;
    platform::setProgramFolder(folder.path());
    QDir(folder.path()).mkpath(QStringLiteral("config"));
    gstrNick = QStringLiteral("bencher");
    gintSessionState = 1;
    QFile options(folder.path() + QStringLiteral("/config/bencher.kvc"));
    if (!options.open(QIODevice::WriteOnly) || options.write("[Chat]\r\nFont=Verdana\r\nFontSize=9\r\n") < 0)
        return 1;
    options.close();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Forms::unload<frmchildchat>();
    return 0;
}
