#include "core/numberfields.h"

#include "core/numbers.h"

#include <algorithm>

namespace {

// Past 18 digits a whole number may not fit in 64 bits.
constexpr int kMostDigitsRead = 18;

std::optional<int> Within(std::optional<qint64> n, int first, int last)
{
    if (!n || *n < first || *n > last)
        return std::nullopt;
    return static_cast<int>(*n);
}

}  // namespace

std::optional<int> LeadingNumberIn(const QString &field, int first, int last)
{
    return Within(ValLng(field), first, last);
}

std::optional<qint64> PlainDigits(QStringView field, int maxDigits, Negative negative)
{
    const bool minus = negative == Negative::Allowed && field.startsWith(u'-');
    const QStringView digits = minus ? field.mid(1) : field;
    if (digits.isEmpty() || digits.size() > std::min(maxDigits, kMostDigitsRead))
        return std::nullopt;
    qint64 n = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    return minus ? -n : n;
}

std::optional<int> PlainDigitsIn(QStringView field, int maxDigits, int first, int last)
{
    return Within(PlainDigits(field, maxDigits), first, last);
}

std::optional<int> ExactNumberIn(QStringView field, int first, int last)
{
    // Ten digits hold every int; a longer field is a leading zero or out of
    // any int range.
    const std::optional<int> n = Within(PlainDigits(field, 10, Negative::Allowed), first, last);
    if (!n || QString::number(*n) != field)
        return std::nullopt;
    return n;
}
