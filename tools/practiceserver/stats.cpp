#include "tools/practiceserver/stats.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace practice {

namespace {

constexpr int kLadderRows = 20;

// A nickname as the server takes it: letters, digits and "-".
bool plainNick(const QString &nick)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9-]{1,20}$"));
    return plain.match(nick).hasMatch();
}

}  // namespace

bool StatsService::handle(const QString &nick, const QString &word, const QString &line)
{
    if (word == QLatin1String("STATS")) {
        const QString asked = line.section(u' ', 1, 1);
        if (!plainNick(asked)) {
            m_desk.note(QStringLiteral("STATS from %1 for no plain nickname; dropped").arg(nick));
            return true;
        }
        m_desk.sendTo(nick, statsLine(asked));
        return true;
    }
    if (word == QLatin1String("GETLADDER")) {
        for (const QString &row : ladderLines())
            m_desk.sendTo(nick, row);
        return true;
    }
    return false;
}

QString StatsService::statsLine(const QString &nick)
{
    Accounts &accounts = m_desk.accounts();
    // Only nicknames the server has seen have figures; another reads as a
    // player with nothing.
    const bool known = accounts.has(nick);
    qint64 perLevel[11] = {};
    // A player never seen: no GP, level 1 with no experience.
    Account none;
    none.gp = 0;
    const Account &figures = known ? accounts.of(nick) : none;
    if (known) {
        const Account &account = accounts.of(nick);
        for (auto it = account.cards.constBegin(); it != account.cards.constEnd(); ++it) {
            const int level = Accounts::cardLevel(it.key());
            if (level >= 1 && level <= 10)
                perLevel[level] += it.value();
        }
    }
    QStringList f;
    for (int level = 1; level <= 10; ++level)
        f << QString::number(perLevel[level]);
    f << nick;
    f << "0" << "0" << "0" << "0";  // 12 to 15: the server's counters
    f << "0" << "0" << "0";         // 16, 17 (valid with 16 "1"), 18
    f << QString::number(figures.gp) << QString::number(figures.sp);
    f << QString::number(figures.exp) << QString::number(figures.level) << QString::number(figures.nextLevelExp());
    // Every practice player holds the gambling and the haggle stone, so the
    // window shows its pictures.
    f << (known ? "1" : "0") << "0" << "0" << "0" << (known ? "1" : "0") << "0";
    return QStringLiteral("STATS ") + f.join(u' ');
}

QStringList StatsService::ladderLines() const
{
    // Practice rivals fill the places the lobby's players leave, so that
    // everyone in the lobby is on the ladder; all of them are ranked
    // together, by level and then by experience, highest first.
    struct Row {
        QString nick;
        int level;
        qint64 exp;
    };
    const QStringList lobby = m_desk.lobby();
    std::vector<Row> rows;
    const int rivals = std::max(0, kLadderRows - int(lobby.size()));
    for (int i = 0; i < rivals; ++i)
        rows.push_back({QStringLiteral("Rival-%1").arg(i + 1, 2, 10, QLatin1Char('0')), std::max(1, 12 - i / 2),
                        5000 - 240 * qint64(i)});
    for (const QString &nick : lobby) {
        if (int(rows.size()) == kLadderRows)
            break;
        const Account &account = m_desk.accounts().of(nick);
        rows.push_back({nick, account.level, account.exp});
    }
    // Equals keep their order: rivals first, then the lobby's as they came.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        return a.level != b.level ? a.level > b.level : a.exp > b.exp;
    });
    QStringList lines;
    for (const Row &row : rows)
        lines << QStringLiteral("GETLADDER %1 %2 %3 %4").arg(lines.size() + 1).arg(row.nick).arg(row.level).arg(row.exp);
    return lines;
}

}  // namespace practice
