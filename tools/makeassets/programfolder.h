#pragma once
// Lays out the program folder: the folders the program expects, the generated
// pictures, cursors and sounds, the hand-written files and default settings.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <span>

namespace makeassets {

// Folders below the program folder that must exist, even when empty.
std::span<const char *const> programFolders();

// The default settings.ini (CRLF line endings).
QByteArray defaultSettings();

// Writes bytes to path (parents created) unless the file already holds exactly
// these bytes, so an unchanged file keeps its time stamp. Throws
// std::runtime_error when the file cannot be written.
void writeFileIfChanged(const QString &path, const QByteArray &bytes);

// Copies every file below sourceDir (hidden files such as .gitkeep excepted)
// to the same place below programDir, overwriting. A missing sourceDir copies
// nothing. Returns the copied files, relative, with "/".
QStringList copyHandWrittenFiles(const QString &sourceDir, const QString &programDir);

// Writes settings.ini with the defaults when the program folder has none;
// returns whether it wrote one.
bool writeDefaultSettingsIfMissing(const QString &programDir);

// Everything above, in order: folders, pictures, cursors, sounds, the card
// pictures of the decks below sourceDir (a card whose name is no plain file
// name is passed over with a warning), hand-written files (they win over
// generated ones of the same name), settings.
// Throws std::runtime_error on the first failure.
void layOutProgramFolder(const QString &programDir, const QString &sourceDir);

}  // namespace makeassets
