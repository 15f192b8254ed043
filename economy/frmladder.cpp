/*
 * Builds the ladder window and keeps its four lists in step, entry k of each list being one row.
 * The constructor makes the lists and ties their scroll bars together, and AddRow appends to all
 * four or to none. imgokay_Click is the common way out for the OK label and a window-system close.
 */
#include "economy/frmladder.h"

#include "core/closebywayout.h"
#include "core/forms.h"
#include "core/translucent.h"
#include "core/windowparts.h"
#include "lobby/frmchildchat.h"
#include "platform/colors.h"
#include "platform/listbox.h"

#include <QCloseEvent>
#include <QScrollBar>

namespace {

constexpr int kWidthTwips = 4485;
constexpr int kHeightTwips = 4500;
constexpr int kListTop = 525;
constexpr int kListHeight = 3270;

}  // namespace

frmladder::frmladder()
{
    SetupMatchWindow(this, QStringLiteral("frmladder"), QStringLiteral("Champions of Corvanth"), kWidthTwips,
                     kHeightTwips);
    // Each entry holds the address of a member pointer, so the loop both creates a list and stores
    // it. The scroll bar code below uses those members and has to come after the loop.
    const struct {
        platform::ListBox **list;
        const char *name;
        const char *caption;
        int left;
        int width;
    } columns[] = {
        {&lstrank, "lstrank", "RANK", 150, 495},
        {&lstname, "lstname", "NAME", 840, 1260},
        {&lstlevel, "lstlevel", "LEVEL", 2280, 585},
        {&lstexp, "lstexp", "EXP", 3030, 1185},
    };
    for (const auto &c : columns) {
        platform::ListBox *list = MakeBlackListBox(this, c.name, QStringLiteral("Silkscreen"));
        platform::PlaceTwips(list, c.left, kListTop, c.width, kListHeight);
        list->setFrameShape(QFrame::NoFrame);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        *c.list = list;
        // The caption starts 240 twips above the list and is 210 high: it runs from 285 to 495,
        // leaving 30 twips before the list at 525.
        MakeCaptionLabel(this, "capcolumn", QLatin1String(c.caption), c.left, kListTop - 240, c.width, 210);
    }
    // Entry k of each list is one row: the four scroll together, the name
    // list's bar (the only one shown) leading.
    lstname->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Connected both ways, so scrolling any list moves the others through the name list. The
    // signals do not circle for ever, because a scroll bar emits valueChanged only when its value
    // really changes.
    for (platform::ListBox *other : {lstrank, lstlevel, lstexp}) {
        connect(lstname->verticalScrollBar(), &QScrollBar::valueChanged, other->verticalScrollBar(),
                &QScrollBar::setValue);
        connect(other->verticalScrollBar(), &QScrollBar::valueChanged, lstname->verticalScrollBar(),
                &QScrollBar::setValue);
    }

    imgokay = MakeTriggerLabel(this, "imgokay", QStringLiteral("OK"), Qt::white);
    platform::PlaceTwips(imgokay, 3450, 4185, 975, 195);
    // Queued: OK unloads the window the button belongs to.
    connect(imgokay, &ClickLabel::Click, this, [this] { imgokay_Click(); }, Qt::QueuedConnection);
}

void frmladder::Form_Load()
{
    LoadFormSkin(this, QStringLiteral("skins/ladder.jpg"), &m_background, {imgokay});
}

bool frmladder::AddRow(const QString &rank, const QString &nick, const QString &level, const QString &experience)
{
    // The name list's count stands for all four, which are filled and cleared together. With 200
    // rows present the next one is refused whole, before any list has grown.
    if (lstname->count() >= kMostRows)
        return false;
    lstrank->addItem(rank);
    lstname->addItem(nick);
    lstlevel->addItem(level);
    lstexp->addItem(experience);
    return true;
}

void frmladder::imgokay_Click()
{
    if (frmchildchat *lobby = Forms::loaded<frmchildchat>())
        lobby->imgladder->setEnabled(true);
    for (platform::ListBox *list : {lstrank, lstname, lstlevel, lstexp})
        list->clear();
    Forms::unload<frmladder>();
}

void frmladder::closeEvent(QCloseEvent *event)
{
    // A close from the window system is OK, which gives the lobby its ladder
    // button back.
    CloseByWayOut(event, this, imgokay, [this] { imgokay_Click(); });
}
