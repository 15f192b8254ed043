#pragma once
// One value of an INI file by section and key, and the current user's option
// file. Paths may be written with "\" or "/".
#include <QString>

// At most 254 characters; empty when the file, section or key is missing.
QString ReadIni(const QString &section, const QString &key, const QString &file);
// Non-zero on success. Refuses (0) parts holding line breaks or NUL and keys
// that would change the file's structure.
long WriteIni(const QString &section, const QString &key, const QString &value, const QString &file);
// <program folder>/config/<gstrNick>.kvc; makes "config" when missing and lets
// pending events run once.
QString GetIniFile();
