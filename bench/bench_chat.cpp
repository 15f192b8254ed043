// A chat line written by ChatSay into the lobby's chat display, beside a bare
// QTextEdit of the same size and font writing the same coloured pieces with
// one cursor at its end and removing its first line at the same size. Both
// are shown (offscreen), so their text is laid out as on a screen. Each round
// times both sides one after the other; the ratios reported are medians over
// the rounds:
//   ratio        ChatSay / bare, a line into a full display (every line trims)
//   full/empty   the cost of a line into a full display over one into an
//                empty display, for ChatSay and for the bare display
#include "bench/barechat.h"
#include "bench/beside.h"
#include "bench/benchmain.h"
#include "core/forms.h"
#include "core/globals.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "platform/colors.h"
#include "platform/paths.h"
#include "platform/richtextbox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int kHolds = 15000;     // the lobby display's size
constexpr int kLinesPerRound = 400;
constexpr int kEmptyLines = 100;  // stays well under the size: no trim

QString nickOf(int i)
{
    return QStringLiteral("player%1").arg(i % 40);
}

const QStringList &texts()
{
    static const QStringList t = [] {
        QStringList l;
        for (int i = 0; i < 50; ++i)
            l << QStringLiteral("line %1 of the lobby chat, anyone up for a game of cards tonight?").arg(i);
        return l;
    }();
    return t;
}

// The bare display: what a plain Qt program would do for the same line.
class BareDisplay {
public:
    explicit BareDisplay(const QWidget &like)
    {
        edit.setReadOnly(true);
        edit.setFont(like.font());
        edit.resize(like.size());
        edit.document()->setUndoRedoEnabled(false);
        edit.show();
        red.setForeground(QColor(255, 0, 0));
        white.setForeground(QColor(255, 255, 255));
    }

    int length() const { return barechat::Length(edit); }

    void write(const QString &nick, const QString &text) { barechat::Write(edit, kHolds, red, white, nick, text); }

    void clear() { edit.clear(); }

    QTextEdit edit;
    QTextCharFormat red;
    QTextCharFormat white;
};

// Microseconds a line for n lines written by write(i), after the events
// pending from the set-up ran; the events the lines leave run inside the
// timing (the paint of a shown window included).
template <typename Write>
double timeLines(int n, Write write)
{
    QCoreApplication::processEvents();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i)
        write(i);
    QCoreApplication::processEvents();
    return static_cast<double>(t.nsecsElapsed()) / 1000.0 / n;
}

void fill(const std::function<void(int)> &write, const std::function<int()> &length)
{
    for (int i = 0; length() <= kHolds; ++i)
        write(i);
}

void BM_ChatSayBesideBare(benchmark::State &state)
{
    frmchildchat &lobby = Forms::get<frmchildchat>();
    lobby.show();
    platform::RichTextBox *chatin = lobby.chatin;
    BareDisplay bare(*chatin);
    auto ours = [&](int i) { ChatSay(nickOf(i), QString(), texts().at(i % texts().size()), 0); };
    auto plain = [&](int i) { bare.write(nickOf(i), texts().at(i % texts().size())); };

    std::vector<double> oursFull, bareFull, oursEmpty, bareEmpty, ratios;
    for (auto _ : state) {
        // Empty displays.
        chatin->setText(QString());
        bare.clear();
        oursEmpty.push_back(timeLines(kEmptyLines, ours));
        bareEmpty.push_back(timeLines(kEmptyLines, plain));
        // Full displays: every line trims one.
        fill(ours, [&] { return chatin->Length(); });
        fill(plain, [&] { return bare.length(); });
        const double o = timeLines(kLinesPerRound, ours);
        const double b = timeLines(kLinesPerRound, plain);
        oursFull.push_back(o);
        bareFull.push_back(b);
        ratios.push_back(o / b);
        state.SetIterationTime(o * kLinesPerRound / 1e6);
    }
    if (chatin->Length() > kHolds + 200 || chatin->Length() < kHolds - 200)
        state.SkipWithError("the display was not kept near 15000 characters");
    state.counters["us/line"] = Median(oursFull);
    state.counters["bare_us/line"] = Median(bareFull);
    state.counters["ratio"] = Median(ratios);
    state.counters["full/empty"] = Median(oursFull) / Median(oursEmpty);
    state.counters["bare_full/empty"] = Median(bareFull) / Median(bareEmpty);
    lobby.hide();
}

BENCHMARK(BM_ChatSayBesideBare)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    BenchmarkProgram program(argc, argv);
    // The lobby window loads its pictures from the built program folder; the
    // chat font is then read, for every line, from a user option file in a
    // folder of our own.
    platform::setProgramFolder(BuiltProgramFolder());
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

    program.run();
    Forms::unload<frmchildchat>();
    return 0;
}
