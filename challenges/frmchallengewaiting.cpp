#include "challenges/frmchallengewaiting.h"

#include "challenges/rules.h"
#include "core/closebywayout.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/mdichild.h"
#include "core/syshelpers.h"
#include "core/translucent.h"
#include "core/windowparts.h"
#include "lobby/frmchildchat.h"
#include "platform/colors.h"
#include "platform/fonts.h"

#include <QCloseEvent>

namespace {
constexpr int kFormSizeIndex = 2;
}  // namespace

frmchallengewaiting::frmchallengewaiting()
{
    setObjectName(QStringLiteral("frmchallengewaiting"));
    setWindowTitle(QStringLiteral("Waiting for Reply"));
    PaintBlackGround(this, true);

    lblevent = new QLabel(QStringLiteral("Waiting on your opponent"), this);
    lblevent->setObjectName(QStringLiteral("lblevent"));
    lblevent->setAlignment(Qt::AlignCenter);
    lblevent->setFont(platform::MakeFont(QStringLiteral("Silkscreen"), 6.75));
    lblevent->setAttribute(Qt::WA_TranslucentBackground);
    platform::PlaceTwips(lblevent, 225, 765, 5715, 255);

    cancel = MakeTriggerLabel(this, "cancel", QStringLiteral("Cancel"), Qt::white);
    platform::PlaceTwips(cancel, 2640, 1125, 900, 210);
    // Queued: the cancel unloads the window its label belongs to.
    connect(cancel, &ClickLabel::Click, this, [this] { cancel_Click(); }, Qt::QueuedConnection);
}

void frmchallengewaiting::Form_Load()
{
    LoadFormSkin(this, QStringLiteral("skins/blankbox.jpg"), &m_background, {cancel});
    embed(Qt::WindowTitleHint, kFormSizeIndex);
    // In front while the challenge waits, whatever else inside the main
    // window is clicked.
    mdichild::StayInFront(this);
}

void frmchallengewaiting::cancel_Click()
{
    // The mark goes first: the send lets the server's lines in, and a
    // card-pick request for this challenge must already find it.
    gintChallengeCancelled = 1;
    const frmCon *con = Forms::loaded<frmCon>();
    const QString opponent = con ? con->versus : QString();
    SendLine(QStringLiteral("AUTODECLINE 12 ") + opponent);
    // From here on this window may already be gone (a line handled during
    // the send unloads it): only globals and by-name calls follow.
    SetLobbyActionsEnabled(1);
    ClearMatchVariables(1);  // every rule reset; mode 1 keeps the withdrawn mark
    gintChallengeCancelled = 1;
    Forms::unload<frmchallengewaiting>();
}

void frmchallengewaiting::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    ReturnToFrontWhenDeactivated(this, event);
}

void frmchallengewaiting::closeEvent(QCloseEvent *event)
{
    // No close box: a close from the window system withdraws the challenge,
    // as the cancel does.
    CloseByWayOut(event, this, cancel, [this] { cancel_Click(); });
}
