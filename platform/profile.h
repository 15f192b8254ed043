#pragma once
// Profile (INI) files with the old platform's semantics, our own reader and
// writer (not QSettings):
// - sections and keys match without regard to letter case;
// - blanks around a value are not part of it; a value between double (or
//   single) quotes is read without them;
// - a read returns at most maxChars characters (254 as the program asks);
// - a missing file, section or key reads as the default;
// - a write creates the file and adds the section and key when missing and
//   keeps every other line as it was; a write into a missing folder fails;
// - text is Windows-1252.
// A write whose section, key or value holds CR, LF or NUL, or whose key holds
// "=" or starts with ";" or "[", is refused: text from outside never adds
// lines to a file.
#include <QString>

namespace platform {

QString GetPrivateProfileString(const QString &section, const QString &key, const QString &defaultValue,
                                const QString &file, int maxChars = 254);
// Returns true on success.
bool WritePrivateProfileString(const QString &section, const QString &key, const QString &value,
                               const QString &file);
// True when a write of these parts would be accepted.
bool isSafeProfileEntry(const QString &section, const QString &key, const QString &value);

}  // namespace platform
