#pragma once
// The command words the client understands, each with the action that handles
// it: the words handled inside the receive loop itself and one handler on
// frmCon per word. A word that has no entry here is ignored like any unknown
// word; each subsystem adds its words as its handlers land.
#include <QString>
#include <QStringList>

class frmCon;

// line: the unscrambled line being dispatched, whole (the word included).
using DispatchHandler = void (*)(frmCon &con, QString &line);

// The action of a command word (exact, case-sensitive), or nullptr.
DispatchHandler FindHandler(const QString &word);
// Every word in the table (tests).
QStringList DispatchWords();
