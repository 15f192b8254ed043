// Any bytes as a profile file: reading some sections and keys and writing one
// key must neither crash nor hang, and the written key must read back.
#include "platform/codec.h"
#include "platform/profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

// Every run writes the file: memory-backed storage, where there is one, keeps
// the runs fast.
QTemporaryDir &tempDir()
{
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/fuzz_profile-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/fuzz_profile-XXXXXX"));
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!tempDir().isValid())
        std::abort();
    const QString file = tempDir().path() + "/fuzz.ini";
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }

    // Names taken from the input too, so matches happen, not only misses.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString head = platform::fromCp1252(bytes.left(8));
    const QString sections[] = {"Main", "options", "", head};
    const QString keys[] = {"Name", "KEY", head, "a"};
    // The same text read once into memory answers every lookup alike.
    const platform::ProfileData inMemory = platform::ProfileData::parse(bytes);
    for (const QString &s : sections)
        for (const QString &k : keys) {
            const QString v = platform::GetPrivateProfileString(s, k, "default", file);
            if (v.size() > 254 || inMemory.value(s, k, "default") != v)
                std::abort();
        }

    const QString value = platform::fromCp1252(bytes.mid(8, 40));
    const bool safe = platform::isSafeProfileEntry("Options", "Fuzz", value);
    const bool written = platform::WritePrivateProfileString("Options", "Fuzz", value, file);
    if (written != safe)
        std::abort();
    if (written) {
        // The written value reads back as it was, when the reader has nothing
        // to take off: no blanks at its ends and no quotes around it.
        const auto plainEnd = [](QChar c) {
            return c != u' ' && c != u'\t' && c != u'\v' && c != u'\f' && c != u'"' && c != u'\'';
        };
        const QString back = platform::GetPrivateProfileString("options", "FUZZ", "default", file, 1000);
        if (value.isEmpty() ? !back.isEmpty() : (plainEnd(value.front()) && plainEnd(value.back()) && back != value))
            std::abort();
    }
    return 0;
}
