/*
 * Carries out staff commands about players and the lobby. The gate is handle: it leaves unknown
 * words alone, then checks duty and level before a command runs. Bans sit in m_bans under the
 * lower-case nickname, where refuseLogin finds them at the next login. Kicked and banned players
 * wait in m_leaving, which the timer counts down until left takes them out or tick cuts them off.
 */
#include "tools/practiceserver/moderation.h"

#include "platform/timer.h"
#include "tools/practiceserver/staff.h"

#include <QRegularExpression>

namespace practice {

namespace {

// A field of a client's line for the log: no control character reaches the
// terminal.
QString loggable(const QString &text)
{
    // The cut to 200 characters keeps one long field from flooding the log.
    QString out = text.left(200);
    for (QChar &ch : out) {
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            ch = '?';
    }
    return out;
}

// The words this service answers; every one of them is staff's alone.
bool isModerationWord(const QString &word)
{
    // A new word needs an entry here and a branch in handle. With the entry alone it would be
    // taken and do nothing.
    static const QStringList words = {"WARN",    "KICK",     "BAN",           "NICKBAN",   "NICKUNBAN", "BANLIST",
                                      "UNBAN",   "IPCHECK",  "MASSIP",        "TOPIC",     "ANNOUNCE",  "KEYWORD",
                                      "CHANGEVERSION", "CHATCLEAR", "GAMESOFF", "FORCEREDECK"};
    return words.contains(word);
}

// NICKBAN may name somebody who is offline, so the form of the name is all that is checked.
bool isNick(const QString &nick)
{
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9-]{1,40}$"));
    return form.match(nick).hasMatch();
}

}  // namespace

Moderation::Moderation(Desk &desk) : m_desk(desk), m_leaveTimer(std::make_unique<platform::Timer>())
{
    // One tick a second, which makes the numbers in m_leaving seconds.
    m_leaveTimer->setInterval(1000);
    m_leaveTimer->onTick = [this] { tick(); };
}

Moderation::~Moderation() = default;

bool Moderation::isStaff(const QString &nick)
{
    // Looked up afresh for each command, so going on or off duty counts from the next line.
    return m_desk.accounts().of(nick).staffLevel > 0;
}

bool Moderation::handle(const QString &nick, const QString &word, const QString &line)
{
    if (!isModerationWord(word))
        return false;
    if (!isStaff(nick)) {
        // The refusal goes to the log and the sender is told nothing; true still marks the line as
        // dealt with.
        m_desk.note(QString("%1 from %2, who is not on staff duty: refused").arg(word, nick));
        return true;
    }
    const int level = m_desk.accounts().of(nick).staffLevel;
    if (!StaffLevelAllows(level, word)) {
        m_desk.note(QString("%1 from %2, on staff duty at level %3: refused").arg(word, nick).arg(level));
        return true;
    }
    // A missing field comes out empty. Fields end at a plain blank, so a reason or topic of
    // several words must carry "%20" or it loses all after the first.
    const QString field1 = line.section(' ', 1, 1);
    const QString field2 = line.section(' ', 2, 2);

    if (word == "WARN" || word == "KICK" || word == "BAN") {
        measure(nick, word, line);
    } else if (word == "NICKBAN") {
        // addBan logs a full list itself, so its failure needs no branch here.
        if (!isNick(field1))
            m_desk.note(QString("NICKBAN of \"%1\" by %2: no such nickname can exist").arg(loggable(field1), nick));
        else if (addBan(field1, field2))
            m_desk.note(QString("%1 banned the nickname %2").arg(nick, field1));
    } else if (word == "NICKUNBAN") {
        unban(nick, QString(field1).replace("%20", " "));
    } else if (word == "UNBAN") {
        unban(nick, field1);
    } else if (word == "BANLIST") {
        // The const view keeps the loop from detaching the shared map. Entries go out one line
        // each, in order of the lower-case nickname; an empty list sends nothing.
        for (const Ban &ban : std::as_const(m_bans))
            m_desk.sendTo(nick, "BANNEDUSER " + ban.nick + " " + ban.reason);
    } else if (word == "IPCHECK") {
        const QString address = m_desk.address(field1);
        if (address.isEmpty())
            m_desk.note(QString("IPCHECK of %1 by %2: not online").arg(loggable(field1), nick));
        else
            m_desk.sendTo(nick, "IPRESULT " + field1 + " " + address);
    } else if (word == "MASSIP") {
        for (const QString &player : m_desk.lobby())
            m_desk.sendTo(nick, "MASSIP " + player + " " + m_desk.address(player));
    } else if (word == "TOPIC") {
        if (!field1.isEmpty())
            m_desk.sendToLobby("TOPIC " + nick + " " + field1);
    } else if (word == "ANNOUNCE") {
        if (!field1.isEmpty())
            m_desk.sendToLobby("ANNOUNCE " + nick + " " + field1);
    } else if (word == "KEYWORD") {
        if (!field1.isEmpty())
            m_desk.sendToLobby("KEYWORD " + nick + " " + field1);
    } else if (word == "CHANGEVERSION") {
        // Sent as typed: a revision is one to three numbers with dots.
        static const QRegularExpression revision(QStringLiteral("^\\d{1,5}(\\.\\d{1,5}){0,2}$"));
        // The whole rest of the line is tested, not just the first field: "1.2 x" is refused
        // instead of passing as "1.2".
        const QString asked = line.mid(word.size() + 1);
        const bool taken = revision.match(asked).hasMatch();
        m_desk.note(QString("%1 asks for the minimum revision \"%2\": %3")
                        .arg(nick, loggable(asked), taken ? "taken" : "refused"));
        m_desk.sendTo(nick, taken ? "CHANGEVERSION 1" : "CHANGEVERSION 0");
    } else if (word == "CHATCLEAR") {
        m_desk.sendToLobby("CHATCLEAR");
    } else if (word == "GAMESOFF") {
        // The switch is announced; the practice lobby's challenges go on.
        m_gamesOn = !m_gamesOn;
        m_desk.note(QString("%1 switched the games %2").arg(nick, m_gamesOn ? "on" : "off"));
        m_desk.sendToLobby(m_gamesOn ? "NOTICE Games%20are%20switched%20on." : "NOTICE Games%20are%20switched%20off.");
    } else if (word == "FORCEREDECK") {
        if (m_desk.isOnline(field1)) {
            m_desk.note(QString("%1 gave %2 a new deck").arg(nick, field1));
            m_desk.sendToLobby("DECKCOMMAND " + field1);
        } else {
            m_desk.note(QString("FORCEREDECK of %1 by %2: not online").arg(loggable(field1), nick));
        }
    }
    return true;
}

// The ban is entered before the target is told, so a target that leaves and comes straight back
// already meets it at login. The cut-off comes last and only starts a countdown, which leaves time
// for the lines to arrive and for the player to quit by itself.
void Moderation::measure(const QString &admin, const QString &word, const QString &line)
{
    const QString target = line.section(' ', 1, 1);
    const QString reason = line.section(' ', 2, 2);
    if (!m_desk.isOnline(target)) {
        m_desk.note(QString("%1 of %2 by %3: not online").arg(word, loggable(target), admin));
        return;
    }
    // The nickname as the lobby knows it.
    QString listed = target;
    // Staff may type "anna" for a player listed as "Anna"; the lines sent then carry "Anna". With
    // no match in the lobby the typed form stays.
    for (const QString &player : m_desk.lobby())
        if (player.compare(target, Qt::CaseInsensitive) == 0)
            listed = player;
    if (word == "BAN")
        addBan(listed, reason);
    m_desk.note(QString("%1 %2 %3").arg(admin, word == "WARN" ? "warned" : word == "KICK" ? "kicked" : "banned",
                                         listed));
    m_desk.sendTo(listed, word + " " + reason);
    m_desk.sendToLobby("OPCOMMAND " + word.toLower() + " " + listed + " " + admin + " " + reason);
    if (word != "WARN")
        cutOffLater(listed);
}

bool Moderation::addBan(const QString &nick, const QString &reason)
{
    const QString key = nick.toLower();
    // A name already on the list gets past a full one, because its entry is replaced and the size
    // stays at 1000.
    if (!m_bans.contains(key) && m_bans.size() >= kMostBans) {
        m_desk.note(QString("the ban list is full; %1 not banned").arg(nick));
        return false;
    }
    // The fallback word keeps the reason field of BANNEDUSER and BAN lines from being empty.
    m_bans.insert(key, Ban{nick, reason.isEmpty() ? QStringLiteral("banned") : reason.left(200)});
    return true;
}

void Moderation::unban(const QString &admin, const QString &nick)
{
    const auto it = m_bans.constFind(nick.toLower());
    if (it == m_bans.constEnd()) {
        m_desk.note(QString("unban of \"%1\" by %2: not banned").arg(loggable(nick), admin));
        return;
    }
    // Copied out first, since erase destroys the entry. Log and lobby thus see the spelling used
    // at the ban, not the one typed now.
    const QString banned = it->nick;
    m_bans.erase(it);
    m_desk.note(QString("%1 lifted the ban of %2").arg(admin, banned));
    m_desk.sendToLobby("SERVERCOMMAND unban " + banned);
}

QString Moderation::refuseLogin(const QString &nick, const QString &)
{
    const auto it = m_bans.constFind(nick.toLower());
    // An empty answer means there is no ban to report.
    if (it == m_bans.constEnd())
        return QString();
    // The banned client shows its box and takes its leave with QUIT.
    return "BAN " + it->reason;
}

void Moderation::cutOffLater(const QString &nick)
{
    // A second kick or ban during the countdown starts it again at 10. The timer is shared and may
    // be in mid-second, so the actual wait is between nine and ten seconds.
    m_leaving.insert(nick.toLower(), kLeaveSeconds);
    m_leaveTimer->setEnabled(true);
}

void Moderation::left(const QString &nick)
{
    // Without this, a player who quits and logs in again within the countdown would be cut off by
    // the old entry.
    m_leaving.remove(nick.toLower());
    if (m_leaving.isEmpty())
        m_leaveTimer->setEnabled(false);
}

void Moderation::tick()
{
    // The names are gathered first because removing entries inside the loop would upset its
    // iterator. The separate list also stays whole if disconnecting a player leads back into left.
    QStringList due;
    for (auto it = m_leaving.begin(); it != m_leaving.end(); ++it)
        if (--it.value() <= 0)
            due << it.key();
    for (const QString &nick : due) {
        m_leaving.remove(nick);
        m_desk.note(nick + " did not leave after its measure: cut off");
        m_desk.disconnect(nick);
    }
    if (m_leaving.isEmpty())
        m_leaveTimer->setEnabled(false);
}

}  // namespace practice
