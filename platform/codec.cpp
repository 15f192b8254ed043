#include "platform/codec.h"

#include <array>

namespace platform {

namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the code page is Latin-1.
// The five bytes the code page leaves undefined stand for themselves.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

constexpr std::array<char16_t, 256> makeToUnicode()
{
    std::array<char16_t, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[b] = (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : char16_t(b);
    return t;
}

constexpr std::array<char16_t, 256> kToUnicode = makeToUnicode();

constexpr int kUnencodable = -1;

// The byte for a code point, or kUnencodable.
inline int byteFor(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    switch (u) {
    // The undefined bytes map to the code points of the same value; the other
    // C1 controls (U+0080..U+009F) have no byte of their own.
    case 0x0081: return 0x81;
    case 0x008D: return 0x8D;
    case 0x008F: return 0x8F;
    case 0x0090: return 0x90;
    case 0x009D: return 0x9D;
    case 0x20AC: return 0x80;
    case 0x201A: return 0x82;
    case 0x0192: return 0x83;
    case 0x201E: return 0x84;
    case 0x2026: return 0x85;
    case 0x2020: return 0x86;
    case 0x2021: return 0x87;
    case 0x02C6: return 0x88;
    case 0x2030: return 0x89;
    case 0x0160: return 0x8A;
    case 0x2039: return 0x8B;
    case 0x0152: return 0x8C;
    case 0x017D: return 0x8E;
    case 0x2018: return 0x91;
    case 0x2019: return 0x92;
    case 0x201C: return 0x93;
    case 0x201D: return 0x94;
    case 0x2022: return 0x95;
    case 0x2013: return 0x96;
    case 0x2014: return 0x97;
    case 0x02DC: return 0x98;
    case 0x2122: return 0x99;
    case 0x0161: return 0x9A;
    case 0x203A: return 0x9B;
    case 0x0153: return 0x9C;
    case 0x017E: return 0x9E;
    case 0x0178: return 0x9F;
    default: return kUnencodable;
    }
}

}  // namespace

const std::array<char16_t, 256> &cp1252Table()
{
    return kToUnicode;
}

QString fromCp1252(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    const auto *src = reinterpret_cast<const unsigned char *>(bytes.constData());
    for (qsizetype i = 0, n = bytes.size(); i < n; ++i)
        dst[i] = QChar(kToUnicode[src[i]]);
    return out;
}

QByteArray toCp1252(const QString &text, bool *ok)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char *dst = out.data();
    qsizetype w = 0;
    bool all = true;
    const QChar *src = text.constData();
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const int b = byteFor(src[i].unicode());
        if (b != kUnencodable) {
            dst[w++] = char(b);
            continue;
        }
        all = false;
        dst[w++] = '?';
        // A character outside the basic plane is one character: one '?'.
        if (src[i].isHighSurrogate() && i + 1 < n && src[i + 1].isLowSurrogate())
            ++i;
    }
    out.truncate(w);
    if (ok)
        *ok = all;
    return out;
}

bool isCp1252(QChar c)
{
    return byteFor(c.unicode()) != kUnencodable;
}

bool isCp1252(const QString &text)
{
    for (QChar c : text)
        if (byteFor(c.unicode()) == kUnencodable)
            return false;
    return true;
}

}  // namespace platform
