/*
 * Reads numbers out of text, narrows them to whole numbers, does 64-bit arithmetic that stops at
 * the ends of its range, and writes a double back as text. Val turns the start of a text into a
 * finite double, which CLngSafe can round to 64 bits; CIntSafe goes through CLngSafe and then
 * clamps to int. Text without a number therefore ends as 0 and a number too large as the nearest
 * limit. The functions share no state and can be called in any order.
 */
#include "core/numbers.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

bool isSkipped(QChar c)
{
    // Dropped even between digits, so "1 2" reads as 12; a carriage return is not in the set and
    // ends the number.
    return c == u' ' || c == u'\t' || c == u'\n';
}

// "&H1F" / "&O17": whole numbers of up to 16 (32) bits take the sign of a
// 16-bit (32-bit) value, as the old reader gave them.
double radixNumber(const QString &text, int start, int radix)
{
    quint64 value = 0;
    int digits = 0;
    for (int i = start; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isSkipped(c))
            continue;
        const char16_t u = c.unicode();
        int d = -1;
        if (u >= u'0' && u <= u'9')
            d = u - u'0';
        else if (radix == 16 && u >= u'a' && u <= u'f')
            d = u - u'a' + 10;
        else if (radix == 16 && u >= u'A' && u <= u'F')
            d = u - u'A' + 10;
        if (d < 0 || d >= radix)
            break;
        // Tested before multiplying, so that value cannot wrap: sixteen hexadecimal F digits still
        // fit, a seventeenth ends the number and the digits read so far count.
        if (value > (std::numeric_limits<quint64>::max() >> 4))
            break;  // longer than any whole number the reader knew
        value = value * static_cast<quint64>(radix) + static_cast<quint64>(d);
        ++digits;
    }
    if (digits == 0)
        return 0.0;
    // The size of the value decides the sign, not the count of digits: "&HFFFF" and "&H0000FFFF"
    // both give -1, while "&H10000" gives 65536.
    if (value <= 0xFFFF)
        return static_cast<double>(static_cast<qint16>(static_cast<quint16>(value)));
    if (value <= 0xFFFFFFFFull)
        return static_cast<double>(static_cast<qint32>(static_cast<quint32>(value)));
    return static_cast<double>(value);
}

}  // namespace

double Val(const QString &text)
{
    // Collect the characters of the number (skipped characters dropped) and
    // let strtod read them; the grammar below only lets a number through.
    std::string number;
    number.reserve(32);
    int i = 0;
    const int n = static_cast<int>(text.size());
    auto skip = [&] {
        while (i < n && isSkipped(text.at(i)))
            ++i;
    };
    skip();
    // The letter must follow the "&" directly and no sign may come before it: "& H1F" and "-&H1F"
    // fall through to the decimal reading and give 0.
    if (i + 1 < n && text.at(i) == u'&') {
        const QChar r = text.at(i + 1).toUpper();
        if (r == u'H')
            return radixNumber(text, i + 2, 16);
        if (r == u'O')
            return radixNumber(text, i + 2, 8);
    }
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
        number += static_cast<char>(text.at(i).unicode());
        ++i;
    }
    bool mantissaDigits = false;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (isSkipped(c))
            continue;
        if (c >= u'0' && c <= u'9') {
            number += static_cast<char>(c.unicode());
            mantissaDigits = true;
        } else if (c == u'.' && !point) {
            number += '.';
            point = true;
        } else {
            break;
        }
    }
    // A lone sign or point ends here, as does an exponent with no digits before it, such as "E5".
    if (!mantissaDigits)
        return 0.0;
    // Exponent: E or D, an optional sign and at least one digit.
    if (i < n && (text.at(i).toUpper() == u'E' || text.at(i).toUpper() == u'D')) {
        // Kept apart until a digit is seen, so "5E+" still reads as 5. D is written as e, the form
        // strtod knows: "1D3" gives 1000.
        std::string exponent = "e";
        int j = i + 1;
        while (j < n && isSkipped(text.at(j)))
            ++j;
        if (j < n && (text.at(j) == u'+' || text.at(j) == u'-'))
            exponent += static_cast<char>(text.at(j++).unicode());
        bool expDigits = false;
        for (; j < n; ++j) {
            const QChar c = text.at(j);
            if (isSkipped(c))
                continue;
            if (c < u'0' || c > u'9')
                break;
            if (exponent.size() < 12)  // far beyond any double's range already
                exponent += static_cast<char>(c.unicode());
            expDigits = true;
        }
        if (expDigits)
            number += exponent;
    }
    double v = std::strtod(number.c_str(), nullptr);
    // "1E999" comes back from strtod as infinity; callers get the largest finite double instead.
    if (std::isinf(v))
        v = v > 0 ? DBL_MAX : -DBL_MAX;
    if (std::isnan(v))
        v = 0.0;
    return v;
}

qint64 CLngSafe(double value)
{
    // NaN fails every comparison below and would reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    // 2^63 is exactly representable; anything at or above it is clamped.
    if (value >= 9223372036854775808.0)
        return std::numeric_limits<qint64>::max();
    if (value < -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    // 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(value);  // halves to even in the default mode
    if (r >= 9223372036854775808.0)
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(r);
}

int CIntSafe(double value)
{
    const qint64 v = CLngSafe(value);
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

qint64 SatAdd(qint64 a, qint64 b)
{
    // A sum overflows only when both numbers have the same sign, so the sign of b tells which end
    // was passed.
    qint64 sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

qint64 SatSub(qint64 a, qint64 b)
{
    qint64 difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference))
        return difference;
    // Taking away a negative b can only overflow upwards, a positive one only downwards.
    return b < 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

qint64 SatMul(qint64 a, qint64 b)
{
    qint64 product = 0;
    if (!__builtin_mul_overflow(a, b, &product))
        return product;
    // Zero never overflows, so the signs alone give the end: the lowest value times -1 gives the
    // highest.
    return (a < 0) != (b < 0) ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

QString NumberText(double value)
{
    // NaN is not below 0, so it is written as the largest double.
    if (!std::isfinite(value))
        value = value < 0 ? std::numeric_limits<double>::lowest() : std::numeric_limits<double>::max();
    // Whole numbers a 64-bit integer holds exactly are written through it.
    if (value == std::trunc(value) && std::fabs(value) < 9.0e15)
        return QString::number(static_cast<qint64>(value));
    QString text = QString::number(value, 'f', 6);
    if (text.contains(u'.')) {
        // The zeros stop at the point, so 1e16 keeps its own: "0.100000" becomes "0.1".
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // A tiny negative such as -0.0000001 rounds to "-0.000000" and is trimmed to "-0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}
