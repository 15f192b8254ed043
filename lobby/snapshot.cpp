// The screen is grabbed directly, never through the clipboard, so whatever
// the user keeps there stays untouched. Where the desktop cannot be grabbed
// (Wayland lets no program capture the screen), the program's own windows
// are taken as they are drawn.
#include "lobby/snapshot.h"

#include "core/lang.h"
#include "core/sound.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kMaxNumber = 9999;

// Every screen, each grabbed on its own (a grab covers one screen only) and
// drawn where it stands on the desktop; or, where no screen can be grabbed,
// the program's own windows.
QPixmap grabScreen()
{
    std::vector<ScreenPart> parts;
    for (QScreen *screen : QGuiApplication::screens())
        parts.push_back({screen->geometry(), screen->grabWindow(0)});
    QPixmap desktop = ComposeVirtualDesktop(parts);
    return desktop.isNull() ? ComposeProgramWindows() : desktop;
}

ScreenGrabber &grabber()
{
    static ScreenGrabber g = grabScreen;
    return g;
}

// Every file name below the folder, lower-cased (names are matched without
// regard to case, as on the system the files were first kept on). One walk
// of the tree; linked folders are not entered, so a link cannot lead the walk
// out of the folder or round in a loop.
QSet<QString> namesBelow(const QString &folder)
{
    QSet<QString> names;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        names.insert(it.fileName().toLower());
    }
    return names;
}

bool takeSnapshot()
{
    const QString folder = platform::AppPath(QStringLiteral("snapshots"));
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        throw platform::RuntimeError(platform::err::PathNotFound, QStringLiteral("Path not found"));

    const QSet<QString> used = namesBelow(folder);
    QString target;
    for (int n = 0; n <= kMaxNumber; ++n) {
        const QString name = QStringLiteral("snap%1.bmp").arg(n);
        if (!used.contains(name)) {
            target = folder + QLatin1Char('/') + name;
            break;
        }
    }
    if (target.isEmpty()) {
        ChatNotice(QStringLiteral("Error"), QString(),
                   QStringLiteral("Too much snap shots in the snapshots directory, erase some"), platform::vbRed);
        return false;
    }

    const QPixmap picture = grabber()();
    if (picture.isNull())
        throw platform::RuntimeError(platform::err::InvalidPicture, QStringLiteral("Invalid picture"));
    if (!picture.save(target, "BMP")) {
        QFile::remove(target);  // no half-written file takes the number
        throw platform::RuntimeError(platform::err::PathFileAccess, QStringLiteral("Path/File access error"));
    }

    ChatNotice(QStringLiteral("Snap"), QString(), GetLangText(QStringLiteral("snapshottaken")), platform::vbYellow);
    return true;
}

}  // namespace

QPixmap ComposeVirtualDesktop(const std::vector<ScreenPart> &parts)
{
    QRect desktop;
    for (const ScreenPart &p : parts) {
        if (!p.picture.isNull())
            desktop |= p.geometry;
    }
    if (desktop.isEmpty())
        return {};
    // The places are in the desktop's points; a scaled screen's grab holds
    // more pixels than its place has points (twice as many each way at
    // 200 %). The picture keeps the finest screen's pixels rather than
    // shrinking its grab to the points.
    qreal ratio = 1;
    for (const ScreenPart &p : parts) {
        if (!p.picture.isNull())
            ratio = std::max(ratio, p.picture.devicePixelRatio());
    }
    // At 150 % a point count can stand for half a pixel more than the
    // screen has (2560 pixels are 1707 points): the half pixel is dropped.
    QImage image(int(desktop.width() * ratio), int(desktop.height() * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);  // the corners no screen covers
    QPainter painter(&image);
    for (const ScreenPart &p : parts) {
        if (!p.picture.isNull())
            painter.drawPixmap(p.geometry.translated(-desktop.topLeft()), p.picture);
    }
    painter.end();
    return QPixmap::fromImage(image);
}

QPixmap ComposeProgramWindows()
{
    std::vector<ScreenPart> parts;
    QWidget *active = QApplication::activeWindow();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w == active || !w->isVisible() || w->isMinimized() || (type != Qt::Window && type != Qt::Dialog))
            continue;
        parts.push_back({w->geometry(), w->grab()});
    }
    // The window in use is drawn last, over any it overlaps.
    if (active && active->isVisible() && !active->isMinimized())
        parts.push_back({active->geometry(), active->grab()});
    return ComposeVirtualDesktop(parts);
}

ScreenGrabber setScreenGrabber(ScreenGrabber g)
{
    ScreenGrabber previous = grabber();
    grabber() = g ? std::move(g) : ScreenGrabber(grabScreen);
    return previous;
}

bool TakeSnapshot()
{
    try {
        return takeSnapshot();
    } catch (const platform::RuntimeError &e) {
        platform::MsgBox(QStringLiteral("Error Occured in SnapShot. Error #: %1, %2").arg(e.number()).arg(e.description()),
                         platform::vbOKOnly);
        return false;
    }
}

void frmchildchat::trigger_snapshot_Click()
{
    PlaySoundEffect(sndSnapshot);
    TakeSnapshot();
}

void frmchildchat::wireSnapshots()
{
    connect(trigger_snapshot, &ClickLabel::Click, this, &frmchildchat::trigger_snapshot_Click);
}
