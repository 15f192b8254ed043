// Profile reads and writes on a file of 2,000 keys: the reader scans the file
// on every call, so a key near the end costs the most. Beside it a bare
// baseline does the same work with plain Qt: the whole file read, its lines
// scanned for the section and key without regard to case, and for a write the
// value replaced and the file saved back. The ratios to the bare baseline,
// measured in the same run, alternated, median of several rounds, are printed
// at the end.
#include "bench/beside.h"
#include "bench/benchmain.h"
#include "platform/profile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int kKeys = 2000;

struct BigIni {
    BigIni()
    {
        path = dir.path() + "/big.ini";
        QByteArray bytes;
        // Keys spread over ten sections; the wanted ones are in the last.
        for (int s = 0; s < 10; ++s) {
            bytes += "[Section" + QByteArray::number(s) + "]\r\n";
            for (int k = 0; k < kKeys / 10; ++k) {
                const int n = s * (kKeys / 10) + k;
                bytes += "Key" + QByteArray::number(n) + " = value number " + QByteArray::number(n) + "\r\n";
            }
        }
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    QTemporaryDir dir;
    QString path;
};

BigIni &ini()
{
    static BigIni i;
    return i;
}

void readKey(benchmark::State &state, const QString &section, const QString &key)
{
    const QString &file = ini().path;
    if (platform::GetPrivateProfileString(section, key, "missing", file) == "missing")
        state.SkipWithError("key not found");
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::GetPrivateProfileString(section, key, QString(), file));
    state.SetItemsProcessed(state.iterations());
}

void BM_ReadFirstKey(benchmark::State &state) { readKey(state, "Section0", "Key0"); }
void BM_ReadMiddleKey(benchmark::State &state) { readKey(state, "section5", "KEY1000"); }
void BM_ReadLastKey(benchmark::State &state) { readKey(state, "Section9", "Key1999"); }
void BM_ReadMissingKey(benchmark::State &state)
{
    const QString &file = ini().path;
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::GetPrivateProfileString("Section9", "NoSuchKey", QString(), file));
    state.SetItemsProcessed(state.iterations());
}

void BM_WriteExistingKey(benchmark::State &state)
{
    const QString &file = ini().path;
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::WritePrivateProfileString("Section5", "Key1000", QString::number(i++), file));
    state.SetItemsProcessed(state.iterations());
}

void BM_WriteNewKeys(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/grow.ini";
    QFile::copy(ini().path, file);
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::WritePrivateProfileString("Section3", "New" + QString::number(i++), "v", file));
    state.SetItemsProcessed(state.iterations());
}

// The bare baseline: the line index of the key in the section, or -1.
qsizetype BareFindKey(const QList<QByteArray> &lines, const QByteArray &section, const QByteArray &key)
{
    const QByteArray header = '[' + section + ']';
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.startsWith('[')) {
            inSection = line.compare(header, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (inSection && eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QByteArray BareRead(const QString &file, const QByteArray &section, const QByteArray &key)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    const QList<QByteArray> lines = f.readAll().split('\n');
    const qsizetype at = BareFindKey(lines, section, key);
    if (at < 0)
        return QByteArray();
    const QByteArray line = lines[at].trimmed();
    return line.mid(line.indexOf('=') + 1).trimmed();
}

void BareWrite(const QString &file, const QByteArray &section, const QByteArray &key, const QByteArray &value)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QList<QByteArray> lines = f.readAll().split('\n');
    f.close();
    const qsizetype at = BareFindKey(lines, section, key);
    if (at < 0)
        return;
    lines[at] = key + '=' + value + '\r';
    // Saved as the profile writer saves: a new file, flushed, then put in place.
    QSaveFile out(file);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(lines.join('\n'));
        out.commit();
    }
}

void BM_BareReadLastKey(benchmark::State &state)
{
    const QString &file = ini().path;
    if (BareRead(file, "Section9", "Key1999").isEmpty())
        state.SkipWithError("key not found");
    for (auto _ : state)
        benchmark::DoNotOptimize(BareRead(file, "Section9", "Key1999"));
    state.SetItemsProcessed(state.iterations());
}

// Seconds for n passes of f.
template <typename F>
double Time(int n, F &&f)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i)
        f(i);
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

void PrintRatios()
{
    constexpr int kRounds = 9;
    constexpr int kPasses = 200;
    QTemporaryDir dir;
    const QString file = dir.path() + "/rounds.ini";
    QFile::copy(ini().path, file);
    std::vector<double> read, write;
    for (int round = 0; round < kRounds; ++round) {
        const double bareRead = Time(kPasses, [&](int) { benchmark::DoNotOptimize(BareRead(file, "Section9", "Key1999")); });
        read.push_back(Time(kPasses, [&](int) {
                           benchmark::DoNotOptimize(platform::GetPrivateProfileString("Section9", "Key1999", QString(), file));
                       }) /
                       bareRead);
        const double bareWrite = Time(kPasses, [&](int i) { BareWrite(file, "Section5", "Key1000", QByteArray::number(i)); });
        write.push_back(Time(kPasses, [&](int i) {
                            platform::WritePrivateProfileString("Section5", "Key1000", QString::number(i), file);
                        }) /
                        bareWrite);
    }
    std::printf("read of the last key / bare read: %.2fx (median of %d rounds)\n", Median(read), kRounds);
    std::printf("write of an existing key / bare write: %.2fx (median of %d rounds)\n", Median(write), kRounds);
}

}  // namespace

BENCHMARK(BM_ReadFirstKey);
BENCHMARK(BM_ReadMiddleKey);
BENCHMARK(BM_ReadLastKey);
BENCHMARK(BM_ReadMissingKey);
BENCHMARK(BM_WriteExistingKey);
BENCHMARK(BM_WriteNewKeys)->Iterations(500);
BENCHMARK(BM_BareReadLastKey);

int main(int argc, char **argv)
{
    RunBenchmarks(argc, argv);
    PrintRatios();
    return 0;
}
