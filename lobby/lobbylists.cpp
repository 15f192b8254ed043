// The lobby's player list and pending-message list: opening private-message
// windows from them, and the player menu.
#include "core/errorreport.h"
#include "core/frmmenu.h"
#include "core/lang.h"
#include "core/linesplit.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "lobby/privatemessages.h"
#include "platform/codec.h"
#include "platform/colors.h"
#include "platform/events.h"

#include <QFile>
#include <QMouseEvent>
#include <algorithm>
#include <functional>

namespace {

// Turns a list's mouse releases and double clicks into its window's
// MouseUp and DblClick procedures; the list itself still sees them.
class ListMouse : public QObject {
public:
    using MouseUp = std::function<void(int button, int shift, int x, int y)>;
    ListMouse(QWidget *viewport, std::function<void()> dblClick, MouseUp mouseUp)
        : QObject(viewport), m_dblClick(std::move(dblClick)), m_mouseUp(std::move(mouseUp))
    {
        viewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_dblClick)
                m_dblClick();
        } else if (event->type() == QEvent::MouseButtonRelease && m_mouseUp) {
            const auto *e = static_cast<QMouseEvent *>(event);
            const QPoint p = e->position().toPoint();
            m_mouseUp(platform::VbButton(e->button()), platform::VbShift(e->modifiers()), p.x(), p.y());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_dblClick;
    MouseUp m_mouseUp;
};

// The second word of a pending line: its sender.
QString senderOf(const QString &pendingLine)
{
    return SplitFields(pendingLine, u" ")[1];
}

// The message number of a pending line, or -1 when its first word is not one.
int messageNumberOf(const QString &pendingLine)
{
    const QString word = SplitFields(pendingLine, u" ")[0];
    bool ok = false;
    const int n = word.toInt(&ok);
    if (!ok || word.isEmpty() || !std::all_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); }))
        return -1;
    return n;
}

}  // namespace

void frmchildchat::wireLobbyLists()
{
    new ListMouse(
        playerlist->viewport(), [this] { playerlist_DblClick(); },
        [this](int button, int shift, int x, int y) { playerlist_MouseUp(button, shift, x, y); });
    new ListMouse(lstpending->viewport(), [this] { lstpending_DblClick(); }, nullptr);
}

void frmchildchat::playerlist_DblClick()
{
    IgnoreErrors([this] {
        const QString entry = playerlist->Text();
        if (entry.isEmpty())
            return;
        // A new window on every double click, even with one open to the player.
        OpenPmWindow(StripRankSymbol(entry));
    });
}

void frmchildchat::playerlist_MouseUp(int button, int, int x, int y)
{
    if (button != 2)
        return;
    IgnoreErrors([&] { ShowUserMenu(playerlist->viewport()->mapToGlobal(QPoint(x, y))); });
}

bool frmchildchat::PendingHasSender(const QString &nick) const
{
    for (int i = 0; i < lstpending->count(); ++i)
        if (senderOf(lstpending->item(i)->text()) == nick)
            return true;
    return false;
}

int frmchildchat::PendingIndexOf(const QString &nick) const
{
    for (int i = 0; i < lstpending->count(); ++i)
        if (senderOf(lstpending->item(i)->text()) == nick)
            return i;
    return 0;
}

void frmchildchat::lstpending_DblClick()
{
    QListWidgetItem *selected = lstpending->currentItem();
    if (!selected || !selected->isSelected())
        return;
    const QString sender = senderOf(selected->text());

    // One window for every waiting message of the sender.
    IgnoreErrors([&] {
        const int slot = GetFreeMsgWindow();
        frmMsgWind *w = PmWindow(slot);
        Steps step(w);
        bool shown = false;
        while (step.alive() && PendingHasSender(sender)) {
            const QString pendingLine = lstpending->item(PendingIndexOf(sender))->text();
            const int n = messageNumberOf(pendingLine);
            const QString path = n >= 0 ? PendingMessageFile(n) : QString();
            QFile file(path);
            // Without its file the message cannot be shown: it and the
            // sender's later lines stay in the list.
            if (path.isEmpty() || !file.exists() || !file.open(QIODevice::ReadOnly))
                break;
            // The file's lines joined with nothing between them.
            QString field = platform::fromCp1252(file.readAll());
            file.close();
            field.remove(QLatin1Char('\r'));
            field.remove(QLatin1Char('\n'));

            w->setWindowTitle(sender + QStringLiteral(" - Private Message"));
            w->Tag = sender;
            w->AddLine(sender, platform::clrLightBlue, TrimBlanks(DecodePmText(field)));
            w->show();
            shown = true;
            QFile::remove(path);
            for (int i = 0; i < lstpending->count(); ++i) {
                if (lstpending->item(i)->text() == pendingLine) {
                    delete lstpending->takeItem(i);
                    break;
                }
            }
        }
        // A window that never got a message is not left hidden in the pool.
        if (step.alive() && !shown)
            PmWindowPool().unload(slot);
    });
}
