#include "platform/userfolder.h"

#include "platform/paths.h"
#include "platform/profile.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace platform {

namespace {

const QString kRecordName = QStringLiteral(".shipped-files");
const QByteArray kRecordHeader = "corvanth shipped files 1";
const QString kSettings = QStringLiteral("settings.ini");
const QString kSettingsSection = QStringLiteral("Settings");

// A file's size and modification time (ms since the epoch); -1 when missing.
struct Stamp {
    qint64 size = -1;
    qint64 time = -1;
    bool operator==(const Stamp &) const = default;
};

Stamp stampOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    return {info.size(), info.lastModified().toMSecsSinceEpoch()};
}

struct Entry {
    Stamp shipped;  // the shipped file as last copied
    Stamp copy;     // the user's copy right after that
};

struct Record {
    QHash<QString, Entry> files;
    QHash<QString, QString> settings;  // [Settings] as last shipped, keys folded to lower case
};

Record readRecord(const QString &userFolder)
{
    Record record;
    QFile file(userFolder + u'/' + kRecordName);
    if (!file.open(QIODevice::ReadOnly))
        return record;
    if (file.readLine().trimmed() != kRecordHeader)
        return record;  // another format: as if none, nothing of the user's is lost
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine());
        const QString trimmed = line.endsWith(u'\n') ? line.chopped(1) : line;
        const QStringList f = trimmed.split(u'\t');
        if (f.size() == 6 && f[0] == u"f") {
            Entry e;
            e.shipped = {f[1].toLongLong(), f[2].toLongLong()};
            e.copy = {f[3].toLongLong(), f[4].toLongLong()};
            record.files.insert(f[5], e);
        } else if (f.size() >= 3 && f[0] == u"s") {
            record.settings.insert(f[1].toLower(), f.mid(2).join(u'\t'));
        }
    }
    return record;
}

bool writeRecord(const QString &userFolder, const Record &record)
{
    QSaveFile file(userFolder + u'/' + kRecordName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(kRecordHeader + '\n');
    QStringList names = record.files.keys();
    names.sort();
    for (const QString &name : names) {
        const Entry &e = record.files[name];
        file.write(QStringLiteral("f\t%1\t%2\t%3\t%4\t%5\n")
                       .arg(e.shipped.size)
                       .arg(e.shipped.time)
                       .arg(e.copy.size)
                       .arg(e.copy.time)
                       .arg(name)
                       .toUtf8());
    }
    QStringList keys = record.settings.keys();
    keys.sort();
    for (const QString &key : keys)
        file.write(QStringLiteral("s\t%1\t%2\n").arg(key, record.settings[key]).toUtf8());
    return file.commit();
}

// The keys of a profile's section, in the file's order (the values are read
// through the profile reader, which has the final say on them).
QStringList sectionKeys(const QString &path, const QString &section)
{
    QStringList keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    bool inside = false;
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inside = line.compare(u'[' + section + u']', Qt::CaseInsensitive) == 0;
        } else if (inside && !line.startsWith(u';')) {
            const qsizetype eq = line.indexOf(u'=');
            if (eq > 0)
                keys << line.left(eq).trimmed();
        }
    }
    return keys;
}

QHash<QString, QString> settingsOf(const QString &path)
{
    QHash<QString, QString> values;
    for (const QString &key : sectionKeys(path, kSettingsSection))
        values.insert(key.toLower(), GetPrivateProfileString(kSettingsSection, key, QString(), path));
    return values;
}

bool sameContent(const QString &a, const QString &b)
{
    QFile fa(a);
    QFile fb(b);
    return fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly) && fa.readAll() == fb.readAll();
}

bool copyFile(const QString &from, const QString &to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(in.readAll());
    return out.commit();
}

// Where an install puts the shipped files for the program in folder bin:
// <prefix>/share/corvanth.
QString installedShippedFolder(const QString &bin)
{
    return QDir::cleanPath(bin + QStringLiteral("/../share/corvanth"));
}

// The user's settings.ini takes the newly shipped value of every key the user
// left as it was last shipped, every key it lacks, and the version; the
// user's own values stay. The user's file keeps its other lines.
bool mergeSettings(const QString &shippedFile, const QString &userFile, const QHash<QString, QString> &lastShipped)
{
    // The user's keys as they stand before the merge: a key written below is
    // one of the shipped keys, which are each looked at once.
    const QStringList userKeys = sectionKeys(userFile, kSettingsSection);
    for (const QString &key : sectionKeys(shippedFile, kSettingsSection)) {
        const QString now = GetPrivateProfileString(kSettingsSection, key, QString(), shippedFile);
        const QString mine = GetPrivateProfileString(kSettingsSection, key, QString(), userFile);
        const bool userHasKey = userKeys.contains(key, Qt::CaseInsensitive);
        const auto before = lastShipped.constFind(key.toLower());
        const bool leftAsShipped = before != lastShipped.constEnd() && *before == mine;
        // The version names the program installed, never a choice of the user's.
        const bool programsOwn = key.compare(QLatin1String("Version"), Qt::CaseInsensitive) == 0;
        if ((!userHasKey || leftAsShipped || programsOwn) && mine != now) {
            if (!WritePrivateProfileString(kSettingsSection, key, now, userFile))
                return false;
        }
    }
    return true;
}

}  // namespace

bool HoldsShippedFiles(const QString &folder)
{
    return QFileInfo(folder + QStringLiteral("/skins")).isDir() && QFileInfo(folder + u'/' + kSettings).isFile();
}

bool CanWriteFolder(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(folder + QStringLiteral("/.corvanth-write-XXXXXX"));
    return probe.open();
}

QString ShippedFilesOf(const QString &exeDir)
{
    const QString here = QDir::cleanPath(exeDir);
    if (HoldsShippedFiles(here))
        return here;
    const QString shipped = installedShippedFolder(here);
    return HoldsShippedFiles(shipped) ? shipped : QString();
}

ProgramFolderChoice ChooseProgramFolder(const QString &exeDir, const QString &dataHome,
                                        const std::function<bool(const QString &)> &canWrite)
{
    const QString here = QDir::cleanPath(exeDir);
    const QString shipped = installedShippedFolder(here);
    const bool shippedHere = HoldsShippedFiles(here);
    if (shippedHere && canWrite(here))
        return {ProgramFolderChoice::Beside, here, {}};
    if (HoldsShippedFiles(shipped)) {
        const QString user = QDir::cleanPath(dataHome + QStringLiteral("/corvanth"));
        // Installed into the user's own data folder (a prefix of ~/.local):
        // the shipped files are the user's, and the program works on them.
        const QString canonicalUser = QFileInfo(user).canonicalFilePath();
        if (user == shipped || (!canonicalUser.isEmpty() && canonicalUser == QFileInfo(shipped).canonicalFilePath()))
            return {canWrite(shipped) ? ProgramFolderChoice::Beside : ProgramFolderChoice::Unwritable, shipped, {}};
        return {ProgramFolderChoice::Installed, user, shipped};
    }
    // Nothing installed beside: the executable's folder as it is, when it can
    // be written (the program says what it misses there).
    if (canWrite(here))
        return {ProgramFolderChoice::Beside, here, {}};
    return {ProgramFolderChoice::Unwritable, here, {}};
}

QString UserDataHome()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/.local/share"));
}

QString UpdateUserFolder(const QString &shipped, const QString &userFolder)
{
    if (!QDir().mkpath(userFolder) || !CanWriteFolder(userFolder))
        return userFolder;

    const Record before = readRecord(userFolder);
    Record after;
    bool changed = false;
    const QDir from(shipped);
    QDirIterator it(shipped, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString rel = from.relativeFilePath(source);
        const QString target = userFolder + u'/' + rel;
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(target))
                return QFileInfo(target).absolutePath();
            continue;
        }
        const Stamp now = stampOf(source);
        const auto known = before.files.constFind(rel);
        if (known != before.files.constEnd() && known->shipped == now) {
            after.files.insert(rel, *known);  // shipped as before: the user's copy, whatever it is, stays
            continue;
        }
        changed = true;
        const Stamp mine = stampOf(target);
        // Without a record of it (a record lost, or a file shipped anew that
        // the user already had), a copy the same as the shipped file is one
        // the user never changed.
        const bool untouched = known != before.files.constEnd() ? known->copy == mine
                                                                : mine.size == now.size && sameContent(source, target);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return QFileInfo(target).absolutePath();
        if (mine.size < 0 || untouched) {
            if (!copyFile(source, target))
                return target;
            after.files.insert(rel, {now, stampOf(target)});
        } else if (rel == kSettings) {
            if (!mergeSettings(source, target, before.settings))
                return target;
            // Still the user's own: the next upgrade merges again.
            after.files.insert(rel, {now, {}});
        } else {
            after.files.insert(rel, {now, {}});  // the user's own: kept now and after every upgrade
        }
    }
    if (!changed && after.files.size() == before.files.size())
        return {};
    after.settings = settingsOf(shipped + u'/' + kSettings);
    if (!writeRecord(userFolder, after))
        return userFolder + u'/' + kRecordName;
    return {};
}

QString ShippedSettingsFile(const QString &exeDir)
{
    const ProgramFolderChoice choice = ChooseProgramFolder(exeDir, UserDataHome());
    const QString folder = choice.kind == ProgramFolderChoice::Installed ? choice.shipped : choice.folder;
    return folder + u'/' + kSettings;
}

QString SetUpProgramFolder(const QString &exeDir)
{
    const ProgramFolderChoice choice = ChooseProgramFolder(exeDir, UserDataHome());
    if (choice.kind == ProgramFolderChoice::Unwritable)
        return choice.folder;
    if (choice.kind == ProgramFolderChoice::Installed) {
        const QString failed = UpdateUserFolder(choice.shipped, choice.folder);
        if (!failed.isEmpty())
            return failed;
    }
    setProgramFolder(choice.folder);
    return {};
}

}  // namespace platform
