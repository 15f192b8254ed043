#include "challenges/frmrulesbox.h"

#include "cardmatch/frmplaying.h"
#include "challenges/rules.h"
#include "challenges/ruletable.h"
#include "core/closebywayout.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/mdichild.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "core/translucent.h"
#include "core/windowparts.h"
#include "lobby/frmchildchat.h"
#include "platform/colors.h"
#include "platform/fonts.h"

#include <QCloseEvent>

namespace {
constexpr int kFormSizeIndex = 11;
}  // namespace

frmrulesbox::frmrulesbox()
{
    setObjectName(QStringLiteral("frmrulesbox"));
    setWindowTitle(QStringLiteral("Game Rules"));
    PaintBlackGround(this, false);

    lstgame = new QListWidget(this);
    lstgame->setObjectName(QStringLiteral("lstgame"));
    lstgame->setFont(platform::MakeFont(QStringLiteral("Silkscreen"), 6.75));
    // Display only. A disabled list would grey its text; this one keeps white
    // on black and simply takes no input.
    QPalette listPalette = lstgame->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        listPalette.setColor(group, QPalette::Base, Qt::black);
        listPalette.setColor(group, QPalette::Text, Qt::white);
    }
    lstgame->setPalette(listPalette);
    lstgame->setSelectionMode(QAbstractItemView::NoSelection);
    lstgame->setFocusPolicy(Qt::NoFocus);
    lstgame->setEnabled(false);
    platform::PlaceTwips(lstgame, 255, 285, 5400, 1950);
    // Two columns: the lines run down the first and on into the second.
    lstgame->setFlow(QListView::TopToBottom);
    lstgame->setWrapping(true);
    lstgame->setResizeMode(QListView::Adjust);
    lstgame->setGridSize(QSize(lstgame->width() / 2 - 4, lstgame->fontMetrics().height() + 2));

    // The okay shows its own caption rather than relying on one drawn in the
    // skin: with the picture missing or replaced, the box (which has no close
    // box) must still show its way out.
    imgokay = MakeTriggerLabel(this, "imgokay", QStringLiteral("OK"), Qt::white);
    platform::PlaceTwips(imgokay, 4590, 2580, 1095, 210);
    // Queued: the okay unloads the window its area belongs to.
    connect(imgokay, &ClickLabel::Click, this, [this] { imgokay_Click(); }, Qt::QueuedConnection);
}

void frmrulesbox::Form_Load()
{
    LoadFormSkin(this, QStringLiteral("skins/rulesbox.jpg"), &m_background, {imgokay});
    // loadrules sets the same size; the frame needs it from the start.
    embed(Qt::WindowTitleHint, kFormSizeIndex);
}

void frmrulesbox::loadrules()
{
    lstgame->clear();
    const frmCon *con = Forms::loaded<frmCon>();
    lstgame->addItems(challenges::RulesBoxLines(gChallengeRuleSet, con && con->creator));
    ApplyFormSize(kFormSizeIndex, this);
}

void frmrulesbox::imgokay_Click()
{
    PlaySoundEffect(sndCommand);
    Forms::unload<frmrulesbox>();
    // Back to the match: during card selection the board is loaded but
    // hidden and is left alone.
    if (frmplaying *board = Forms::loaded<frmplaying>(); board && board->isVisible()) {
        board->raise();
        board->activateWindow();
    }
}

void frmrulesbox::closeEvent(QCloseEvent *event)
{
    // No close box: a close from the window system is the okay.
    CloseByWayOut(event, this, imgokay, [this] { imgokay_Click(); });
}
