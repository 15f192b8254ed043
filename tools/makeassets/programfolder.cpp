/*
 * Turns tables of pictures, cursors and sounds into files: layOutProgramFolder walks each table,
 * has the bytes encoded in memory and passes them to writeFileIfChanged, which the reward, shop
 * and statistics picture writers call too. A later step overwrites a file of the same name from an
 * earlier one, so the order of the steps decides which version stays. An error becomes a
 * std::runtime_error through fail and ends the run, with the files written so far left in place.
 */
#include "programfolder.h"
#include "statspictures.h"

#include "cardpictures.h"
#include "curwriter.h"
#include "pastimeassets.h"
#include "musicplayer.h"
#include "shoppictures.h"
#include "pictures.h"
#include "rewardpictures.h"
#include "sounds.h"
#include "wavwriter.h"

#include "platform/profile.h"
#include "platform/version.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtGlobal>

#include <stdexcept>

namespace makeassets {
namespace {

const char *const kFolders[] = {
    "skins", "skins/gameicons", "wavs", "cards", "cards/red", "cards/blue",
    "element", "data", "decks", "bottxt", "config",
};

// All rows belong to the one section at the top. defaultSettings appends Version after the last
// row, so a second section added here would take Version away from [Settings], where
// writeDefaultSettingsIfMissing looks for it.
const char *const kSettingsLines[] = {
    "[Settings]",
    "ServiceWebServer=http://127.0.0.1:6061",
    "SendShift=5",
    "ReceiveShift=7",
    "PartnerSite=http://127.0.0.1:6061/partner.html",
    "HomePage=http://127.0.0.1:6061/",
    "DeckSite=127.0.0.1",
    "SupportEmail=support@corvanth.invalid",
    "SpecialCard=Lorrel",
    "ImageHost=http://127.0.0.1:6061",
};

[[noreturn]] void fail(const QString &what)
{
    throw std::runtime_error(what.toStdString());
}

void makeFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        fail(QStringLiteral("cannot create the folder %1").arg(path));
}

QString below(const QString &programDir, const char *relative)
{
    return QDir(programDir).filePath(QString::fromLatin1(relative));
}

}  // namespace

std::span<const char *const> programFolders()
{
    return kFolders;
}

QByteArray defaultSettings()
{
    QByteArray text;
    for (const char *line : kSettingsLines) {
        text += line;
        text += "\r\n";
    }
    // The program's version as it was built: for the reader of the file; each
    // user's copy follows it after an upgrade.
    text += "Version=" + platform::BuiltVersion().toLatin1() + "\r\n";
    return text;
}

void writeFileIfChanged(const QString &path, const QByteArray &bytes)
{
    QFile existing(path);
    // Sizes are compared first, so a file of another length is not read at all. A file that cannot
    // be opened, missing or not, counts as changed and is written.
    if (existing.open(QIODevice::ReadOnly) && existing.size() == bytes.size() && existing.readAll() == bytes)
        return;
    // Closed before the replacement: Windows does not let a file be renamed over one that is still
    // open.
    existing.close();
    makeFolder(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed write
    // leaves the old file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

QStringList copyHandWrittenFiles(const QString &sourceDir, const QString &programDir)
{
    QStringList copied;
    const QDir source(sourceDir);
    // An empty QDir path means the current directory, so without the first test an empty sourceDir
    // would pass as an existing folder.
    if (sourceDir.isEmpty() || !source.exists())
        return copied;
    QDirIterator it(sourceDir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString relative = source.relativeFilePath(from);
        QFile in(from);
        if (!in.open(QIODevice::ReadOnly))
            fail(QStringLiteral("cannot read %1: %2").arg(from, in.errorString()));
        writeFileIfChanged(QDir(programDir).filePath(relative), in.readAll());
        copied.append(relative);
    }
    // QDirIterator promises no order; sorting makes the result the same on each machine.
    copied.sort();
    return copied;
}

bool writeDefaultSettingsIfMissing(const QString &programDir)
{
    const QString path = below(programDir, "settings.ini");
    if (QFileInfo::exists(path)) {
        // Kept as the user (or a practice run) left it, but for the version,
        // which names the program just built.
        const QString version = platform::BuiltVersion();
        if (platform::GetPrivateProfileString(QStringLiteral("Settings"), QStringLiteral("Version"), QString(), path) !=
                version &&
            !platform::WritePrivateProfileString(QStringLiteral("Settings"), QStringLiteral("Version"), version, path))
            fail(QStringLiteral("cannot write %1").arg(path));
        // False also when the version was just replaced: the result tells only whether the
        // defaults were written.
        return false;
    }
    writeFileIfChanged(path, defaultSettings());
    return true;
}

void layOutProgramFolder(const QString &programDir, const QString &sourceDir)
{
    makeFolder(programDir);
    for (const char *folder : programFolders())
        makeFolder(below(programDir, folder));
    for (const SkinPicture &picture : skinPictures())
        writeFileIfChanged(below(programDir, picture.path), encodeSkin(picture));
    writeRewardPictures(programDir);
    writeShopPictures(programDir);
    for (const CursorPicture &cursor : cursorPictures())
        writeFileIfChanged(below(programDir, cursor.path), encodeCursor(drawCursor(cursor), cursor.hotSpot));
    writeStatsPictures(programDir);
    for (const SoundEffectFile &sound : soundEffectFiles())
        writeFileIfChanged(QDir(below(programDir, "wavs")).filePath(QString::fromLatin1(sound.file)),
                           encodeWav(sound.tone));
    writePastimeAssets(programDir);
    writeMusicPlayerFiles(programDir);
    // Before the hand-written files, so a hand-drawn card picture wins.
    for (const DeckPictures &deck : writeDeckPictures(sourceDir, programDir)) {
        for (const QString &name : deck.refused)
            qWarning("makeassets: deck %s: no picture for the card \"%s\": not a plain file name",
                     qUtf8Printable(deck.deck), qUtf8Printable(name));
    }
    // After the generated files, so a hand-written one replaces its namesake; before the settings,
    // so a settings.ini copied from sourceDir counts as present and has just its version brought
    // up to date.
    copyHandWrittenFiles(sourceDir, programDir);
    writeDefaultSettingsIfMissing(programDir);
}

}  // namespace makeassets
