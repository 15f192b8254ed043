/*
 * Text passes through allowedShellUrl before ShellOpenUrl hands the resulting URL to the installed
 * opener or, when none is set, to the desktop.
 */
#include "platform/shell.h"

#include <QDesktopServices>

namespace platform {

namespace {

// An empty function means the desktop opens the URL, so passing {} to setShellOpener brings that
// back.
std::function<bool(const QUrl &)> &opener()
{
    static std::function<bool(const QUrl &)> o;
    return o;
}

bool openWithDesktop(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

}  // namespace

QUrl allowedShellUrl(const QString &document)
{
    QString text = document.trimmed();
    if (text.isEmpty())
        return {};
    // Without a scheme the text would parse as a relative URL and be refused below.
    if (text.startsWith(u"www.", Qt::CaseInsensitive))
        text.prepend(u"http://");

    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid() || url.isRelative())
        return {};
    const QString scheme = url.scheme().toLower();  // QUrl keeps it as written
    // A mailto address sits in the path, not the host: "mailto:?subject=x" is refused.
    if (scheme == u"mailto")
        return url.path().isEmpty() ? QUrl() : url;
    if (scheme == u"http" || scheme == u"https" || scheme == u"ftp")
        return url.host().isEmpty() ? QUrl() : url;
    return {};
}

long ShellOpenUrl(const QString &document)
{
    const QUrl url = allowedShellUrl(document);
    if (!url.isValid())
        return 2;
    const bool opened = opener() ? opener()(url) : openWithDesktop(url);
    return opened ? 33 : 2;
}

std::function<bool(const QUrl &)> setShellOpener(std::function<bool(const QUrl &)> o)
{
    auto previous = opener();
    opener() = std::move(o);
    return previous;
}

}  // namespace platform
