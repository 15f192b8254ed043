#pragma once
// How GoogleTest shows Qt's strings in a failure: as text, quoted, with
// control characters escaped, instead of one two-byte object per character.
// Every test file gets this header before its own code (the test programs
// include it on the command line), so the printers are declared wherever an
// EXPECT compares strings; they sit in the global namespace beside QString,
// where GoogleTest's lookup finds them.
#include <QString>
#include <QStringList>
#include <ostream>

void PrintTo(const QString &text, std::ostream *os);
void PrintTo(const QStringList &list, std::ostream *os);
