#include "core/ini.h"

#include "core/globals.h"
#include "platform/errors.h"
#include "platform/events.h"
#include "platform/filestatus.h"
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
    // Asked for on nearly every line the server sends: the folder's look is
    // shared within a burst of lines, and the names are made again only when
    // the program folder or the nickname changed.
    struct Names {
        QString folder;
        QString nick;
        QString config;
        QString file;  // empty when the nickname names no file
        bool fileMade = false;
    };
    static Names names;
    const QString folder = platform::ProgramFolder();
    if (folder != names.folder || names.config.isEmpty()) {
        names.folder = folder;
        names.config = platform::AppPath("config");
        names.fileMade = false;
    }
    if (!platform::FileStatusOf(names.config).isDir) {
        const bool made = QDir().mkpath(names.config);
        platform::ForgetFileStatus();
        if (!made)
            throw platform::RuntimeError(platform::err::PathFileAccess, "Path/File access error");
    }
    platform::YieldEvents();
    // The nickname comes from the server: it becomes a file name only when it
    // is one safe path component. Before login it is empty, naming ".kvc".
    if (!names.fileMade || gstrNick != names.nick) {
        names.nick = gstrNick;
        const auto name = platform::SafeComponent(gstrNick + ".kvc");
        names.file = name ? names.config + "/" + *name : QString();
        names.fileMade = true;
    }
    return names.file;
}
