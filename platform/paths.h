#pragma once
// The program folder and the paths below it. Every program path is relative
// to the program folder (the executable's folder, or the user's own folder of
// an installed program: platform/userfolder.h); callers may write "\" or "/",
// both become "/". Reads of shipped assets fall back to a case-insensitive
// match, since names like "error.WAV" and "error.wav" are mixed.
#include <QString>
#include <optional>

namespace platform {

QString ProgramFolder();                       // no trailing slash
void setProgramFolder(const QString &folder);  // tests and the program's start

// The full path of rel below the program folder ("\" turned into "/").
QString AppPath(const QString &rel);
// Like AppPath, but when no file of that exact name exists, the first entry
// whose every path part matches without regard to letter case is returned.
// When nothing matches, the exact path is returned.
QString FindAsset(const QString &rel);

// Turns a name that came from outside (a nickname, a deck, card or element
// name) into one safe path component, or refuses it. The name is never
// rewritten into another: it is returned unchanged or not at all. Refused:
// the empty name, "." and "..", separators ("/" and "\"), wildcards ("*",
// "?"), ":" and NUL and other control characters.
std::optional<QString> SafeComponent(const QString &name);

// True when a file or folder of exactly this path exists (no wildcards).
bool PathExists(const QString &path);

}  // namespace platform
