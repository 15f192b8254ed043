#pragma once
// The daily chat log files: logs/<name>_<mm-dd-yyyy>.log in the program
// folder, one line "(hh:mm:ss) text" per call, in the code page of every file.
// The callers decide what the line says.
#include <QDateTime>
#include <QString>

// Whether the user logs the lobby chat: the option "Chatlog" is exactly "1".
// Reads the user's option file, letting pending events run once; an option
// file that cannot be reached raises the error to the caller.
bool ChatLogOn();

// The file a line written at the moment t goes to.
QString ChatLogPath(const QString &logName, const QDateTime &t);

// Appends one line with the current time, creating the day's file. The file
// is open only during the call. A log that cannot be written (no "logs"
// folder, a full disk, no permission) is skipped: logging never ends the
// session. Returns whether the line was written.
bool LogLine(const QString &text, const QString &logName);
