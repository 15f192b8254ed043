/*
 * Hands each key's section and name to the ini helpers, asking GetIniFile for the path anew on
 * every call.
 */
#include "lobby/options.h"

#include "core/ini.h"

namespace options {

QString Read(const Key &k)
{
    return ReadIni(k.section, k.key, GetIniFile());
}

long Write(const Key &k, const QString &value)
{
    return WriteIni(k.section, k.key, value, GetIniFile());
}

}  // namespace options
