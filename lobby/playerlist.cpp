#include "lobby/playerlist.h"

#include "platform/events.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPointer>

#include <optional>

namespace {

bool isRankSymbol(QChar c)
{
    return c == u'+' || c == u'@' || c == u'*' || c == u'#';
}

// An entry's sort key: its text with each character case-folded, as
// QString::compare(Qt::CaseInsensitive) folds them, so comparing keys orders
// as comparing texts without regard to case does.
// A nickname that folds to itself (most are lower case) is its own key and
// shares the text's storage: a player then costs no key of its own.
QString sortKey(const QString &text)
{
    const QChar *const begin = text.constData();
    const QChar *const end = begin + text.size();
    const QChar *first = begin;
    while (first != end && first->toCaseFolded() == *first)
        ++first;
    if (first == end)
        return text;
    QString key(text.size(), Qt::Uninitialized);
    QChar *out = key.data();
    for (const QChar *c = begin; c != end; ++c)
        *out++ = c < first ? *c : c->toCaseFolded();
    return key;
}

// An entry made by AddItem: what it was counted under lives in the item, so a
// player costs no lookup table of its own.
class PlayerItem : public QListWidgetItem {
public:
    static constexpr int kType = QListWidgetItem::UserType + 1;
    PlayerItem(const QString &text, const QString &key)
        : QListWidgetItem(text, nullptr, kType), madeText(text), madeKey(key)
    {
    }

    std::optional<PlayerList::Counted> counted;
    // The text it was made with and that text's key, worked out once by
    // AddItem (its place in the list was found with it).
    QString madeText;
    QString madeKey;
};

}  // namespace

PlayerList::PlayerList(QWidget *parent) : platform::ListBox(parent)
{
    // AddItem keeps the order itself: the widget's own sorting would re-sort
    // on every rename and compare items of other kinds differently.
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Every entry is one line of text in the list's font: with items of one
    // height an insert lays out no other item again.
    setUniformItemSizes(true);

    // A cleared list forgets its counts at once; insertions, removals and
    // renames come through the view's own slots below.
    m_resetConnection = connect(model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { forgetAll(); });
}

PlayerList::~PlayerList()
{
    // The model outlives the counts (it goes with the widget's children) and
    // resets itself on its way out.
    disconnect(m_resetConnection);
}

void PlayerList::doItemsLayout()
{
    if (!platform::InsideDoEvents()) {
        m_layoutPending = false;
        QListWidget::doItemsLayout();
        return;
    }
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    platform::AfterPumps(this, [this] {
        // Laid out meanwhile by the view itself: nothing is left to do.
        if (!m_layoutPending)
            return;
        m_layoutPending = false;
        doItemsLayout();
    });
}

void PlayerList::rowsInserted(const QModelIndex &parent, int first, int last)
{
    QListWidget::rowsInserted(parent, first, last);
    for (int row = first; row <= last; ++row)
        track(item(row));
}

void PlayerList::rowsAboutToBeRemoved(const QModelIndex &parent, int first, int last)
{
    for (int row = first; row <= last; ++row)
        untrack(item(row));
    platform::ListBox::rowsAboutToBeRemoved(parent, first, last);
}

void PlayerList::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    // An entry renamed in place (a rank mark given or taken away).
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        QListWidgetItem *it = item(row);
        if (!it)
            continue;
        const Counted *counted = countedOf(it);
        if (counted && counted->text == it->text())
            continue;
        untrack(it);
        track(it);
    }
    QListWidget::dataChanged(topLeft, bottomRight, roles);
}

void PlayerList::bump(const QString &name, int Count::*which, int by)
{
    auto it = m_counts.find(name);
    if (it == m_counts.end()) {
        if (by > 0)
            (*m_counts.insert(name, Count{})).*which = by;
        return;
    }
    (*it).*which += by;
    if (it->entries <= 0 && it->marked <= 0)
        m_counts.erase(it);
}

PlayerList::Counted *PlayerList::countedOf(const QListWidgetItem *it)
{
    if (it && it->type() == PlayerItem::kType) {
        auto *player = static_cast<PlayerItem *>(const_cast<QListWidgetItem *>(it));
        return player->counted ? &*player->counted : nullptr;
    }
    const auto found = m_others.find(it);
    return found == m_others.end() ? nullptr : &*found;
}

void PlayerList::track(QListWidgetItem *it)
{
    if (!it || countedOf(it))
        return;
    const QString text = it->text();
    if (it->type() == PlayerItem::kType) {
        auto *player = static_cast<PlayerItem *>(it);
        player->counted = Counted{text, player->madeText == text ? player->madeKey : sortKey(text)};
    } else {
        m_others.insert(it, Counted{text, sortKey(text)});
    }
    bump(text, &Count::entries, 1);
    if (!text.isEmpty() && isRankSymbol(text.front()))
        bump(text.mid(1), &Count::marked, 1);
}

void PlayerList::untrack(QListWidgetItem *it)
{
    const Counted *counted = countedOf(it);
    if (!counted)
        return;
    const QString text = counted->text;
    if (it->type() == PlayerItem::kType)
        static_cast<PlayerItem *>(it)->counted.reset();
    else
        m_others.remove(it);
    bump(text, &Count::entries, -1);
    if (!text.isEmpty() && isRankSymbol(text.front()))
        bump(text.mid(1), &Count::marked, -1);
}

void PlayerList::forgetAll()
{
    for (int row = 0; row < count(); ++row) {
        if (item(row)->type() == PlayerItem::kType)
            static_cast<PlayerItem *>(item(row))->counted.reset();
    }
    m_others.clear();
    m_counts.clear();
}

void PlayerList::AddItem(const QString &text)
{
    // After every entry that does not sort after it: without regard to
    // letter case, and entries equal but for case in a fixed order.
    const QString key = sortKey(text);
    insertItem(sortedPlace(text, key, true), new PlayerItem(text, key));
}

void PlayerList::RemoveItem(int index)
{
    if (index < 0 || index >= count())
        return;
    delete takeItem(index);
}

void PlayerList::Clear()
{
    clear();
}

int PlayerList::ListCount() const
{
    return count();
}

QString PlayerList::List(int index) const
{
    const QListWidgetItem *it = item(index);
    return it ? it->text() : QString();
}

int PlayerList::ListIndex() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void PlayerList::setListIndex(int index)
{
    if (index < 0 || index >= count()) {
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(index);
}

QString PlayerList::Text() const
{
    return List(ListIndex());
}

int PlayerList::sortedPlace(const QString &text, const QString &key, bool afterEqual)
{
    int lo = 0;
    int hi = count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        QListWidgetItem *other = item(mid);
        const Counted *otherCounted = countedOf(other);
        int c = otherCounted ? key.compare(otherCounted->key) : text.compare(other->text(), Qt::CaseInsensitive);
        if (c == 0)
            c = text.compare(other->text());
        if (c < 0 || (c == 0 && !afterEqual))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

int PlayerList::FindEntry(const QString &text)
{
    const int row = sortedPlace(text, sortKey(text), false);
    return row < count() && item(row)->text() == text ? row : -1;
}

bool PlayerList::containsNick(const QString &nick) const
{
    // Counted under a name only while an entry is (or is marked) that name.
    return m_counts.contains(nick);
}

int PlayerList::entriesListed(const QString &text) const
{
    const auto it = m_counts.constFind(text);
    return it == m_counts.cend() ? 0 : it->entries;
}

int PlayerList::rankedListed(const QString &nick) const
{
    const auto it = m_counts.constFind(nick);
    return it == m_counts.cend() ? 0 : it->marked;
}

namespace {

struct PendingCount {
    QPointer<QLabel> label;
    QString text;
    bool pending = false;
};

PendingCount &pendingCount()
{
    static PendingCount count;
    return count;
}

}  // namespace

void ShowPlayerCountLater(QLabel *label, const QString &text)
{
    PendingCount &count = pendingCount();
    if (count.pending && count.label != label)
        SettlePlayerCount();
    count.text = text;
    count.label = label;
    if (count.pending)
        return;
    count.pending = true;
    platform::AfterPumps(label, [] { SettlePlayerCount(); });
}

void SettlePlayerCount()
{
    PendingCount &count = pendingCount();
    if (!count.pending)
        return;
    count.pending = false;
    if (count.label)
        count.label->setText(count.text);
}
