#include "tests/support/qtprinters.h"

void PrintTo(const QString &text, std::ostream *os)
{
    // Wire lines carry CR, tabs and the odd control byte; shown raw they
    // would break the failure's lines or vanish.
    QString shown;
    shown.reserve(text.size() + 2);
    shown += u'"';
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'"': shown += QStringLiteral("\\\""); break;
        case u'\\': shown += QStringLiteral("\\\\"); break;
        case u'\r': shown += QStringLiteral("\\r"); break;
        case u'\n': shown += QStringLiteral("\\n"); break;
        case u'\t': shown += QStringLiteral("\\t"); break;
        default:
            if (u < 0x20 || (u >= 0x7f && u < 0xa0))
                shown += QStringLiteral("\\u%1").arg(unsigned(u), 4, 16, QLatin1Char('0'));
            else
                shown += c;  // surrogate pairs stay together: converted once below
        }
    }
    shown += u'"';
    *os << shown.toStdString();
}

void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        *os << (i ? ", " : " ");
        PrintTo(list[i], os);
    }
    *os << (list.isEmpty() ? "}" : " }");
}
