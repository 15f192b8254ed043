/*
 * Looks a key up through ReadIni on each call, keeping no copy.
 */
#include "challenges/datavariables.h"

#include "core/ini.h"
#include "platform/paths.h"

QString ReadDataVariable(const QString &key)
{
    return ReadIni(QStringLiteral("Variables"), key, platform::AppPath(QStringLiteral("data.ini")));
}
