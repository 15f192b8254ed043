#include "lobby/frmroomlist.h"

#include "core/closebywayout.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/lang.h"
#include "core/frmcon.h"
#include "core/syshelpers.h"
#include "core/translucent.h"
#include "core/windowparts.h"
#include "lobby/frmchildchat.h"
#include "lobby/frmgamerooms.h"
#include "core/mdichild.h"
#include "platform/listbox.h"
#include "platform/colors.h"
#include "platform/fonts.h"

#include <QCloseEvent>
#include <QMetaObject>

namespace {

constexpr int kFormSizeIndex = 10;
}  // namespace

frmroomlist::frmroomlist()
{
    setObjectName(QStringLiteral("frmroomlist"));
    setWindowTitle(QStringLiteral("Room List"));
    PaintBlackGround(this, false);

    lstrooms = MakeBlackListBox(this, "lstrooms", QStringLiteral("Silkscreen"));
    lstrooms->setSelectionMode(QAbstractItemView::SingleSelection);
    platform::PlaceTwips(lstrooms, 240, 480, 5595, 1995);

    trigger_join = MakeTriggerLabel(this, "trigger_join", QStringLiteral("Join"), Qt::white);
    platform::PlaceTwips(trigger_join, 240, 2610, 1500, 285);
    trigger_tables = MakeTriggerLabel(this, "trigger_tables", QStringLiteral("Tables"), Qt::white);
    platform::PlaceTwips(trigger_tables, 2287, 2610, 1500, 285);
    trigger_cancel = MakeTriggerLabel(this, "trigger_cancel", QStringLiteral("Cancel"), Qt::white);
    platform::PlaceTwips(trigger_cancel, 4335, 2610, 1500, 285);
    // Queued: Join and Cancel unload the window their label belongs to.
    connect(trigger_join, &ClickLabel::Click, this, [this] { trigger_join_Click(); }, Qt::QueuedConnection);
    connect(trigger_cancel, &ClickLabel::Click, this, [this] { trigger_cancel_Click(); }, Qt::QueuedConnection);
    connect(trigger_tables, &ClickLabel::Click, this, [this] { trigger_tables_Click(); }, Qt::QueuedConnection);
}

void frmroomlist::Form_Load()
{
    // The list works without its skin.
    LoadFormSkin(this, QStringLiteral("skins/join-room.jpg"), &m_background,
                 {trigger_join, trigger_cancel, trigger_tables});
    embed(Qt::WindowTitleHint, kFormSizeIndex);
}

QString frmroomlist::RoomOfLine(const QString &line)
{
    // The count is the last bracket of the line: a room's own name may hold
    // brackets too.
    const qsizetype cut = line.lastIndexOf(QStringLiteral(" ("));
    return cut < 0 ? line : line.left(cut);
}

void frmroomlist::trigger_join_Click()
{
    const QList<QListWidgetItem *> selected = lstrooms->selectedItems();
    if (selected.isEmpty())
        return;
    const QString room = EncodeBlanks(RoomOfLine(selected.first()->text()));
    SendLine(QStringLiteral("JOINROOM ") + room);
    // The rooms button stays off until the server's answer puts the player in
    // the room.
    Forms::unload<frmroomlist>();
}

void frmroomlist::trigger_cancel_Click()
{
    if (frmchildchat *lobby = Forms::loaded<frmchildchat>())
        lobby->trigger_rooms->setEnabled(true);
    Forms::unload<frmroomlist>();
}

void frmroomlist::trigger_tables_Click()
{
    frmgamerooms &map = Forms::get<frmgamerooms>();
    map.show();
    map.loadgameicons();
}

void frmroomlist::closeEvent(QCloseEvent *event)
{
    // The window has no close box; a close from the window system all the
    // same counts as Cancel, so the rooms button never stays off. The window
    // goes once this event is over.
    CloseByWayOut(event, this, [this] { trigger_cancel_Click(); });
}
