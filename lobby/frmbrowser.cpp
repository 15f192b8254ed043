#include "lobby/frmbrowser.h"

#include "core/closebywayout.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/lang.h"
#include "core/mdichild.h"
#include "core/sound.h"
#include "core/translucent.h"
#include "core/windowparts.h"
#include "lobby/frmchildchat.h"
#include "platform/colors.h"
#include "platform/fonts.h"

#include <QCloseEvent>
#include <QMetaObject>


frmbrowser::frmbrowser()
{
    setObjectName(QStringLiteral("frmbrowser"));
    setWindowTitle(QStringLiteral("Corvanth Browser"));
    // Close is the way out; the size of browser.jpg. The ground is dark
    // under the skin, so Close stays readable when the picture is missing.
    FixWindowFrame(this, 7800, 6300);
    PaintBlackGround(this, false);

    WebBrowser1 = new platform::WebPane(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    platform::PlaceTwips(WebBrowser1, 150, 150, 7500, 5400);

    timeleft = new QProgressBar(this);
    timeleft->setObjectName(QStringLiteral("timeleft"));
    timeleft->setRange(0, kShowSeconds);
    timeleft->setValue(kShowSeconds);
    timeleft->setTextVisible(false);
    platform::PlaceTwips(timeleft, 150, 5700, 6000, 300);

    trigger_close = new ClickLabel(this);
    trigger_close->setObjectName(QStringLiteral("trigger_close"));
    trigger_close->setText(QStringLiteral("Close"));
    trigger_close->setAlignment(Qt::AlignCenter);
    trigger_close->setFrameShape(QFrame::Box);
    trigger_close->setFont(platform::MakeFont(QStringLiteral("Verdana"), 7, true));
    // Light on the dark skin, like every caption drawn over a skin.
    QPalette closePalette = trigger_close->palette();
    closePalette.setColor(QPalette::WindowText, Qt::white);
    trigger_close->setPalette(closePalette);
    platform::PlaceTwips(trigger_close, 6300, 5640, 1350, 420);
    // Queued: the button unloads the window it belongs to.
    connect(trigger_close, &ClickLabel::Click, this, [this] { trigger_close_Click(); }, Qt::QueuedConnection);

    countdown = MakeNamedTimer(this, "countdown", 1000, [this] { countdown_Timer(); });
}

frmbrowser::~frmbrowser()
{
    // The count never runs on into a window that is going.
    countdown->setEnabled(false);
}

void frmbrowser::Form_Load()
{
    // Without its skin the window stays plain and usable.
    LoadFormSkin(this, QStringLiteral("skins/browser.jpg"), nullptr, {trigger_close});
    intSecondsLeft = kShowSeconds;
    countdown->setEnabled(true);
}

void frmbrowser::Form_Unload()
{
    countdown->setEnabled(false);
}

void frmbrowser::countdown_Timer()
{
    --intSecondsLeft;
    if (intSecondsLeft < 0) {
        // Already reported; only a new page starts a new minute.
        countdown->setEnabled(false);
        return;
    }
    timeleft->setValue(intSecondsLeft);
    timeleft->setToolTip(QString::number(intSecondsLeft) + QLatin1Char(' ') + GetLangText(QStringLiteral("seconds")));
    if (intSecondsLeft == 0) {
        countdown->setEnabled(false);
        SendLine(QStringLiteral("CLICK"));
    }
}

void frmbrowser::trigger_close_Click()
{
    PlaySoundEffect(sndCommand);
    if (frmchildchat *lobby = Forms::loaded<frmchildchat>()) {
        mdichild::BackToMainWindow(lobby);
    }
    Forms::unload<frmbrowser>();
}

void frmbrowser::closeEvent(QCloseEvent *event)
{
    // Closed by the window system: the same as the close button, once this
    // event is over.
    CloseByWayOut(event, this, [this] { trigger_close_Click(); });
}
