#include "core/translucent.h"

#include "core/errorreport.h"
#include "core/frmcon.h"
#include "platform/colors.h"
#include "platform/desktopfocus.h"
#include "platform/errors.h"
#include "platform/events.h"
#include "platform/filestatus.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/paths.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

// The opacity of the plain see-through fallback.
constexpr double kFallbackOpacity = 0.8;

QPixmap grabFromScreen(const QRect &area)
{
    QScreen *screen = QGuiApplication::screenAt(area.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // grabWindow(0) takes global coordinates relative to the screen.
    const QRect geometry = screen->geometry();
    return screen->grabWindow(0, area.x() - geometry.x(), area.y() - geometry.y(), area.width(), area.height());
}

DesktopGrabber &grabber()
{
    static DesktopGrabber g;
    return g;
}

QPixmap grabDesktop(const QRect &area)
{
    return grabber() ? grabber()(area) : grabFromScreen(area);
}

}  // namespace

namespace {

// The decoded pictures, shared: a picture is decoded once and every window
// that shows it holds the same pixels. Qt's own pixmap cache is not used, as
// it would keep every picture after its window was unloaded (the splash's and
// the start window's for the whole session). Here a picture stays while
// anything shows it; one nothing shows any more is kept a short while, and
// only a few megabytes of them, so a board closed and opened again (a
// rematch) decodes nothing, and then it goes.
class PictureStore {
public:
    static constexpr qint64 kKeepUnshownMs = 10000;
    static constexpr qint64 kKeepUnshownBytes = 4 * 1024 * 1024;

    QPixmap find(const QString &path, const platform::FileStatus &stamp)
    {
        sweep();
        const auto it = m_kept.find(path);
        if (it == m_kept.end() || !(it->stamp == stamp))
            return QPixmap();
        it->unshownSince = -1;
        return it->picture;
    }

    void keep(const QString &path, const platform::FileStatus &stamp, const QPixmap &picture)
    {
        m_kept.insert(path, Kept{picture, stamp, -1});
    }

    // Pictures nothing else holds are timed from the first look that finds
    // them so; past the time, or past the bytes (oldest first), they go.
    void sweep()
    {
        const qint64 now = platform::Clock::instance().now().toMSecsSinceEpoch();
        qint64 unshownBytes = 0;
        QList<QString> unshown;
        for (auto it = m_kept.begin(); it != m_kept.end();) {
            if (!it->picture.isDetached()) {
                it->unshownSince = -1;
                ++it;
                continue;
            }
            if (it->unshownSince < 0)
                it->unshownSince = now;
            if (now - it->unshownSince >= kKeepUnshownMs || now < it->unshownSince) {
                it = m_kept.erase(it);
                continue;
            }
            unshownBytes += bytesOf(it->picture);
            unshown << it.key();
            ++it;
        }
        if (unshownBytes > kKeepUnshownBytes) {
            std::sort(unshown.begin(), unshown.end(), [this](const QString &a, const QString &b) {
                return m_kept.value(a).unshownSince < m_kept.value(b).unshownSince;
            });
            for (const QString &path : unshown) {
                if (unshownBytes <= kKeepUnshownBytes)
                    break;
                unshownBytes -= bytesOf(m_kept.value(path).picture);
                m_kept.remove(path);
            }
        }
        if (!unshown.isEmpty())
            sweepLater();
    }

private:
    static qint64 bytesOf(const QPixmap &p) { return qint64(p.width()) * p.height() * (p.depth() / 8); }

    // Idle, the program still lets go of what nothing shows.
    void sweepLater()
    {
        if (m_sweepQueued || !QCoreApplication::instance())
            return;
        m_sweepQueued = true;
        QTimer::singleShot(kKeepUnshownMs + 500, QCoreApplication::instance(), [this] {
            m_sweepQueued = false;
            sweep();
        });
    }

    struct Kept {
        QPixmap picture;
        platform::FileStatus stamp;
        qint64 unshownSince = -1;  // ms, -1 while something holds it
    };
    QHash<QString, Kept> m_kept;
    bool m_sweepQueued = false;
};

PictureStore &pictureStore()
{
    static PictureStore *store = new PictureStore;  // lives as long as the program
    return *store;
}

}  // namespace

QPixmap LoadPicture(const QString &rel)
{
    const QString path = platform::FindAsset(rel);
    if (!platform::PathExists(path))
        throw platform::RuntimeError(platform::err::FileNotFound, QStringLiteral("File not found: ") + rel);
    // A file changed on disk (its size, time or identity) is decoded afresh.
    const platform::FileStatus stamp = platform::FileStatusOf(path);
    if (QPixmap kept = pictureStore().find(path, stamp); !kept.isNull())
        return kept;
    QImage image;
    if (!image.load(path))
        throw platform::RuntimeError(platform::err::InvalidPicture, QStringLiteral("Invalid picture: ") + rel);
    const QPixmap picture = QPixmap::fromImage(std::move(image));
    pictureStore().keep(path, stamp, picture);
    return picture;
}

bool SetProgramIcon(const QString &shippedFolder)
{
    const QString rel = QStringLiteral("skins/program.png");
    const QIcon icon(shippedFolder.isEmpty() ? platform::FindAsset(rel) : shippedFolder + u'/' + rel);
    if (icon.availableSizes().isEmpty())
        return false;  // no icon file: the window system's own stays
    QApplication::setWindowIcon(icon);
    return true;
}

void SetFormPicture(QWidget *form, const QPixmap &picture)
{
    if (!form)
        return;
    QPalette palette = form->palette();
    palette.setBrush(QPalette::Window, QBrush(picture));
    form->setPalette(palette);
    form->setAutoFillBackground(true);
}

bool LoadFormSkin(QWidget *form, const QString &rel, QPixmap *picture, std::initializer_list<QWidget *> handControls)
{
    bool loaded = false;
    IgnoreErrors([&] {
        const QPixmap skin = LoadPicture(rel);
        if (picture)
            *picture = skin;
        SetFormPicture(form, skin);
        loaded = true;
    });
    const QCursor hand = ProgramHandCursor();
    for (QWidget *w : handControls)
        w->setCursor(hand);
    return loaded;
}

void ShowOwnFace(QLabel *control, const QString &caption)
{
    if (!control)
        return;
    // A click area made see-through also stopped its ground being painted;
    // both go, or the plate's ground is whatever was drawn there before.
    control->setAttribute(Qt::WA_TranslucentBackground, false);
    control->setAttribute(Qt::WA_NoSystemBackground, false);
    control->setTextFormat(Qt::PlainText);
    control->setText(caption);
    control->setAlignment(Qt::AlignCenter);
    control->setFrameShape(QFrame::Box);
    control->setFont(platform::MakeFont(QStringLiteral("Verdana"), 6.75, true));
    QPalette palette = control->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, QColor(24, 30, 56));
        palette.setColor(group, QPalette::WindowText, Qt::white);
    }
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

DesktopGrabber setDesktopGrabber(DesktopGrabber g)
{
    DesktopGrabber previous = grabber();
    grabber() = std::move(g);
    return previous;
}

void MakeFormTranslucent(QWidget *form, long &colour)
{
    if (colour == 0)
        colour = platform::RGB(0, 0, 200);
    if (!form)
        return;
    const QColor tint = platform::FromBGR(colour);

    // Hidden first, so the desktop behind it is repainted before the copy.
    IgnoreErrors([&] {
        form->hide();
        platform::DoEvents();
    });

    // The window's inner area, in desktop pixels.
    QPixmap desktop;
    IgnoreErrors([&] { desktop = grabDesktop(form->geometry()); });

    if (desktop.isNull()) {
        // No copy of the desktop to be had (the display server keeps it to
        // itself): the tint over a see-through window looks much the same.
        IgnoreErrors([&] {
            QPalette palette = form->palette();
            palette.setColor(QPalette::Window, tint);
            form->setPalette(palette);
            form->setAutoFillBackground(true);
            form->setWindowOpacity(kFallbackOpacity);
        });
    } else {
        IgnoreErrors([&] {
            // Each pixel becomes the colour AND the pixel: with the default
            // colour only the blue of the desktop stays.
            QImage image = desktop.toImage().convertToFormat(QImage::Format_RGB32);
            QPainter painter(&image);
            painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            painter.fillRect(image.rect(), tint);
            painter.end();
            SetFormPicture(form, QPixmap::fromImage(image));
        });
    }
    IgnoreErrors([&] { form->show(); });
}

void MakeFormTranslucent(QWidget *form)
{
    long colour = 0;
    MakeFormTranslucent(form, colour);
}

void StyleStartWindow(QWidget *w)
{
    w->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    w->setFont(platform::MakeFont(QStringLiteral("Silkscreen"), 6.75));
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, Qt::black);
    w->setPalette(palette);
    w->setAutoFillBackground(true);
    const QString slate = platform::FromBGR(platform::clrSlate).name();
    w->setStyleSheet(QStringLiteral("QLabel { color: white; background: transparent; }"
                                    "QListWidget, QLineEdit { background: %1; color: white; border: 1px solid #6a7a90; }"
                                    // Passwords show as a row of "*".
                                    "QLineEdit { lineedit-password-character: 42; }"
                                    "QPushButton { background: %1; color: white; border: 1px solid #8a9ab0; }"
                                    "QPushButton:disabled { color: #808080; border-color: #505a68; }")
                         .arg(slate));
}

void StyleLobbyToolWindow(QWidget *w, const QString &extraStyle)
{
    w->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    w->setFont(platform::MakeFont(QStringLiteral("Verdana"), 7));
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    w->setPalette(palette);
    w->setAutoFillBackground(true);
    w->setStyleSheet(extraStyle +
                     QStringLiteral("QLabel { color: white; background: transparent; border-color: #8a9ab0; }"));
}

namespace {

// Brings a box that keeps itself in front back in front once the activation
// change that took it away is over; a box being answered keeps the focus.
void BackInFront(QWidget *w)
{
    if (!w->isVisible() || w->isActiveWindow() || QApplication::activeModalWidget())
        return;
    // The focus went to another program (no window of the program's own took
    // it): it stays there, and the box comes back in front with the program.
    if (!platform::ProgramHasFocus() || !QApplication::activeWindow())
        return;
    w->raise();
    w->activateWindow();
}

void BackInFrontLater(QWidget *w)
{
    QPointer<QWidget> self(w);
    QTimer::singleShot(0, w, [self] {
        if (self)
            BackInFront(self);
    });
}

}  // namespace

void ReturnToFrontWhenDeactivated(QWidget *w, const QEvent *event)
{
    // The person coming back to the program (a click on the main window, the
    // task bar, a second start) finds the box in front again, also one that
    // opened while another program had the focus and was never active.
    constexpr char kWatchesReturn[] = "corvanthWatchesReturn";
    if (!w->property(kWatchesReturn).toBool()) {
        w->setProperty(kWatchesReturn, true);
        QObject::connect(qApp, &QGuiApplication::applicationStateChanged, w, [w](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                BackInFrontLater(w);
        });
    }
    if (event->type() != QEvent::ActivationChange || w->isActiveWindow() || !w->isVisible())
        return;
    BackInFrontLater(w);
}
