#pragma once
// Which folder the program works in, and the user's own program folder of an
// installed program.
//
// The program folder is the executable's folder when that folder holds the
// shipped files and can be written: a build, or a folder copied by hand.
// Otherwise, when <exe dir>/../share/corvanth holds the shipped files, the
// program is installed: the shipped files there are read-only, and each user
// works in a program folder of their own, <data home>/corvanth
// ($XDG_DATA_HOME, by default ~/.local/share), made from the shipped files at
// the first start and brought up to date after an upgrade. Nothing is ever
// written below the install prefix.
#include <QString>

#include <functional>

namespace platform {

struct ProgramFolderChoice {
    enum Kind {
        Beside,      // the executable's own folder
        Installed,   // the user's folder, kept from the shipped files
        Unwritable,  // folder cannot be written and nothing else can be used
    };
    Kind kind = Beside;
    QString folder;   // the program folder; for Unwritable the one that cannot be written
    QString shipped;  // Installed: the shipped files
};

// True when folder holds the shipped files (skins/ and settings.ini).
bool HoldsShippedFiles(const QString &folder);
// The shipped files of the program in exeDir: the folder itself (a build or
// a copy) or the install's share/corvanth; empty when neither holds them.
QString ShippedFilesOf(const QString &exeDir);
// True when a file can be made in folder (tried, not guessed from the
// permission bits: root, access lists and read-only mounts all count).
bool CanWriteFolder(const QString &folder);

// The decision alone. canWrite is asked only about exeDir; dataHome is the
// user's data folder (the user's program folder is dataHome/corvanth).
ProgramFolderChoice ChooseProgramFolder(const QString &exeDir, const QString &dataHome,
                                        const std::function<bool(const QString &)> &canWrite = CanWriteFolder);

// $XDG_DATA_HOME, else ~/.local/share.
QString UserDataHome();

// Makes userFolder from the shipped files, or brings it up to date with them.
// A record of the shipped files as last copied (".shipped-files" in the user's
// folder: each file's size and time as shipped and as copied) tells the
// upgrade which files are the user's own:
// - a shipped file that is new or changed since the record is copied when
//   the user's copy is missing or still the one copied last time (same size
//   and time; without a record of it, the same bytes as shipped); a copy the
//   user or the program changed is kept as it is;
// - settings.ini changed by the user takes the newly shipped values of the
//   keys the user left as they were shipped, and keeps the user's own values;
// - files the program writes (options, logs, messages, statistics,
//   snapshots, high scores, playlists) were never shipped or have been
//   changed, so they are kept;
// - while the shipped files are unchanged, nothing is copied.
// Returns an empty text on success, else the folder or file that could not be
// written.
QString UpdateUserFolder(const QString &shipped, const QString &userFolder);

// settings.ini as shipped for the program started from exeDir: the install
// prefix's share/corvanth/settings.ini for an installed program, else the
// program folder's own (a build or a copied folder). What a plain start of
// another user, or of another copy, reads before anyone edits it.
QString ShippedSettingsFile(const QString &exeDir);

// Decides on the program folder for this run and prepares it (the user's
// folder made or brought up to date), then makes it the program folder.
// Returns an empty text on success, else the folder that cannot be written.
QString SetUpProgramFolder(const QString &exeDir);

}  // namespace platform
