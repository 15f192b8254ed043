/*
 * Reduces the project's dotted version to three plain numbers, refusing text with any malformed
 * part, and works out the built version once, at the first call.
 */
#include "platform/version.h"

#include <QStringList>

namespace platform {

// Written by the build from the project's version.
extern const char kProjectVersion[];

QString ProgramVersionOf(const QString &dotted)
{
    const QStringList parts = dotted.trimmed().split(u'.');
    if (parts.isEmpty() || parts.size() > 4)
        return {};
    QStringList numbers;
    for (const QString &part : parts) {
        bool ok = false;
        const uint n = part.toUInt(&ok);
        // toUInt alone would accept a sign, as in "8.+2".
        if (!ok || part.isEmpty() || !part.front().isDigit())
            return {};
        // Rewriting the number drops leading zeros: "8.02" ends as "8.2.0".
        numbers << QString::number(n);
    }
    while (numbers.size() < 3)
        numbers << QStringLiteral("0");
    if (numbers.size() == 4)
        numbers.removeAt(2);
    return numbers.join(u'.');
}

QString BuiltVersion()
{
    static const QString version = ProgramVersionOf(QString::fromLatin1(kProjectVersion));
    return version;
}

}  // namespace platform
