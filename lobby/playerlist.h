#pragma once
// The lobby's player list: a sorted list box of entries, each a nickname
// optionally preceded by one rank symbol ("+", "@", "*" or "#").
//
// Beside the list it keeps, in one table, a count of every entry by its text
// and by its text after a leading rank symbol, so "is this player listed?" is answered at once
// however long the list grows (the login burst adds hundreds of players, each
// after that question). The counts follow the list's model, so they stay in
// step whichever way an entry is added, renamed, removed or cleared.
#include <QHash>
#include "platform/listbox.h"

#include <QListWidget>
#include <QString>

class QLabel;

// StripRankSymbol, which gives the bare nickname of an entry, is one of the
// chat helpers (lobby/chatwriters.h).

class PlayerList : public platform::ListBox {
    Q_OBJECT
public:
    explicit PlayerList(QWidget *parent = nullptr);
    ~PlayerList() override;

    // The list box operations the windows use. AddItem keeps entries sorted
    // without regard to letter case; an index counts from 0 in that order.
    void AddItem(const QString &text);
    void RemoveItem(int index);  // an index outside the list changes nothing
    void Clear();
    int ListCount() const;
    QString List(int index) const;  // "" outside the list
    int ListIndex() const;          // the selected entry, -1 for none
    void setListIndex(int index);   // -1 (or an index outside) selects none
    QString Text() const;           // the selected entry, "" for none

    // True when an entry equals nick, or equals one rank symbol followed by
    // nick.
    bool containsNick(const QString &nick) const;
    // How many entries equal text exactly; how many equal one rank symbol
    // followed by nick. Both answered from the counts, without a search.
    int entriesListed(const QString &text) const;
    int rankedListed(const QString &nick) const;
    // The row of an entry that equals text exactly, or -1: found by the
    // sorted order AddItem keeps, so a departure in a long list reads a few
    // entries and not every one.
    int FindEntry(const QString &text);

    // Lays the entries out; inside a pump of a handler (DoEvents) it is left
    // for the next return to the event loop, so a burst of players costs one
    // layout and not one per player.
    void doItemsLayout() override;

protected:
    void rowsInserted(const QModelIndex &parent, int first, int last) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int first, int last) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;

public:
    // What an entry was counted under, and its case-folded key, which the
    // sorted insert compares.
    struct Counted {
        QString text;
        QString key;
    };

private:
    // Where text sorts among the entries: by key (case-folded), then entries
    // equal but for case by their text. Before the entries equal to text, or
    // after them with afterEqual.
    int sortedPlace(const QString &text, const QString &key, bool afterEqual);
    Counted *countedOf(const QListWidgetItem *item);
    void track(QListWidgetItem *item);
    void untrack(QListWidgetItem *item);
    void forgetAll();
    // The entries listed under a name: as the whole entry, and as the entry
    // after its rank symbol. One table answers "is this player listed?" and
    // keeps both counts.
    struct Count {
        int entries = 0;
        int marked = 0;
    };
    void bump(const QString &name, int Count::*which, int by);

    // Entries AddItem made carry their Counted themselves; one put in by any
    // other way is kept here.
    QHash<const QListWidgetItem *, Counted> m_others;
    QHash<QString, Count> m_counts;  // name -> entries counted under it
    QMetaObject::Connection m_resetConnection;
    bool m_layoutPending = false;
};

// The players label beside the list. Each NEWPLAYER of a burst sets the count
// it would show; the label takes the last of them once the burst is handled
// (at the next return to the event loop), so it reads the same at the end as
// if set line by line. Whoever else reads or sets the label settles it first.
void ShowPlayerCountLater(QLabel *label, const QString &text);
void SettlePlayerCount();
