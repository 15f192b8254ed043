// Bytes -> text -> bytes must give the bytes back, whatever they are, and the
// decoded text must count as Windows-1252 throughout.
#include "platform/codec.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = platform::fromCp1252(bytes);
    if (text.size() != bytes.size() || !platform::isCp1252(text))
        std::abort();
    bool ok = false;
    const QByteArray back = platform::toCp1252(text, &ok);
    if (!ok || back.size() != bytes.size() || std::memcmp(back.constData(), data, size) != 0)
        std::abort();
    return 0;
}
