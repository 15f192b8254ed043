#include "core/frmsplash.h"

#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmstart.h"
#include "core/syshelpers.h"
#include "core/translucent.h"
#include "platform/paths.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

namespace {
const QString kLoading = QStringLiteral("Loading");

// Switches a timer on without restarting it when it already runs.
void KeepRunning(platform::Timer *timer)
{
    if (!timer->Enabled())
        timer->setEnabled(true);
}
}  // namespace

frmsplash::frmsplash()
{
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);
    // The splash is its picture: of a fixed size, which a compositor's
    // maximise or full screen leaves as it is.
    setFixedSize(400, 250);

    lblloading = new QLabel(kLoading, this);
    lblloading->setTextFormat(Qt::PlainText);
    lblloading->setAlignment(Qt::AlignCenter);
    lblloading->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    tmrload = new platform::Timer(this);
    tmrload->setInterval(2000);
    tmrload->onTick = [this] { tmrload_Timer(); };
    tmrremovepanel = new platform::Timer(this);
    tmrremovepanel->setInterval(6000);
    tmrremovepanel->onTick = [this] { tmrremovepanel_Timer(); };
    tmrblink = new platform::Timer(this);
    tmrblink->setInterval(750);
    tmrblink->onTick = [this] { tmrblink_Timer(); };
}

frmsplash::~frmsplash() = default;

void frmsplash::closeEvent(QCloseEvent *event)
{
    // The splash leaves by itself when it hands over to the start window;
    // hidden earlier, its clocks would run on out of sight.
    event->ignore();
}

void frmsplash::Form_Load()
{
    // Without its picture the splash is a black panel; nothing else needs it.
    IgnoreErrors([this] {
        Picture = LoadPicture(QStringLiteral("skins/splash.jpg"));
        SetFormPicture(this, Picture);
        setFixedSize(Picture.size());
    });
    lblloading->setGeometry(0, height() - 40, width(), 20);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The tray window stays hidden while the splash shows; it comes with the
    // tray icon.
    tmrremovepanel->setEnabled(true);
    tmrblink->setEnabled(true);
    tmrload->setEnabled(true);
}

void frmsplash::tmrblink_Timer()
{
    lblloading->setText(lblloading->text().isEmpty() ? kLoading : QString());
}

void frmsplash::tmrload_Timer()
{
    tmrload->setEnabled(false);
    KeepRunning(tmrblink);
    // Temporary server lists left by earlier runs: "tmp" in this case only.
    const QDir folder(platform::ProgramFolder());
    const QStringList files = folder.entryList({QStringLiteral("*.ini")}, QDir::Files);
    for (const QString &name : files) {
        if (name.startsWith(QStringLiteral("tmp"), Qt::CaseSensitive))
            QFile::remove(folder.filePath(name));
    }
    Pause(0.5);
    KeepRunning(tmrremovepanel);
}

void frmsplash::tmrremovepanel_Timer()
{
    // Once only, however long the start window takes to load.
    tmrremovepanel->setEnabled(false);
    tmrblink->setEnabled(false);
    IgnoreErrors([] { Forms::get<frmstart>().show(); });
    Forms::unload<frmsplash>();
}
