#pragma once
// The owned cards and the deck database.
#include <QHash>
#include <QString>
#include <vector>

class clsCArds {
public:
    QString cardname;
    int CardAmount = 0;
    int cardlevel = 0;
    int GameAmount = 0;
};

// A card's name as the index finds it: without regard to letter case. It
// hashes and compares the name's case-folded characters as it goes, so a
// look-up makes no lower-case copy of the name.
struct CaseBlindName {
    QString name;
};
bool operator==(const CaseBlindName &a, const CaseBlindName &b);
size_t qHash(const CaseBlindName &key, size_t seed = 0);

// Slot 0 never holds a card; slots 1.. hold the cards in the order they came.
class CardStore {
public:
    CardStore() { reset(); }
    void reset();                       // only slot 0
    int UBound() const { return static_cast<int>(m_slots.size()) - 1; }
    clsCArds &operator[](int i) { return m_slots[i]; }
    const clsCArds &operator[](int i) const { return m_slots[i]; }
    int find(const QString &name) const;  // slot of a name (case-insensitive), 0 when none
    int add(const QString &name);         // new slot at the end
    int store(const QString &name);       // slot of a name, a new one at the end when none
private:
    std::vector<clsCArds> m_slots;
    QHash<CaseBlindName, int> m_index;  // name, any case -> first slot holding it
};
extern CardStore CardCollection;

void StoreCard(const QString &name, int amount, int level);
QString DeckFolder();
QString DeckFileName();
QString GetCardLevel(const QString &card);
QString GetCardValue(const QString &key, const QString &card);
