#pragma once
// Opening addresses with the desktop. Only http, https, mailto and ftp
// addresses are opened; a word starting with "www." is opened as http.
// Anything else is refused. Tests install a recorder instead of opening.
#include <QString>
#include <QUrl>
#include <functional>

namespace platform {

// The address that would be opened, or an invalid QUrl when it is refused.
QUrl allowedShellUrl(const QString &document);
// Opens the document; returns 33 on success and 2 when refused or failed
// (the old shell's convention: above 32 means success).
long ShellOpenUrl(const QString &document);
// Replaces the opener (tests): receives the allowed URL and returns success.
std::function<bool(const QUrl &)> setShellOpener(std::function<bool(const QUrl &)> opener);

}  // namespace platform
