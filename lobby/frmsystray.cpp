#include "lobby/frmsystray.h"

#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmmain.h"
#include "core/globals.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "lobby/frmchildchat.h"
#include "platform/program.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

namespace {

constexpr int kTipLength = 63;  // the tip field holds 64 characters with its end mark

// The program's icon; a plain drawn one when the program has none, since a
// notification-area entry without a picture is not shown.
QIcon ProgramIcon()
{
    QIcon icon = QApplication::windowIcon();
    if (!icon.isNull())
        return icon;
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x20, 0x30, 0x80));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(2, 2, 28, 28);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(18);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("C"));
    painter.end();
    return QIcon(pixmap);
}

// Brings the program's main window (or, before it exists, whichever window
// of the program is showing) to the front.
void BringProgramToFront()
{
    QWidget *target = nullptr;
    if (frmmain *main = Forms::loaded<frmmain>(); main && main->isVisible())
        target = main;
    if (!target) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows) {
            if (w->isVisible() && !qobject_cast<QMenu *>(w) && !qobject_cast<frmsystray *>(w)) {
                target = w;
                break;
            }
        }
    }
    if (!target)
        return;
    if (target->isMinimized())
        target->showNormal();
    target->raise();
    target->activateWindow();
}

QString ServicePage(const QString &path)
{
    return ServiceWebServer() + path;
}

}  // namespace

QString TrayTip()
{
    return (QStringLiteral("Corvanth ") + ProgramVersion()).left(kTipLength);
}

frmsystray::frmsystray()
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setWindowIcon(ProgramIcon());

    mPopUp = new QMenu(QStringLiteral("Systray"), this);
    mnushow = mPopUp->addAction(QStringLiteral("Show Corvanth"));
    mnucexit = mPopUp->addAction(QStringLiteral("Exit Corvanth"));
    hr1 = mPopUp->addSeparator();
    mnucdecks = mPopUp->addAction(QStringLiteral("Corvanth Playing Decks"));
    mnuforums = mPopUp->addAction(QStringLiteral("Corvanth Forums"));
    mnuwebsite = mPopUp->addAction(QStringLiteral("Corvanth Website"));
    hr2 = mPopUp->addSeparator();
    mnuvq = mPopUp->addAction(QString());

    connect(mnushow, &QAction::triggered, this, &frmsystray::mnushow_Click);
    connect(mnucexit, &QAction::triggered, this, &frmsystray::mnucexit_Click);
    connect(mnucdecks, &QAction::triggered, this, &frmsystray::mnucdecks_Click);
    connect(mnuforums, &QAction::triggered, this, &frmsystray::mnuforums_Click);
    connect(mnuwebsite, &QAction::triggered, this, &frmsystray::mnuwebsite_Click);
    connect(mnuvq, &QAction::triggered, this, &frmsystray::mnuvq_Click);
}

frmsystray::~frmsystray() = default;

void frmsystray::Form_Load()
{
    // The fan site's name and address are settings; its text is plain.
    mnuvq->setText(Setting(QStringLiteral("PartnerName"), QStringLiteral("Corvanth Fan Site")));

    // The icon is added once and stays for the program's whole run.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        TrayIcon = new QSystemTrayIcon(windowIcon(), this);
        TrayIcon->setToolTip(TrayTip());
        TrayIcon->setContextMenu(mPopUp);
        connect(TrayIcon, &QSystemTrayIcon::activated, this, &frmsystray::TrayIcon_Activated);
        TrayIcon->show();
    }
    hide();
}

void frmsystray::TrayIcon_Activated(QSystemTrayIcon::ActivationReason reason)
{
    // The right button's menu is the icon's context menu; a single click
    // does nothing.
    if (reason == QSystemTrayIcon::DoubleClick)
        mnushow_Click();
}

void frmsystray::mnushow_Click()
{
    BringProgramToFront();
}

void frmsystray::mnucexit_Click()
{
    const bool connected = SendOwnQuit();
    IgnoreErrors([] { PlaySoundEffect(sndDisconnect); });
    if (connected || !Forms::isLoaded<frmchildchat>())
        return;  // before login the start window's Quit is the way out
    // In the lobby with the connection gone no server will answer: leave at
    // once, or the player would have no way out. The closing runs after this
    // click is done, since it unloads this window and its menu.
    QTimer::singleShot(0, qApp, [] {
        try {
            ShutDown();
        } catch (const std::exception &) {
            platform::EndProgram();
        }
    });
}

void frmsystray::mnucdecks_Click()
{
    ShellOpen(ServicePage(QStringLiteral("/support.php3?area=decks")));
}

void frmsystray::mnuforums_Click()
{
    ShellOpen(ServicePage(QStringLiteral("/forums/Ultimate.cgi?action=intro")));
}

void frmsystray::mnuwebsite_Click()
{
    ShellOpen(ServicePage(QStringLiteral("/")));
}

void frmsystray::mnuvq_Click()
{
    ShellOpen(PartnerSite());
}
