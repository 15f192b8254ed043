#include "admin/frmipcheck.h"

#include "admin/adminwords.h"
#include "core/closebywayout.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/linesplit.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "core/translucent.h"
#include "core/windowparts.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "platform/colors.h"
#include "platform/listbox.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QMetaObject>

namespace {

constexpr int kFormSizeIndex = 8;

}  // namespace

frmipcheck::frmipcheck()
{
    setObjectName(QStringLiteral("frmipcheck"));
    setWindowTitle(QStringLiteral("Mass IP Check"));
    PaintBlackGround(this, true);

    auto *list = MakeBlackListBox(this, "lstips", QStringLiteral("Verdana"));
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    platform::PlaceTwips(list, 300, 570, 5280, 1710);
    lstips = list;

    okay = MakeTriggerLabel(this, "okay", QStringLiteral("OK"), Qt::white);
    platform::PlaceTwips(okay, 4590, 2580, 1185, 210);
    // Queued: OK unloads the window its label belongs to.
    connect(okay, &ClickLabel::Click, this, [this] { okay_Click(); }, Qt::QueuedConnection);
}

void frmipcheck::Form_Load()
{
    LoadFormSkin(this, QStringLiteral("skins/ipcheck-box.jpg"), &m_background, {okay, lstips});
    embed(Qt::WindowTitleHint, kFormSizeIndex);
    // In front until its OK, whatever else inside the main window is clicked.
    mdichild::StayInFront(this);
}

void frmipcheck::AddAddress(const QString &nick, const QString &address)
{
    if (isHidden() || lstips->count() >= kMostRows)
        return;
    lstips->addItem((nick + QStringLiteral(" -> ") + address).left(kMostRowLength));
}

void frmipcheck::okay_Click()
{
    PlaySoundEffect(sndCommand);
    lobbyHold.GiveBack();
    Forms::unload<frmipcheck>();
}

void frmipcheck::changeEvent(QEvent *event)
{
    MdiChild::changeEvent(event);
    ReturnToFrontWhenDeactivated(this, event);
}

void frmipcheck::closeEvent(QCloseEvent *event)
{
    // No close box: a close from the window system counts as OK, so the
    // lobby's actions never stay off.
    CloseByWayOut(event, this, [this] { okay_Click(); });
}

// --- The server's answers ---------------------------------------------------------

void admin::massip(frmCon &, const QString &line)
{
    IgnoreErrors([&] {
        // An answer for a closed window would only be lost: the window is
        // not loaded for it.
        frmipcheck *window = Forms::loaded<frmipcheck>();
        if (!window)
            return;
        const Fields35 f = SplitFields(line);
        window->AddAddress(f[1], f[2]);
    });
}

void admin::ipresult(frmCon &, const QString &line)
{
    // Each step goes on after a failing one; shown in any state.
    IgnoreErrors([&] {
        const Fields35 f = SplitFields(line);
        ChatNotice(QStringLiteral("IP"), f[2], QStringLiteral("The IP Number of ") + f[1] + QStringLiteral(" is:"),
                   platform::vbYellow);
    });
}
