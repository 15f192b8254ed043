#include "tools/practiceserver/staff.h"

#include "platform/clock.h"

#include <QSet>
#include <algorithm>

namespace practice {

namespace {

// The words a player on duty may send here (ADMINLOGIN aside, which anyone may).
const QSet<QString> kStaffWords = {
    "ADMINLOGOUT", "ADMINCHAT",  "TRIGGERREMOVE", "SPAPPROVE",   "DENYSP",      "ENDMATCH",
    "ENDMATCHPENALTY", "ADMINSET", "PASSKEY",     "GRANTTRIVIA", "QUICKSP",     "QUICKSOLD",
    "QUICKDECK",   "QUICKGP",    "QUICKCARDS",    "QUICKSTATGP", "QUICKSTATSP", "QUICKPLAY",
};

// The levels at which an "Admin Controls" line may be sent: bit n for level
// n, as the levels show the item that sends it.
constexpr unsigned Levels(std::initializer_list<int> levels)
{
    unsigned bits = 0;
    for (int level : levels)
        bits |= 1u << level;
    return bits;
}
struct Right {
    const char *word;
    unsigned levels;
};
constexpr unsigned kWarnLevels = Levels({1, 2, 4, 5});  // "Warn", "Kick", "Single IP Check"
constexpr unsigned kBanLevels = Levels({1, 4, 5});      // "Ban", "Mass IP Check", "Grant Trivia Access"
constexpr unsigned kAdminLevels = Levels({4, 5});       // special bans, the ban list, pass keys, ranks, server commands
constexpr unsigned kTopLevel = Levels({5});             // "Change Topic", "Change Minimum Revision"
constexpr Right kRights[] = {
    {"WARN", kWarnLevels},         {"KICK", kWarnLevels},    {"IPCHECK", kWarnLevels},
    {"BAN", kBanLevels},           {"MASSIP", kBanLevels},   {"GRANTTRIVIA", kBanLevels},
    {"NICKBAN", kAdminLevels},     {"NICKUNBAN", kAdminLevels}, {"BANLIST", kAdminLevels},
    {"UNBAN", kAdminLevels},       {"PASSKEY", kAdminLevels}, {"ADMINSET", kAdminLevels},
    {"CHATCLEAR", kAdminLevels},   {"GAMESOFF", kAdminLevels},
    {"TOPIC", kTopLevel},          {"CHANGEVERSION", kTopLevel},
};

// The symbol in front of a staff member's nickname, by access level.
QString rankSymbol(int level)
{
    if (level >= 4)
        return "@";
    if (level == 3)
        return "+";
    return "*";
}

// The level a key staff set gives its holder: a key is enough on its own,
// and without a rank its holder serves as a helper.
int OwnKeyLevel(const Account &account)
{
    return AccessLevelOfRank(std::max(account.staffRank, kHelper));
}

}  // namespace

int AccessLevelOfRank(int rank)
{
    // A helper gets the fewest items, a sub-administrator more, an
    // administrator all but the topic and the minimum revision, which only
    // the server's own key at level 5 reaches.
    switch (rank) {
    case kHelper:
        return 3;
    case kSubAdministrator:
        return 1;
    case kAdministrator:
        return 4;
    default:
        return 0;
    }
}

bool StaffLevelAllows(int level, const QString &word)
{
    if (level < 1 || level > 5)
        return false;
    for (const Right &right : kRights) {
        if (word == QLatin1String(right.word))
            return (right.levels & (1u << level)) != 0;
    }
    return true;
}

StaffService::StaffService(Desk &desk, const ServiceOptions &options)
    : m_desk(desk), m_options(options), m_spExchanges(desk)
{
}

bool StaffService::IsSendableKey(const QString &key)
{
    if (key.size() != 8 || key.at(0) == u'0')
        return false;
    return std::all_of(key.begin(), key.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString StaffService::asLoggedIn(const QString &nick) const
{
    for (const QString &online : m_desk.lobby()) {
        if (online.compare(nick, Qt::CaseInsensitive) == 0)
            return online;
    }
    return nick;
}

bool StaffService::onDuty(const QString &nick)
{
    return m_desk.accounts().has(nick) && m_desk.accounts().of(nick).staffLevel > 0;
}

QStringList StaffService::staffOnDuty()
{
    QStringList staff;
    for (const QString &nick : m_desk.lobby()) {
        if (onDuty(nick))
            staff << nick;
    }
    return staff;
}

void StaffService::toStaff(const QString &line)
{
    for (const QString &nick : staffOnDuty())
        m_desk.sendTo(nick, line);
}

bool StaffService::handle(const QString &nick, const QString &word, const QString &line)
{
    const QString rest = line.section(' ', 1);
    const QString field1 = line.section(' ', 1, 1);
    if (word == "ADMINLOGIN") {
        logIn(nick, field1);
        return true;
    }
    if (word == "EXCHANGEGP" || word == "EXCHANGETOKEN") {
        // Filed with the staff on duty; with nobody on duty, settled at once.
        m_spExchanges.ask(nick, word, rest, staffOnDuty());
        return true;
    }
    if (!kStaffWords.contains(word))
        return false;
    if (!onDuty(nick)) {
        m_desk.note(QString("%1 is not on admin duty: %2 refused").arg(nick, word));
        return true;
    }
    const int level = m_desk.accounts().of(nick).staffLevel;
    if (!StaffLevelAllows(level, word)) {
        m_desk.note(QString("%1 is on admin duty at level %2: %3 refused").arg(nick).arg(level).arg(word));
        return true;
    }

    if (word == "ADMINLOGOUT") {
        m_desk.accounts().of(nick).staffLevel = 0;
        // Named as logged in: the others list the bare name again, and the
        // player's departure later removes that very entry.
        m_desk.sendToLobby("ADMINLOGOUT " + nick);
        m_desk.note(nick + " is off admin duty");
    } else if (word == "ADMINCHAT") {
        if (!rest.isEmpty())
            toStaff("ADMINCHAT " + nick + " " + rest);
    } else if (word == "TRIGGERREMOVE") {
        // One decision clears the request in every staff client.
        toStaff("REMOVETRIGGER " + rest);
    } else if (word == "SPAPPROVE" || word == "DENYSP") {
        m_spExchanges.answer(nick, field1, word == "SPAPPROVE");
    } else if (word == "ENDMATCH" || word == "ENDMATCHPENALTY") {
        const QString how = QString("ended by %1%2").arg(nick, word == "ENDMATCHPENALTY" ? " with a penalty" : "");
        const QStringList players = m_desk.endMatch(field1, how);
        if (players.size() == 2)
            m_desk.sendToLobby(QString("ENDMATCH %1 %2 %3").arg(nick, players[0], players[1]));
        else
            m_desk.note(QString("%1 asked to end the match of %2, who plays none").arg(nick, field1));
    } else if (word == "ADMINSET") {
        setRank(nick, field1, line.section(' ', 2, 2));
    } else if (word == "PASSKEY") {
        const QString key = line.section(' ', 2, 2);
        const bool known = !field1.isEmpty() && m_desk.accounts().has(field1);
        // A key the client could not send as it is would never let anyone in.
        if (known && IsSendableKey(key)) {
            Account &account = m_desk.accounts().of(field1);
            account.passKey = key;
            m_desk.note(QString("%1 set a pass key for %2, who goes on duty with it at level %3")
                            .arg(nick, field1)
                            .arg(OwnKeyLevel(account)));
            m_desk.sendTo(nick, "PASS 1");
        } else {
            m_desk.sendTo(nick, "PASS 0");
        }
    } else if (word == "GRANTTRIVIA") {
        if (m_desk.isOnline(field1)) {
            m_desk.sendTo(field1, "GRANTTRIVIA");
            m_desk.note(QString("%1 may host trivia, granted by %2").arg(field1, nick));
        }
    } else {
        quick(nick, word, field1);
    }
    return true;
}

void StaffService::logIn(const QString &nick, const QString &number)
{
    Account &account = m_desk.accounts().of(nick);
    const QDateTime now = platform::Clock::instance().now();
    WrongKeys &wrong = m_wrongKeys[nick.toLower()];
    if (wrong.waitUntil.isValid() && now < wrong.waitUntil) {
        // Not even looked at: guessing keys one after another goes slowly.
        m_desk.note(nick + ": admin pass key refused, too many wrong keys");
        m_desk.sendTo(nick, "PASSERROR");
        return;
    }
    // Only a key the client sends exactly matches: the number sent is the
    // whole key.
    int level = 0;
    if (IsSendableKey(m_options.staffKey) && number == m_options.staffKey)
        level = m_options.staffLevel;
    else if (IsSendableKey(account.passKey) && number == account.passKey)
        level = OwnKeyLevel(account);
    if (level <= 0) {
        if (++wrong.count >= kTriesBeforeWait) {
            wrong.count = 0;
            wrong.waitUntil = now.addSecs(kWaitSeconds);
        }
        m_desk.note(nick + ": admin pass key refused");
        m_desk.sendTo(nick, "PASSERROR");
        return;
    }
    m_wrongKeys.remove(nick.toLower());
    account.staffLevel = level;
    m_desk.sendTo(nick, "ADMINSTATUS " + QString::number(level));
    // The others list the staff member with the symbol; a client does not
    // list its own player.
    m_desk.sendToLobby(QString("LOGADMIN %1 0 %2").arg(nick, rankSymbol(level)), nick);
    m_desk.note(QString("%1 is on admin duty at level %2").arg(nick).arg(level));
}

void StaffService::loggedIn(const QString &nick)
{
    // A newcomer sees the staff on duty with their symbols.
    for (const QString &staff : staffOnDuty()) {
        if (staff.compare(nick, Qt::CaseInsensitive) != 0)
            m_desk.sendTo(nick, QString("LOGADMIN %1 0 %2").arg(staff, rankSymbol(m_desk.accounts().of(staff).staffLevel)));
    }
}

void StaffService::left(const QString &nick)
{
    // Duty ends with the connection.
    if (m_desk.accounts().has(nick))
        m_desk.accounts().of(nick).staffLevel = 0;
}

void StaffService::setRank(const QString &staff, const QString &player, const QString &code)
{
    static const QStringList kCodes = {"0", "1", "2", "3"};
    if (player.isEmpty() || !kCodes.contains(code)) {
        m_desk.note(QString("%1 sent a rank %2 for \"%3\"; ignored").arg(staff, code, player));
        return;
    }
    Account &account = m_desk.accounts().of(player);
    account.staffRank = code.toInt();
    m_desk.note(QString("%1 set the rank of %2 to %3").arg(staff, player, code));
    if (account.staffRank == kRegular) {
        // A plain player again: a key staff set no longer lets it on duty
        // (a key alone would make it a helper).
        account.passKey.clear();
        if (account.staffLevel > 0) {
            account.staffLevel = 0;
            m_desk.sendToLobby("ADMINLOGOUT " + asLoggedIn(player));
        }
        return;
    }
    // "<player> has been appointed to level <n> staff.": the level it goes
    // on duty at.
    m_desk.sendToLobby(QString("NEWADMIN %1 level %2").arg(player).arg(AccessLevelOfRank(account.staffRank)));
}

void StaffService::quick(const QString &staff, const QString &word, const QString &player)
{
    if (player.isEmpty())
        return;
    // A nickname never seen has no figures: all of them 0.
    const bool known = m_desk.accounts().has(player);
    Account none;
    none.gp = 0;
    const Account &account = known ? m_desk.accounts().of(player) : none;
    if (word == "QUICKPLAY") {
        QString opponent;
        QString game;
        if (m_desk.matchOf(player, &opponent, &game)) {
            // The practice server keeps no running score.
            m_desk.sendTo(staff, QString("QUICKPLAY %1 true %2 0 0 0 %3").arg(player, opponent, QString(game).replace(' ', '-')));
        } else {
            m_desk.sendTo(staff, QString("QUICKPLAY %1 false").arg(player));
        }
        return;
    }
    qint64 figure = 0;
    if (word == "QUICKSP")
        figure = account.figures.spTraded;
    else if (word == "QUICKSOLD")
        figure = account.figures.cardsSold;
    else if (word == "QUICKDECK")
        figure = account.figures.redecks;
    else if (word == "QUICKGP")
        figure = account.figures.gpGiven;
    else if (word == "QUICKCARDS")
        figure = account.figures.cardsGiven;
    else if (word == "QUICKSTATGP")
        figure = account.gp;
    else if (word == "QUICKSTATSP")
        figure = account.sp;
    m_desk.sendTo(staff, QString("%1 %2 %3").arg(word, player).arg(figure));
}

}  // namespace practice
