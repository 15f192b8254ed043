/*
 * Builds the program's paths from one base folder and looks up assets below it. The folder is
 * worked out at each call, so a change through setProgramFolder takes effect for the next AppPath
 * or FindAsset. Both turn backslashes into slashes before joining.
 */
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace platform {

namespace {

QString &folderSetting()
{
    static QString folder;
    return folder;
}

QString withSlashes(const QString &path)
{
    return QString(path).replace(u'\\', u'/');
}

QString withoutTrailingSlash(QString path)
{
    // Stops at one character, so the root "/" survives.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

QString join(const QString &folder, const QString &rel)
{
    // Leading slashes of rel are dropped, so it stays relative: "/opt/app" and "//img/a.png" give
    // "/opt/app/img/a.png".
    qsizetype from = 0;
    while (from < rel.size() && rel[from] == u'/')
        ++from;
    if (from == rel.size())
        return folder;
    return (folder.endsWith(u'/') ? folder : folder + u'/') + rel.mid(from);
}

}  // namespace

QString ProgramFolder()
{
    // The folder that was set comes first; setting an empty one brings the defaults back.
    // applicationDirPath needs an application object, hence the current folder before one exists.
    if (!folderSetting().isEmpty())
        return folderSetting();
    if (QCoreApplication::instance())
        return withoutTrailingSlash(QCoreApplication::applicationDirPath());
    return withoutTrailingSlash(QDir::currentPath());
}

void setProgramFolder(const QString &folder)
{
    folderSetting() = withoutTrailingSlash(withSlashes(folder));
}

QString AppPath(const QString &rel)
{
    return join(ProgramFolder(), withSlashes(rel));
}

QString FindAsset(const QString &rel)
{
    const QString exact = AppPath(rel);
    if (QFileInfo::exists(exact))
        return exact;

    // Walk down from the program folder, taking for each part the entry of
    // that exact name or else the first (in name order) that differs only in
    // letter case.
    QString path = ProgramFolder();
    const QStringList parts = withSlashes(rel).split(u'/', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QString direct = join(path, part);
        if (QFileInfo::exists(direct)) {
            path = direct;
            continue;
        }
        // Reached only when the exact part is missing: for "Sound/a.wav" with only "sound" on
        // disk, the walk goes on inside "sound".
        const QStringList entries =
            QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        auto it = std::find_if(entries.begin(), entries.end(), [&](const QString &entry) {
            return entry.compare(part, Qt::CaseInsensitive) == 0;
        });
        // One part without a match gives up the whole walk, so callers get the exact path and not
        // a half-corrected one.
        if (it == entries.end())
            return exact;
        path = join(path, *it);
    }
    return path;
}

std::optional<QString> SafeComponent(const QString &name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return std::nullopt;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        // The test below 0x20 covers NUL, tabs and line breaks.
        if (u < 0x20 || u == u'/' || u == u'\\' || u == u'*' || u == u'?' || u == u':')
            return std::nullopt;
    }
    return name;
}

bool PathExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

}  // namespace platform
