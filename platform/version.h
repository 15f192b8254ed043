#pragma once
// The program's own version, built in from the project's version: the one
// place a release changes. The server hears it at login and the tray shows it.
#include <QString>

namespace platform {

// "major.minor.revision" of a dotted version. A four-part version names its
// build third and its revision last ("8.2.0.109" is 8.2.109); a shorter one
// is padded with zeros. Empty when the text is no dotted version.
QString ProgramVersionOf(const QString &dotted);

// The version this program was built as, in that form.
QString BuiltVersion();

}  // namespace platform
