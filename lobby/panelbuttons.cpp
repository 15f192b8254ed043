// The lobby's panel buttons: cashing out, the window's border, the chat font,
// the ladder, the level-up reward, the music player, help, the player's own
// statistics, and the avatar that answers clicks.
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/ini.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "core/windowowner.h"
#include "economy/frmlevelup.h"
#include "economy/frmplayerstats.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "pastimes/frmmp3.h"
#include "platform/clock.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QMdiSubWindow>
#include <QMovie>

#include <cmath>

namespace {

constexpr int kLaughMs = 10000;

// The lowest amount of cash the server pays out.
constexpr double kCashOutMinimum = 10;

const char *const kAvatarMovie = "skins/lorrel-laugh.gif";
const char *const kCaption = "Corvanth Control Panel";
const char *const kLevelUpDetails =
    "Because you leveled up, you can choose any of the following statistics to your left.  You must use it now "
    "because if you level up again, you will lose the opportunity to do this for this particular level up.";

// A single-precision number as decimal text, shortest first: 8.25 -> "8.25",
// 9 -> "9".
QString SingleText(float value)
{
    return QString::number(static_cast<double>(value), 'g', 7);
}

float PointSize(const QFont &font)
{
    if (font.pointSizeF() > 0)
        return static_cast<float>(font.pointSizeF());
    // A font measured in pixels: 15 twips to the pixel, 20 to the point.
    return static_cast<float>(font.pixelSize() * 0.75);
}

// The animation from its file again, stopped (stop) or playing from its
// first picture. A file that went missing leaves the avatar blank.
void ReloadAvatar(QMovie *movie, bool play)
{
    if (!movie)
        return;
    movie->stop();
    movie->setFileName(platform::FindAsset(QLatin1String(kAvatarMovie)));
    if (play)
        movie->start();
    else
        movie->jumpToFrame(0);
}

}  // namespace

void frmchildchat::wirePanelButtons()
{
    connect(imgcash, &ClickLabel::Click, this, [this] { imgcash_Click(); });
    connect(imgfloat, &ClickLabel::Click, this, [this] { imgfloat_Click(); });
    connect(imgfont, &ClickLabel::Click, this, [this] { imgfont_Click(); });
    connect(imgladder, &ClickLabel::Click, this, [this] { imgladder_Click(); });
    connect(imglevelup, &ClickLabel::Click, this, [this] { imglevelup_Click(); });
    connect(imgmusic, &ClickLabel::Click, this, [this] { imgmusic_Click(); });
    connect(trigger_help, &ClickLabel::Click, this, [this] { trigger_help_Click(); });
    connect(trigger_mystats, &ClickLabel::Click, this, [this] { trigger_mystats_Click(); });
    connect(imgavatar, &ClickLabel::Click, this, [this] { imgavatar_Click(); });
    tmrlorrel->onTick = [this] { tmrlorrel_Timer(); };
}

void frmchildchat::imgcash_Click()
{
    // "$12.50": the whole amount before the first ".".
    const QString amount = lblcash->text().mid(1).section(QLatin1Char('.'), 0, 0);
    if (Val(amount) >= kCashOutMinimum) {
        SendLine(QStringLiteral("CASHCHECK"));
        return;
    }
    ChatNotice(QStringLiteral("No cash"), QString(),
               QStringLiteral("What?! Do we look like a bank? You have to EARN money to cash out!"),
               platform::vbYellow);
}

// --- The window's border ---------------------------------------------------------

namespace {

// What carries the border: the frame the main window gave the lobby, or the
// lobby itself when it is a window of its own.
QWidget *BorderCarrier(const frmchildchat *w)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        return sub;
    return const_cast<frmchildchat *>(w);
}

}  // namespace

int frmchildchat::BorderStyle() const
{
    return BorderCarrier(this)->windowFlags().testFlag(Qt::FramelessWindowHint) ? 0 : 1;
}

void frmchildchat::setBorderStyle(int style)
{
    const bool framed = style == 1;
    QWidget *carrier = BorderCarrier(this);
    // Changing a window's flags hides it; it comes back as it was.
    const bool shown = !carrier->isHidden();
    const QSize inner = size();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(carrier)) {
        const QPoint at = sub->pos();
        // A title bar without buttons: the lobby has no control box.
        sub->setWindowFlags(framed ? Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                   : Qt::SubWindow | Qt::FramelessWindowHint);
        const QMargins m = sub->contentsMargins();
        sub->setFixedSize(inner.width() + m.left() + m.right(), inner.height() + m.top() + m.bottom());
        sub->move(at);
    } else {
        setWindowFlag(Qt::FramelessWindowHint, !framed);
        setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, framed);
        setFixedSize(inner);
    }
    if (shown)
        carrier->show();
}

void frmchildchat::imgfloat_Click()
{
    if (BorderStyle() == 1) {
        setBorderStyle(0);
        setWindowTitle(QString());
    } else {
        setBorderStyle(1);
        setWindowTitle(QLatin1String(kCaption));
    }
}

// --- The chat font ---------------------------------------------------------------

void frmchildchat::imgfont_Click()
{
    IgnoreErrors([this] {
        PlaySoundEffect(sndBeep);
        QFont font = chatin->font();
        if (!cmdfont.FontName.isEmpty()) {
            font.setFamily(cmdfont.FontName);
            if (cmdfont.FontSize > 0)
                font.setPointSizeF(cmdfont.FontSize);
        }
        // Cancelling keeps the previous choice, which is written again below.
        if (platform::FontDialog(font)) {
            cmdfont.FontName = font.family();
            cmdfont.FontSize = PointSize(font);
        }
        if (cmdfont.FontName.isEmpty())
            return;
        const QString file = GetIniFile();
        WriteIni(QStringLiteral("Chat"), QStringLiteral("Font"), cmdfont.FontName, file);
        WriteIni(QStringLiteral("Chat"), QStringLiteral("FontSize"), SingleText(cmdfont.FontSize), file);
        chatin->setSelFontName(cmdfont.FontName);
        chatin->setSelFontSize(cmdfont.FontSize);
    });
}

// --- Windows and lists -----------------------------------------------------------

void frmchildchat::imgladder_Click()
{
    SendLine(QStringLiteral("GETLADDER"));
    imgladder->setEnabled(false);  // the ladder window gives it back when it closes
}

void frmchildchat::imglevelup_Click()
{
    // The level-up handler sets the tooltip while a reward waits to be chosen.
    if (imglevelup->toolTip().isEmpty())
        return;
    frmlevelup &levelup = Forms::get<frmlevelup>();
    levelup.lblexp->setText(lblexp->text());
    levelup.lbllevel->setText(lbllevel->text());
    levelup.lbllevelup->setText(lblnextlvl->text());
    levelup.lbldetails->setText(QLatin1String(kLevelUpDetails));
    levelup.show();
}

void frmchildchat::imgmusic_Click()
{
    windowowner::BringToFront(&Forms::get<frmMp3>());
}

void frmchildchat::trigger_help_Click()
{
    PlaySoundEffect(sndCommand);
    ShellOpen(ServiceWebServer() + QStringLiteral("/faq.php?area=list"));
}

void frmchildchat::trigger_mystats_Click()
{
    PlaySoundEffect(sndCommand);
    SendLine(QStringLiteral("STATS ") + gstrNick);
    // Busy until the statistics window's OK (or its close) gives the lobby back.
    frmplayerstats::ShowFromLobby();
}

// --- The avatar --------------------------------------------------------------------

void frmchildchat::imgavatar_Click()
{
    if (intAvatarClicked == 0) {
        PlaySoundEffect(sndGuide);
        intAvatarClicked = -1;
        return;
    }
    const double draw = avatarRnd ? avatarRnd() : platform::Clock::instance().rnd();
    switch (static_cast<int>(std::floor(draw * 6)) + 1) {
    case 1: PlaySoundEffect(sndWrongfulTouch); break;
    case 2: PlaySoundEffect(sndStopThat); break;
    case 3:
        intAvatarLaughing = 1;
        ReloadAvatar(imgavatar->movie(), true);
        tmrlorrel->setInterval(kLaughMs);
        tmrlorrel->setEnabled(true);
        PlaySoundEffect(sndTickles);
        break;
    case 4: PlaySoundEffect(sndSelfPlaying); break;
    case 5: PlaySoundEffect(sndPoke); break;
    case 6: PlaySoundEffect(sndWoah); break;
    default: break;
    }
}

void frmchildchat::tmrlorrel_Timer()
{
    if (intAvatarLaughing != 1)
        return;
    tmrlorrel->setEnabled(false);
    ReloadAvatar(imgavatar->movie(), false);
}
