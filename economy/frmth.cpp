/*
 * Runs the Treasure Hunter window, in which a click on the month's map picture spends a token.
 * Form_Load switches the picture off and starts Timer1, whose ticks fetch the file when it is
 * absent, load it and switch the picture on. picture1_Click then sends the request and counts the
 * token down, and ShowTokens writes the new count to the lobby and this window. Pauses and sends
 * may let the window be unloaded midway, so those steps check that it still exists before going
 * on.
 */
#include "economy/frmth.h"

#include "core/closebywayout.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/lang.h"
#include "core/settings.h"
#include "core/sound.h"
#include "core/translucent.h"
#include "core/windowparts.h"
#include "lobby/frmchildchat.h"
#include "platform/clock.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/fonts.h"
#include "platform/inet.h"
#include "platform/paths.h"
#include "platform/timer.h"

#include <algorithm>
#include <QBuffer>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QSaveFile>

namespace {

constexpr int kFormSizeIndex = 12;
// A month's picture is a few hundred kilobytes; nothing larger is let in.
constexpr qint64 kMaxPictureBytes = 2 * 1024 * 1024;
constexpr int kDownloadTimeoutMs = 20000;

}  // namespace

frmth::frmth()
{
    setObjectName(QStringLiteral("frmth"));
    setWindowTitle(QStringLiteral("Treasure Hunter"));
    PaintBlackGround(this, true);

    picture1 = new ClickLabel(this);
    picture1->setObjectName(QStringLiteral("picture1"));
    picture1->setScaledContents(true);
    // Without tracking, Qt reports mouse moves only while a button is held. The event filter needs
    // them all the time to keep the spot display current.
    picture1->setMouseTracking(true);
    picture1->installEventFilter(this);
    picture1->setStyleSheet(QStringLiteral("background: #000818;"));
    platform::PlaceTwips(picture1, 345, 300, 6900, 4500);
    connect(picture1, &ClickLabel::Click, this, [this] { picture1_Click(); });

    MakeCaptionLabel(this, "capstatus", QStringLiteral("STATUS"), 345, 4920, 1200, 210);
    lblstatus = MakeFigureLabel(this, "lblstatus", 100, 326, 390);
    MakeCaptionLabel(this, "captokens", QStringLiteral("TOKENS"), 345, 5280, 1200, 210);
    lbltokens = MakeFigureLabel(this, "lbltokens", 100, 350, 80);
    MakeCaptionLabel(this, "capxy", QStringLiteral("SPOT"), 3300, 5280, 900, 210);
    lblxy = MakeFigureLabel(this, "lblxy", 280, 350, 90);
    MakeCaptionLabel(this, "capwin", QStringLiteral("PRIZE"), 345, 5640, 1200, 210);
    lblyouwin = MakeFigureLabel(this, "lblyouwin", 100, 374, 390);

    trigger_exit = MakeTriggerLabel(this, "trigger_exit", QStringLiteral("Exit"), Qt::white);
    platform::PlacePixels(trigger_exit, 223, 400, 60, 16);
    // Queued: the click unloads the window its label belongs to.
    connect(trigger_exit, &ClickLabel::Click, this, [this] { trigger_exit_Click(); }, Qt::QueuedConnection);

    Timer1 = MakeNamedTimer(this, "Timer1", kTimerIntervalMs, [this] { Timer1_Timer(); });
}

void frmth::Form_Load()
{
    LoadFormSkin(this, QStringLiteral("skins/treasurehunter.jpg"), &m_background, {trigger_exit});
    lbltokens->setText(QString::number(gintTokens));
    if (frmchildchat *lobby = Forms::loaded<frmchildchat>())
        lobby->lbltokens->setText(QString::number(gintTokens));
    lblstatus->setText(QStringLiteral("Loading..."));
    // Off until Timer1_Timer has a map in place, so that no token can be spent on an empty
    // picture.
    picture1->setEnabled(false);
    embed(Qt::WindowTitleHint, kFormSizeIndex);
    Timer1->setEnabled(true);
}

void frmth::Timer1_Timer()
{
    Steps step(this);
    // Worked out anew on each tick, so a tick after the turn of the month looks for the new
    // month's file.
    const QString file = platform::AppPath(economy::TreasureMapImage());
    if (!QFileInfo::exists(file)) {
        if (m_downloading)
            return;  // the transfer is still busy with an earlier request
        lblstatus->setText(QStringLiteral("Getting Image from server"));
        platform::Pause(0);
        if (!step.alive())
            return;
        // Set before the transfer, since another tick can come in while it runs; that tick finds
        // the file absent and the flag set, and returns without a second request. It is cleared
        // only after the check that the window still exists, being a member of it.
        m_downloading = true;
        const QString url = Setting(QStringLiteral("ImageHost"), QStringLiteral("http://127.0.0.1:6061"))
                            + QStringLiteral("/corvanth_images/") + QFileInfo(file).fileName();
        // The result is not looked at here: whether the file exists and loads is tested below, and
        // after a failure a later tick tries again.
        economy::DownloadPicture(url, QFileInfo(file).absolutePath());
        if (!step.alive())
            return;
        m_downloading = false;
        lblstatus->setText(GetLangText(QStringLiteral("loadingpicture")));
        platform::Pause(0);
        if (!step.alive())
            return;
    }
    // A picture that cannot be read leaves the window as it is until a later
    // tick finds a good one.
    QPixmap map;
    if (!QFileInfo::exists(file) || !map.load(file))
        return;
    picture1->setPixmap(map);
    platform::Pause(0);
    if (!step.alive())
        return;
    lblstatus->setText(GetLangText(QStringLiteral("pickcoors")));
    picture1->setEnabled(true);
}

void frmth::picture1_Click()
{
    // The count is checked before anything is sent; at 0 or below the player gets the message and
    // the window is unloaded.
    if (gintTokens <= 0) {
        platform::MsgBox(GetLangText(QStringLiteral("notenoughtokens")), platform::vbOKOnly);
        Forms::unload<frmth>();
        return;
    }
    Steps step(this);
    // Off during the send, so a click arriving meanwhile cannot send a second request for the same
    // token.
    picture1->setEnabled(false);
    PlaySoundEffect(sndCommand);
    if (!step([] { SendLine(QStringLiteral("TREASUREHUNTER")); }))
        return;
    // Counted down only once the send step has succeeded: 5 becomes 4. The floor of -32768 keeps
    // the count from falling further, whatever it was changed to during the send.
    gintTokens = std::max(gintTokens - 1, -32768);
    economy::ShowTokens();
    picture1->setEnabled(true);
}

void frmth::picture1_MouseMove(int x, int y)
{
    // Pixels from the picture's own top left corner. They are for display: the line picture1_Click
    // sends carries no coordinates.
    lblxy->setText(QString::number(x) + QStringLiteral(", ") + QString::number(y));
}

void frmth::trigger_exit_Click()
{
    Forms::unload<frmth>();
}

void frmth::Form_Unload()
{
    foundLobby.GiveBack();
}

bool frmth::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == picture1 && event->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        picture1_MouseMove(at.x(), at.y());
    }
    // The move is passed on rather than swallowed, so the label still handles its own mouse
    // events.
    return MdiChild::eventFilter(watched, event);
}

void frmth::mouseReleaseEvent(QMouseEvent *event)
{
    // A left release on the window's free area brings it to the front.
    if (event->button() == Qt::LeftButton) {
        // Inside the main window the form sits in a sub-window frame, and it is the frame that has
        // to rise above the other inner windows.
        if (QMdiSubWindow *frame = mdichild::frameOf(this))
            frame->raise();
        raise();
    }
    MdiChild::mouseReleaseEvent(event);
}

void frmth::closeEvent(QCloseEvent *event)
{
    // No close box: a close from the window system is the exit.
    CloseByWayOut(event, this, trigger_exit, [this] { trigger_exit_Click(); });
}

namespace economy {

// Gives the lower-case English name whatever the system's language, because it becomes part of a
// file name: 3 gives "march". Months out of range are clamped, 0 to "january" and 13 to
// "december".
QString MonthName(int month)
{
    return QLocale(QLocale::English).standaloneMonthName(std::clamp(month, 1, 12)).toLower();
}

QString TreasureMapImage()
{
    return QStringLiteral("images/") + MonthName(platform::Clock::instance().now().date().month())
           + QStringLiteral(".jpg");
}

// Fetches a picture and stores it in the folder under the last part of its address. Returns true
// only when the complete file is in place; a failed request, an empty or undecodable body, or a
// write error gives false.
bool DownloadPicture(const QString &url, const QString &folder)
{
    const platform::HttpResult reply = platform::HttpGet(url, kDownloadTimeoutMs, kMaxPictureBytes);
    if (!reply.ok || reply.status < 200 || reply.status > 299 || reply.body.isEmpty())
        return false;
    // Only a picture is kept: an error page with a success status is not.
    QBuffer bytes;
    // Decoding serves only as a test; what gets written below is the body exactly as received.
    bytes.setData(reply.body);
    QImageReader reader(&bytes);
    if (reader.read().isNull())
        return false;
    // An address ending in a slash has no last part, which leaves the name empty and is refused.
    const QString name = url.section(u'/', -1);
    if (name.isEmpty() || !QDir().mkpath(folder))
        return false;
    // QSaveFile writes to a temporary file and puts it under the real name on commit. A broken
    // write thus leaves no partial picture, which Timer1_Timer would take for a finished download
    // and not fetch again.
    QSaveFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(reply.body) != reply.body.size())
        return false;
    return file.commit();
}

// Called after gintTokens has changed. Either window may be absent, and neither is loaded just to
// show the figure.
void ShowTokens()
{
    const QString text = QString::number(gintTokens);
    if (frmchildchat *lobby = Forms::loaded<frmchildchat>())
        lobby->lbltokens->setText(text);
    if (frmth *game = Forms::loaded<frmth>())
        game->lbltokens->setText(text);
}

}  // namespace economy
