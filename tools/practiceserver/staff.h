#pragma once
// The staff's side of the practice server: admin duty with a pass key, the
// staff chat, the request queue (end-match requests are filed by the staff's
// clients from the chat; SP exchanges are filed here and granted or denied
// as spexchange.h says), ranks, pass keys, trivia rights and quick figures.
//
// A nickname goes on duty with the key given on the server's command line
// (at that level) or with a key that staff set for it (at the level of its
// rank, a helper's when it has none). After a few wrong keys a nickname
// waits a little before its next key is looked at. Every other staff request
// is refused, and changes nothing, when it comes from a player who is not on
// duty, or from one whose access level does not show the menu item that
// sends it (StaffLevelAllows). A pass key is never printed.
#include "tools/practiceserver/services.h"
#include "tools/practiceserver/spexchange.h"

#include <QDateTime>
#include <QHash>

namespace practice {

// True when a staff member on duty at this access level (1 to 5) may send
// the word: the lines of the "Admin Controls" items only at the levels that
// show the item (5 shows every item); the admin window's lines, the quick
// figures, ending a match and a redeck at every level.
bool StaffLevelAllows(int level, const QString &word);

// The ranks staff give (Set Admin Statuses sends the code): 0 a plain player,
// 1 helper, 2 sub-administrator, 3 administrator.
constexpr int kRegular = 0;
constexpr int kHelper = 1;
constexpr int kSubAdministrator = 2;
constexpr int kAdministrator = 3;

// The access level a rank goes on duty at, which is also the level its
// appointment notice names; 0 for a plain player or a code that names no
// rank. One rule for both, so a player goes on duty at the level the lobby
// was told.
int AccessLevelOfRank(int rank);

class StaffService : public Service {
public:
    StaffService(Desk &desk, const ServiceOptions &options);
    bool handle(const QString &nick, const QString &word, const QString &line) override;
    void loggedIn(const QString &nick) override;
    void left(const QString &nick) override;

    // Wrong keys a nickname may try before it waits, and how long.
    static constexpr int kTriesBeforeWait = 3;
    static constexpr int kWaitSeconds = 30;

    // True for a key that the client sends exactly as typed: it sends the
    // number the key begins with, so only eight digits, the first not 0.
    static bool IsSendableKey(const QString &key);

private:
    bool onDuty(const QString &nick);
    QStringList staffOnDuty();
    void toStaff(const QString &line);
    void logIn(const QString &nick, const QString &number);
    // The nickname as its player logged in, for one typed in any case; as
    // given when nobody online has it.
    QString asLoggedIn(const QString &nick) const;
    void setRank(const QString &staff, const QString &player, const QString &code);
    void quick(const QString &staff, const QString &word, const QString &player);

    // Wrong keys in a row, and the end of the wait they led to.
    struct WrongKeys {
        int count = 0;
        QDateTime waitUntil;
    };

    Desk &m_desk;
    ServiceOptions m_options;
    SpExchanges m_spExchanges;
    QHash<QString, WrongKeys> m_wrongKeys;        // by nickname in lower case
};

}  // namespace practice
