#include "lobby/chatlog.h"

#include "lobby/options.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/paths.h"

#include <QFile>

bool ChatLogOn()
{
    return options::Read(options::Chatlog) == QLatin1String("1");
}

QString ChatLogPath(const QString &logName, const QDateTime &t)
{
    return platform::AppPath(QStringLiteral("logs/") + logName + QLatin1Char('_') +
                             t.toString(QStringLiteral("MM-dd-yyyy")) + QStringLiteral(".log"));
}

bool LogLine(const QString &text, const QString &logName)
{
    // One reading of the clock for both the file and the line, so a line
    // written at midnight goes into the day its time stamp names.
    const QDateTime now = platform::Clock::instance().now();
    const QByteArray line =
        platform::toCp1252(QLatin1Char('(') + now.toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(") ") + text +
                           QStringLiteral("\r\n"));
    QFile file(ChatLogPath(logName, now));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const bool written = file.write(line) == line.size();
    return file.flush() && written;
}
