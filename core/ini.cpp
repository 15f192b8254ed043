#include "core/ini.h"

#include "core/globals.h"
#include "platform/errors.h"
#include "platform/events.h"
#include "platform/paths.h"
#include "platform/profile.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString withSlashes(const QString &path)
{
    return QString(path).replace(u'\\', u'/');
}

}  // namespace

QString ReadIni(const QString &section, const QString &key, const QString &file)
{
    return platform::GetPrivateProfileString(section, key, QString(), withSlashes(file), 254);
}

long WriteIni(const QString &section, const QString &key, const QString &value, const QString &file)
{
    return platform::WritePrivateProfileString(section, key, value, withSlashes(file)) ? 1 : 0;
}

QString GetIniFile()
{
    const QString config = platform::AppPath("config");
    if (!QFileInfo(config).isDir()) {
        if (!QDir().mkpath(config))
            throw platform::RuntimeError(platform::err::PathFileAccess, "Path/File access error");
    }
    platform::DoEvents();
    // The nickname comes from the server: it becomes a file name only when it
    // is one safe path component. Before login it is empty, naming ".kvc".
    const auto name = platform::SafeComponent(gstrNick + ".kvc");
    if (!name)
        return QString();
    return config + "/" + *name;
}
