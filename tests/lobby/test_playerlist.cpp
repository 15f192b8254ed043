#include "lobby/playerlist.h"

#include "platform/events.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>

#include <random>

namespace {

// The duplicate test as a plain scan of the entries: an entry equal to the
// nickname, or to one rank symbol followed by it.
bool scanFor(const PlayerList &list, const QString &nick)
{
    for (int i = 0; i < list.ListCount(); ++i) {
        const QString e = list.List(i);
        if (e == nick)
            return true;
        for (const char *mark : {"+", "@", "*", "#"})
            if (e == QLatin1String(mark) + nick)
                return true;
    }
    return false;
}

QStringList entries(const PlayerList &list)
{
    QStringList out;
    for (int i = 0; i < list.ListCount(); ++i)
        out << list.List(i);
    return out;
}

}  // namespace

TEST(PlayerList, KeepsEntriesSortedWithoutRegardToCase)
{
    PlayerList list;
    for (const char *nick : {"zed", "Anna", "@mod", "bob", "Bob", "carl"})
        list.AddItem(QLatin1String(nick));
    EXPECT_EQ(entries(list), (QStringList{"@mod", "Anna", "Bob", "bob", "carl", "zed"}));
    EXPECT_EQ(list.ListCount(), 6);
    EXPECT_EQ(list.List(6), QString());
    EXPECT_EQ(list.List(-1), QString());

    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.Text(), QString());
    list.setListIndex(4);
    EXPECT_EQ(list.ListIndex(), 4);
    EXPECT_EQ(list.Text(), "carl");

    list.RemoveItem(0);
    list.RemoveItem(99);  // outside: nothing happens
    list.RemoveItem(-1);
    EXPECT_EQ(entries(list), (QStringList{"Anna", "Bob", "bob", "carl", "zed"}));
    list.setListIndex(-1);
    EXPECT_EQ(list.ListIndex(), -1);

    list.Clear();
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_FALSE(list.containsNick("carl"));
}

TEST(PlayerList, ContainsNickMatchesTheEntryOrOneRankMarkBeforeIt)
{
    PlayerList list;
    for (const char *entry : {"plain", "@admin", "+guide", "*host", "#owner", "x@y", "-dash"})
        list.AddItem(QLatin1String(entry));
    struct Case {
        const char *nick;
        bool listed;
    };
    const Case cases[] = {
        {"plain", true},   {"admin", true},  {"guide", true},  {"host", true},   {"owner", true},
        {"@admin", true},  // the entry itself
        {"Plain", false},  // letter case counts
        {"plai", false},   {"dmin", false},  {"y", false},     {"@y", false},   // "x@y" holds no leading mark
        {"dash", false},   // "-" is no rank mark
        {"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nick);
        EXPECT_EQ(list.containsNick(QLatin1String(c.nick)), c.listed);
        EXPECT_EQ(scanFor(list, QLatin1String(c.nick)), c.listed) << "the table itself is wrong";
    }
}

// Every way an entry can come and go, including the list widget's own calls
// that other code may use (renaming an entry in place when a rank mark is
// given or taken), against a plain scan after each step.
TEST(PlayerList, CountsStayInStepWithTheListThroughRandomChanges)
{
    PlayerList list;
    std::mt19937 rng(20260105);
    const QStringList nicks{"al", "bo", "cy", "di", "ed", "AL", "a", "@", "+bo", "x#"};
    const QStringList marks{"", "", "+", "@", "*", "#"};
    auto pick = [&](const QStringList &from) { return from.at(int(rng() % from.size())); };

    for (int step = 0; step < 4000; ++step) {
        const int action = int(rng() % 100);
        if (action < 45) {
            list.AddItem(pick(marks) + pick(nicks));
        } else if (action < 70 && list.ListCount() > 0) {
            list.RemoveItem(int(rng() % list.ListCount()));
        } else if (action < 80 && list.ListCount() > 0) {
            list.item(int(rng() % list.ListCount()))->setText(pick(marks) + pick(nicks));
        } else if (action < 85 && list.ListCount() > 0) {
            delete list.takeItem(int(rng() % list.ListCount()));
        } else if (action < 88) {
            list.addItem(pick(marks) + pick(nicks));  // the widget's own add
        } else if (action < 89) {
            list.Clear();
        } else if (action < 90) {
            list.clear();
        }
        if (step % 7 == 0 || action >= 70) {
            for (const QString &nick : nicks) {
                ASSERT_EQ(list.containsNick(nick), scanFor(list, nick))
                    << "step " << step << " nick " << nick.toStdString() << " list "
                    << entries(list).join(',').toStdString();
            }
        }
    }
}

TEST(PlayerList, APumpInsideAHandlerLeavesTheLayoutToTheReturnToTheLoop)
{
    PlayerList list;
    list.resize(150, 230);
    list.show();
    QCoreApplication::processEvents();
    for (int i = 0; i < 50; ++i) {
        list.AddItem(QStringLiteral("player%1").arg(i));
        platform::DoEvents();
    }
    // Back in the loop the entries are laid out, in their order.
    for (int round = 0; round < 10; ++round)
        QCoreApplication::processEvents();
    EXPECT_TRUE(list.visualItemRect(list.item(0)).isValid());
    EXPECT_LT(list.visualItemRect(list.item(0)).top(), list.visualItemRect(list.item(1)).top());
    EXPECT_EQ(list.indexAt(list.visualItemRect(list.item(1)).center()).row(), 1);
}

TEST(PlayerList, FindEntryAgreesWithAPlainScanOfASortedList)
{
    // Nicknames that differ only in case or rank mark sort side by side: the
    // lookup must still land on the one that is exactly equal.
    std::mt19937 rng(7);
    const QStringList stems{"bob", "Bob", "BOB", "bo", "bobby", "b", "carl", "Carl", "zed", "_x", "0a"};
    const QStringList marks{"", "", "@", "+", "*", "#"};
    PlayerList list;
    for (int i = 0; i < 300; ++i)
        list.AddItem(marks[rng() % marks.size()] + stems[rng() % stems.size()]);
    QStringList probes;
    for (const QString &m : marks)
        for (const QString &s : stems + QStringList{"bobb", "a", "zz", ""})
            probes << m + s;
    for (const QString &probe : probes) {
        SCOPED_TRACE(probe.toStdString());
        const int row = list.FindEntry(probe);
        const int first = int(entries(list).indexOf(probe));
        EXPECT_EQ(row, first);
    }
}
