// Profile reads and writes on a file of 2,000 keys: the reader scans the file
// on every call, so a key near the end costs the most.
#include "platform/profile.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK(BM_ReadFirstKey);
BENCHMARK(BM_ReadMiddleKey);
BENCHMARK(BM_ReadLastKey);
BENCHMARK(BM_ReadMissingKey);
BENCHMARK(BM_WriteExistingKey);
BENCHMARK(BM_WriteNewKeys)->Iterations(500);

BENCHMARK_MAIN();
