#include "admin/frmbanlist.h"

#include "admin/adminwords.h"
#include "core/closebywayout.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmmain.h"
#include "core/lang.h"
#include "core/linesplit.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "core/translucent.h"
#include "core/windowparts.h"
#include "lobby/frmchildchat.h"
#include "lobby/snapshot.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/listbox.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kFormSizeIndex = 1;
// Where the window stands over the lobby, in twips from its top left corner.
constexpr int kLeftOfLobby = 2497;
constexpr int kTopOfLobby = 5165;

const QColor kListGround(15, 16, 13);

// The key code a key press types, as the old key events gave it: Ctrl with a
// letter is the letter's control code (Ctrl+S is 19).
int KeyAsciiOf(const QKeyEvent *e)
{
    if ((e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
        return e->key() - Qt::Key_A + 1;
    const QString typed = e->text();
    return typed.size() == 1 ? typed.at(0).unicode() : 0;
}

}  // namespace

frmbanlist::frmbanlist()
{
    setObjectName(QStringLiteral("frmbanlist"));
    setWindowTitle(QStringLiteral("Ban List"));
    PaintBlackGround(this, true);

    auto *list = MakeBlackListBox(this, "lstbanned", QStringLiteral("Verdana"));
    QPalette pal = list->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Base, kListGround);
    list->setPalette(pal);
    // Rows are laid out alike: a long list costs no measuring per row.
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    platform::PlaceTwips(list, 300, 555, 5340, 1710);
    list->installEventFilter(this);
    lstbanned = list;

    cmdunban = MakeTriggerLabel(this, "cmdunban", QStringLiteral("Unban"), Qt::white);
    platform::PlaceTwips(cmdunban, 2985, 2565, 1245, 210);
    okay = MakeTriggerLabel(this, "okay", QStringLiteral("OK"), Qt::white);
    platform::PlaceTwips(okay, 4560, 2565, 1215, 210);
    connect(cmdunban, &ClickLabel::Click, this, [this] { cmdunban_Click(); });
    // Queued: OK unloads the window its label belongs to.
    connect(okay, &ClickLabel::Click, this, [this] { okay_Click(); }, Qt::QueuedConnection);
}

void frmbanlist::Form_Load()
{
    const QCursor hand = ProgramHandCursor();
    for (QWidget *w : {static_cast<QWidget *>(cmdunban), static_cast<QWidget *>(okay),
                       static_cast<QWidget *>(lstbanned)})
        w->setCursor(hand);
    embed(Qt::WindowTitleHint, kFormSizeIndex);
    placeOverLobby();
    // In front until its OK, whatever else inside the main window is clicked.
    mdichild::StayInFront(this);
}

void frmbanlist::placeOverLobby()
{
    QMdiSubWindow *frame = mdichild::frameOf(this);
    frmchildchat *lobby = Forms::loaded<frmchildchat>();
    if (!frame || !lobby)
        return;
    QPoint at(kLeftOfLobby / 15, kTopOfLobby / 15);
    if (QWidget *lobbyFrame = mdichild::frameOf(lobby))
        at += lobbyFrame->pos();
    // Kept inside the main window's area, so its OK area stays in reach.
    if (QWidget *area = frame->parentWidget()) {
        at.setX(std::max(0, std::min(at.x(), area->width() - frame->width())));
        at.setY(std::max(0, std::min(at.y(), area->height() - frame->height())));
    }
    frame->move(at);
}

QString frmbanlist::NameOfRow(const QString &row)
{
    const qsizetype blank = row.indexOf(u' ');
    return blank < 0 ? row : row.left(blank);
}

void frmbanlist::AddBan(const QString &name, const QString &encodedReason)
{
    // A name longer than a row is listed under what the row shows of it.
    if (m_names.contains(name.left(kMostRowLength)) || isHidden())
        return;
    if (lstbanned->count() >= kMostRows)
        return;
    QString reason = encodedReason;
    ReplaceKeepCase(reason, {QStringLiteral("%20"), QStringLiteral(" ")});
    const QString row = (name + QStringLiteral(" ->") + reason).left(kMostRowLength);
    m_names.insert(NameOfRow(row));
    lstbanned->addItem(row);
}

void frmbanlist::removeRow(int row)
{
    QListWidgetItem *item = lstbanned->item(row);
    if (!item)
        return;
    m_names.remove(NameOfRow(item->text()));
    delete lstbanned->takeItem(row);
}

void frmbanlist::cmdunban_Click()
{
    Steps step(this);
    cmdunban->hide();
    const QList<QListWidgetItem *> selected = lstbanned->selectedItems();
    const QString text = selected.isEmpty() ? QString() : selected.first()->text();
    if (!text.isEmpty()) {
        PlaySoundEffect(sndCommand);
        const QString name = NameOfRow(text);
        SendLine(QStringLiteral("UNBAN ") + name);
        if (!step.alive())
            return;
        platform::MsgBox(name + u' ' + GetLangText(QStringLiteral("queuedunban")), platform::vbOKOnly, QString(),
                         this);
        if (!step.alive())
            return;
        for (int i = 0; i < lstbanned->count(); ++i) {
            if (lstbanned->item(i)->text() == text) {
                removeRow(i);
                break;
            }
        }
    }
    cmdunban->show();
}

void frmbanlist::okay_Click()
{
    PlaySoundEffect(sndCommand);
    lobbyHold.GiveBack();
    Forms::unload<frmbanlist>();
}

void frmbanlist::lstbanned_KeyPress(int keyAscii)
{
    if (keyAscii != 19)
        return;
    PlaySoundEffect(sndSnapshot);
    IgnoreErrors([] { TakeSnapshot(); });
}

bool frmbanlist::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lstbanned && event->type() == QEvent::KeyPress) {
        const int keyAscii = KeyAsciiOf(static_cast<QKeyEvent *>(event));
        if (keyAscii == 19) {
            lstbanned_KeyPress(keyAscii);
            return true;
        }
    }
    return MdiChild::eventFilter(watched, event);
}

void frmbanlist::paintEvent(QPaintEvent *)
{
    // The window's own picture: a dark ground fading to black, a thin frame
    // round the list and a rule over the click areas.
    QPainter p(this);
    QLinearGradient ground(0, 0, 0, height());
    ground.setColorAt(0, QColor(28, 34, 58));
    ground.setColorAt(1, Qt::black);
    p.fillRect(rect(), ground);
    p.setPen(QColor(92, 104, 140));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawRect(lstbanned->geometry().adjusted(-3, -3, 2, 2));
    const int rule = cmdunban->geometry().top() - 6;
    p.drawLine(lstbanned->geometry().left() - 3, rule, lstbanned->geometry().right() + 2, rule);
}

void frmbanlist::changeEvent(QEvent *event)
{
    MdiChild::changeEvent(event);
    ReturnToFrontWhenDeactivated(this, event);
}

void frmbanlist::closeEvent(QCloseEvent *event)
{
    // No close box: a close from the window system counts as OK, so the
    // lobby's actions never stay off.
    CloseByWayOut(event, this, [this] { okay_Click(); });
}

// --- The server's rows ----------------------------------------------------------

void admin::banneduser(frmCon &, const QString &line)
{
    Trap(141, [&] {
        // A row for a closed list would only be lost: the window is not
        // loaded for it.
        frmbanlist *list = Forms::loaded<frmbanlist>();
        if (!list)
            return;
        const Fields35 f = SplitFields(line);
        list->AddBan(f[1], f[2]);
    });
}
