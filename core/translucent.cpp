#include "core/translucent.h"

#include "core/errorreport.h"
#include "core/frmcon.h"
#include "platform/colors.h"
#include "platform/errors.h"
#include "platform/events.h"
#include "platform/fonts.h"
#include "platform/paths.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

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

QPixmap LoadPicture(const QString &rel)
{
    const QString path = platform::FindAsset(rel);
    if (!platform::PathExists(path))
        throw platform::RuntimeError(platform::err::FileNotFound, QStringLiteral("File not found: ") + rel);
    // Decoded past Qt's pixmap cache, which would keep every picture after
    // its window was unloaded (the splash's and the start window's for the
    // whole session): a picture lives as long as what shows it.
    QImage image;
    if (!image.load(path))
        throw platform::RuntimeError(platform::err::InvalidPicture, QStringLiteral("Invalid picture: ") + rel);
    return QPixmap::fromImage(std::move(image));
}

bool SetProgramIcon()
{
    const QIcon icon(platform::FindAsset(QStringLiteral("skins/program.png")));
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

void LoadFormSkin(QWidget *form, const QString &rel, QPixmap *picture, std::initializer_list<QWidget *> handControls)
{
    IgnoreErrors([&] {
        const QPixmap skin = LoadPicture(rel);
        if (picture)
            *picture = skin;
        SetFormPicture(form, skin);
    });
    const QCursor hand = ProgramHandCursor();
    for (QWidget *w : handControls)
        w->setCursor(hand);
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

void ReturnToFrontWhenDeactivated(QWidget *w, const QEvent *event)
{
    if (event->type() != QEvent::ActivationChange || w->isActiveWindow() || !w->isVisible())
        return;
    QPointer<QWidget> self(w);
    QTimer::singleShot(0, w, [self] {
        if (!self || !self->isVisible() || self->isActiveWindow() || QApplication::activeModalWidget())
            return;
        self->raise();
        self->activateWindow();
    });
}
