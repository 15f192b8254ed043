// Filling the ban list and the mass IP check from a burst of the server's
// rows (BANNEDUSER, MASSIP) through the receive path and the handlers into
// the shown window, with 1,000, 4,000 and 16,000 rows, beside a bare Qt
// baseline: the same bytes cut at CR and shifted back, each line split into
// its fields and put into a shown sorted QListWidget whose items are of one
// size, as the windows' lists set them. Both run one after the other in the
// same process; reported:
//   per_row_us  time of one fill per row (flat when linear)
//   ratio       ours / bare, median over the rounds
// and, at the end, the per-row cost at each size and at 16,000 over 1,000.
#include "admin/frmbanlist.h"
#include "admin/frmipcheck.h"
#include "bench/beside.h"
#include "bench/benchmain.h"
#include "bench/lobbyfolder.h"
#include "bench/serverwire.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>

namespace {

enum class Kind { BanList, MassIp };

QByteArray Wire(Kind kind, int rows)
{
    QByteArray wire;
    wire.reserve(rows * 48);
    for (int i = 0; i < rows; ++i)
        AppendScrambled(wire, kind == Kind::BanList
                                  ? "BANNEDUSER player" + QByteArray::number(i) + " spamming%20the%20lobby%20chat"
                                  : "MASSIP player" + QByteArray::number(i) + " 10.0." +
                                        QByteArray::number(i / 250) + "." + QByteArray::number(i % 250));
    return wire;
}

// Ours: the window opened as its menu item opens it, the rows received as
// the socket hands them over, and the return to the event loop that lays
// the list out.
double FillOurs(Kind kind, frmCon &con, const QByteArray &wire, int *filled = nullptr)
{
    QElapsedTimer t;
    t.start();
    QListWidget *list = nullptr;
    if (kind == Kind::BanList) {
        frmbanlist &w = Forms::get<frmbanlist>();
        w.show();
        list = w.lstbanned;
    } else {
        frmipcheck &w = Forms::get<frmipcheck>();
        w.show();
        w.lstips->clear();
        list = w.lstips;
    }
    ReceiveInArrivals(con, wire);
    QCoreApplication::processEvents();
    const double us = t.nsecsElapsed() / 1000.0;
    if (filled)
        *filled = list->count();
    Forms::unload<frmbanlist>();
    Forms::unload<frmipcheck>();
    return us;
}

// Bare: a shown sorted list filled with the same rows, each line cut,
// shifted back and split with plain Qt.
double FillBare(Kind kind, const QByteArray &wire)
{
    QElapsedTimer t;
    t.start();
    QWidget window;
    auto *list = new QListWidget(&window);
    list->setGeometry(20, 37, 356, 114);
    list->setSortingEnabled(true);
    list->setUniformItemSizes(true);
    window.resize(406, 225);
    window.show();
    BareCutAndShift(wire, [&](const QByteArray &bytes) {
        const QStringList f = QString::fromLatin1(bytes).split(QLatin1Char(' '));
        if (kind == Kind::BanList)
            list->addItem(f.value(1) + QStringLiteral(" ->") + QString(f.value(2)).replace("%20", " "));
        else
            list->addItem(f.value(1) + QStringLiteral(" -> ") + f.value(2));
    });
    QCoreApplication::processEvents();
    return t.nsecsElapsed() / 1000.0;
}

// Per-row cost of ours by kind and rows, for the linearity at the end.
std::map<int, double> &PerRow(Kind kind)
{
    static std::map<int, double> perRow[2];
    return perRow[static_cast<int>(kind)];
}

void RunKind(benchmark::State &state, Kind kind)
{
    const int rows = static_cast<int>(state.range(0));
    const QByteArray wire = Wire(kind, rows);
    frmCon con;
    int filled = 0;
    const BesideBare rounds = RunBesideBare(
        state, [&] { return FillOurs(kind, con, wire, &filled); }, [&] { return FillBare(kind, wire); });
    if (filled != rows) {
        state.SkipWithError("the window did not list every row");
        return;
    }
    rounds.report(state, "per_row_us", rows);
    PerRow(kind)[rows] = rounds.oursMedian() / rows;
}

void BM_BanListBesideBare(benchmark::State &state)
{
    RunKind(state, Kind::BanList);
}

void BM_MassIpBesideBare(benchmark::State &state)
{
    RunKind(state, Kind::MassIp);
}

}  // namespace

BENCHMARK(BM_BanListBesideBare)->Arg(1000)->Arg(4000)->Arg(16000)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MassIpBesideBare)->Arg(1000)->Arg(4000)->Arg(16000)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    BenchmarkProgram program(argc, argv);
    QTemporaryDir folder;
    if (!PrepareServedLobby(folder.path()))
        return 1;
    program.run();
    PrintPerLine("ban list", "row", PerRow(Kind::BanList));
    PrintPerLine("mass IP check", "row", PerRow(Kind::MassIp));
    return 0;
}
