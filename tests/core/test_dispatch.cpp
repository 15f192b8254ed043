// The joined table of command words: every subsystem's words, each once, each
// with a handler, looked up exactly.
#include "core/dispatch.h"

#include "core/frmcon.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// Each handler below leaves its own name here, which lets a test tell which row of a table it was
// given.
QString lastCall;
void first(frmCon &, const QString &) { lastCall = QStringLiteral("first"); }
void second(frmCon &, const QString &) { lastCall = QStringLiteral("second"); }
void third(frmCon &, const QString &) { lastCall = QStringLiteral("third"); }

}  // namespace

TEST(Dispatch, EveryWordOfTheProgramIsListedOnceWithAHandler)
{
    const QStringList words = DispatchWords();
    ASSERT_FALSE(words.isEmpty());
    EXPECT_TRUE(Dispatch().duplicates().isEmpty()) << Dispatch().duplicates().join(u' ').toStdString();
    QSet<QString> seen;
    for (const QString &w : words) {
        EXPECT_FALSE(seen.contains(w)) << w.toStdString();
        seen.insert(w);
        EXPECT_NE(FindHandler(w), nullptr) << w.toStdString();
        // Exact and case-sensitive: neither another case nor a part is a word.
        EXPECT_EQ(FindHandler(w.toLower()), nullptr) << w.toStdString();
        // This also keeps any word from being another word plus one final letter: listing "PINGS"
        // beside "PING" would fail here.
        EXPECT_EQ(FindHandler(QStringView(w).chopped(1)), nullptr) << w.toStdString();
        EXPECT_EQ(FindHandler(w + u'X'), nullptr) << w.toStdString();
    }
    // Words of both subsystems' lists are in the one table.
    EXPECT_TRUE(seen.contains(QStringLiteral("PING")));
    EXPECT_TRUE(seen.contains(QStringLiteral("CHAT")));
    EXPECT_TRUE(seen.contains(QStringLiteral("CHPASS-OK")));
    EXPECT_TRUE(seen.contains(QStringLiteral("INTCHECK")));
    EXPECT_EQ(FindHandler(u""), nullptr);
}

TEST(Dispatch, AWordListedTwiceIsRefusedAndTheFirstRowKept)
{
    // "ONE" is repeated within a list and "TWO" across two lists. Each repeat carries a different
    // handler from its first row, so calling the one found shows which row won.
    const DispatchEntry listA[] = {{"ONE", first}, {"TWO", second}, {"ONE", third}};
    const DispatchEntry listB[] = {{"TWO", third}, {"THREE", third}};
    const DispatchTable table{DispatchWordList(listA), DispatchWordList(listB)};

    // Words keep the order in which they first appear, and duplicates the order in which the
    // repeats turn up.
    EXPECT_EQ(table.words(), (QStringList{"ONE", "TWO", "THREE"}));
    EXPECT_EQ(table.duplicates(), (QStringList{"ONE", "TWO"}));
    const struct {
        const char *word;
        const char *called;  // nullptr: no handler
    } cases[] = {
        {"ONE", "first"}, {"TWO", "second"}, {"THREE", "third"}, {"one", nullptr}, {"ON", nullptr}, {"FOUR", nullptr},
    };
    // The handlers take a connection window but never use it, so an unconnected one will do.
    frmCon con;
    for (const auto &c : cases) {
        const DispatchHandler h = table.find(QString::fromLatin1(c.word));
        if (!c.called) {
            EXPECT_EQ(h, nullptr) << c.word;
            continue;
        }
        ASSERT_NE(h, nullptr) << c.word;
        // Without this, a handler that did nothing could pass on the name left by the call before.
        lastCall.clear();
        h(con, QString());
        EXPECT_EQ(lastCall, QString::fromLatin1(c.called)) << c.word;
    }
}
