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
#include <QByteArray>
#include <QHash>
#include <QString>

namespace platform {

// A profile read once into memory: every lookup answers as
// GetPrivateProfileString would on a file holding the same bytes, without
// reading them again. Parsing is linear in the text.
class ProfileData {
public:
    ProfileData() = default;
    static ProfileData parse(const QByteArray &bytes);
    QString value(const QString &section, const QString &key, const QString &defaultValue = QString(),
                  int maxChars = 254) const;

private:
    // Folded section name -> folded key name -> value (quotes taken off).
    // Only the first section of a name and the first key of a name in it
    // count.
    QHash<QString, QHash<QString, QString>> m_sections;
};

QString GetPrivateProfileString(const QString &section, const QString &key, const QString &defaultValue,
                                const QString &file, int maxChars = 254);
// Returns true on success.
bool WritePrivateProfileString(const QString &section, const QString &key, const QString &value,
                               const QString &file);
// True when a write of these parts would be accepted.
bool isSafeProfileEntry(const QString &section, const QString &key, const QString &value);

}  // namespace platform
