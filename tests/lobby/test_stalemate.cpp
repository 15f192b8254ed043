// Stalemate offers and agreements over a scripted server, and the
// head-to-head record files.
#include "lobby/stalemate.h"

#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "lobby/frmchildchat.h"
#include "platform/program.h"
#include "tests/core/frmcon_fixture.h"
#include "tests/support/scriptedserver.h"

#include <QDir>
#include <QDirIterator>
#include <gtest/gtest.h>

namespace {

// Feeds STALEMATE lines from a scripted server to a connected client and checks how it reacts,
// then separately drives the win, loss and draw counters kept per opponent. For the first part the
// window calls are swapped for recorders, so a received line shows up as an entry in offers,
// boardsClosed or cleared instead of a real window. The second part needs no server and compares
// the counter functions with the files they write. Both steer the code through globals such as
// gstrNick and the match flags, which have to be set before the call being tested.
const QByteArray kStalemateMain =
    "stalematecommand=Your opponent offers a stalemate.\r\n"
    "gamestalemated=The match ended in a stalemate.\r\n";
const QByteArray kStalemateBlocks = "ugame=Game\r\n";

class Stalemate : public frmcontest::FrmConTest {
protected:
    void SetUp() override
    {
        FrmConTest::SetUp();
        folder.write("data/english.clt", frmcontest::LanguageWith(kStalemateMain, kStalemateBlocks));
        gstrNick = QStringLiteral("alice");
        con = &connectTo(server);
        lobby = &Forms::get<frmchildchat>();

        // The table is shared beyond this fixture and the recorders capture this, so the old
        // entries are kept for TearDown to put back; otherwise a later call could reach a
        // destroyed fixture.
        StalemateWindows &calls = StalemateWindowCalls();
        saved = calls;
        calls.offer = [this](const StalemateMatch &m, const QString &reason) {
            offers << m.board + " " + m.tag + " | " + reason;
        };
        calls.closeBoards = [this] { ++boardsClosed; };
        calls.clearMatchVariables = [this](int flag) { cleared << flag; };
    }

    void TearDown() override
    {
        StalemateWindowCalls() = saved;
        FrmConTest::TearDown();
    }

    // Sends lines and waits until the client has handled them (it answers
    // the PING sent after them).
    void receive(const QStringList &lines)
    {
        // ASSERT_TRUE leaves only this helper: after a failure the calling test is marked as
        // failed but still runs on.
        ASSERT_TRUE(frmcontest::ServeLines(server, lines));
    }

    testsupport::ScriptedServer server;
    frmCon *con = nullptr;
    frmchildchat *lobby = nullptr;
    StalemateWindows saved;
    QStringList offers;
    int boardsClosed = 0;
    QList<int> cleared;
};

TEST_F(Stalemate, AnOfferReachesTheFirstRunningMatchOnly)
{
    struct Row {
        // A running match is 1 for zd but -1 for kv, cw, ttt and memory; prs and c4 are set only
        // to show that they open nothing.
        int zd, kv, cw, ttt, memory, prs, c4;
        const char *expected;  // "" when nothing opens
    };
    // In the first five rows a later flag is set besides the expected one, which pins the order of
    // the checks: with zd at 1 and all others at -1, only the zd board gets the offer.
    const Row rows[] = {
        {1, -1, -1, -1, -1, -1, -1, "frmorrowind stalematezd"},
        {0, -1, -1, -1, -1, -1, -1, "frmplaying stalematekv"},
        {0, 0, -1, -1, 0, 0, 0, "frmcardwars stalematecw"},
        {0, 0, 0, -1, -1, -1, 0, "frmtictactoe stalematettt"},
        {0, 0, 0, 0, -1, 0, -1, "frmmemory stalematememory"},
        {-1, 1, 1, 1, 1, 1, 1, ""},  // flags with the wrong sign mean no match
        {0, 0, 0, 0, 0, 0, 0, ""},   // no match
        // An offer never reaches paper-rock-scissors or connect four, though
        // the end-match box has a stalemate Tag for the first.
        {0, 0, 0, 0, 0, -1, -1, ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.expected);
        // All seven globals are set for each row, since one left over from the row before could
        // decide the result.
        gintZdMatch = r.zd;
        gintKvMatch = r.kv;
        gintCwMatch = r.cw;
        gintTttMatch = r.ttt;
        gintMemoryMatch = r.memory;
        gintPrsMatch = r.prs;
        gintC4Match = r.c4;
        offers.clear();
        receive({QStringLiteral("STALEMATE")});
        // Comparing the whole list also proves that there was exactly one offer.
        if (*r.expected)
            EXPECT_EQ(offers, QStringList{QString::fromLatin1(r.expected) + " | Your opponent offers a stalemate."});
        else
            EXPECT_TRUE(offers.isEmpty());
        EXPECT_EQ(boardsClosed, 0);
        EXPECT_TRUE(cleared.isEmpty());
    }
    // Any field but "1" is an offer.
    gintZdMatch = 0;
    gintKvMatch = 0;
    gintCwMatch = 0;
    gintTttMatch = -1;
    gintMemoryMatch = 0;
    gintPrsMatch = 0;
    gintC4Match = 0;
    offers.clear();
    // The field is compared as a whole: 11 starts with 1 and still counts as an offer, hence two
    // entries.
    receive({QStringLiteral("STALEMATE 0"), QStringLiteral("STALEMATE 11")});
    EXPECT_EQ(offers.size(), 2);
    EXPECT_TRUE(lobby->chatin->Text().isEmpty());
}

TEST_F(Stalemate, AgreementReturnsToTheLobbyWhateverTheMatch)
{
    gintTttMatch = -1;
    // With the busy flag set and the lobby hidden beforehand, the later checks can only pass if
    // the agreement itself changed both.
    gintBusy = -1;
    lobby->hide();
    receive({QStringLiteral("STALEMATE 1")});
    EXPECT_TRUE(offers.isEmpty());
    EXPECT_EQ(boardsClosed, 1);
    EXPECT_EQ(cleared, QList<int>{0});
    EXPECT_EQ(gintBusy, 0);  // the lobby actions are back on
    EXPECT_TRUE(lobby->isVisible());
    const QString text = lobby->chatin->Text();
    EXPECT_TRUE(text.startsWith("<Game> ")) << text.toStdString();
    EXPECT_TRUE(text.contains("The match ended in a stalemate.")) << text.toStdString();
    EXPECT_FALSE(platform::programEnded());
}

class HeadToHead : public frmcontest::FrmConTest {
protected:
    void SetUp() override
    {
        FrmConTest::SetUp();
        gstrNick = QStringLiteral("alice");
        // Records lie in stats, then a folder named after the own nickname, then a .kvs file named
        // after the opponent.
        QDir(folder.path()).mkpath(QStringLiteral("stats/alice"));
        con = &Forms::get<frmCon>();
    }

    QString record(const QString &opponent) const
    {
        return QString::fromLatin1(folder.read(QStringLiteral("stats/alice/") + opponent + ".kvs"));
    }
    // Joins wins, losses and draws (kinds 1, 2 and 3) in that order, so "2/1/3" means two wins,
    // one loss and three draws.
    QString counts(const QString &opponent)
    {
        QStringList parts;
        for (int kind : {1, 2, 3})
            parts << QString::number(ReadHeadToHeadRecord(opponent, kind));
        return parts.join('/');
    }
    QStringList filesUnder(const QString &rel) const
    {
        QStringList files;
        // Hidden is needed because a name such as "...kvs" starts with a dot and would be left out
        // on Unix-like systems.
        QDirIterator it(folder.path() + "/" + rel, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next().mid(folder.path().size() + 1);
        files.sort();
        return files;
    }

    frmCon *con = nullptr;
};

TEST_F(HeadToHead, CountsAreWrittenAndReadBack)
{
    EXPECT_EQ(counts("bob"), "0/0/0");
    EXPECT_FALSE(folder.exists("stats/alice/bob.kvs"));

    IncrementHeadToHeadRecord("bob", 1);
    ASSERT_TRUE(folder.exists("stats/alice/bob.kvs"));
    EXPECT_TRUE(record("bob").contains("[Stats]"));
    EXPECT_TRUE(record("bob").contains("Wins=1"));
    IncrementHeadToHeadRecord("bob", 2);
    EXPECT_TRUE(record("bob").contains("Lost=1"));
    EXPECT_EQ(counts("bob"), "1/1/0");
    for (int i = 0; i < 3; ++i)
        IncrementHeadToHeadRecord("bob", 3);
    // From 1/1/0, three draws and this win make 2/1/3.
    IncrementHeadToHeadRecord("bob", 1);
    EXPECT_EQ(counts("bob"), "2/1/3");

    // Other kinds neither count nor read; other opponents keep their own.
    const QString before = record("bob");
    for (int kind : {0, 4, -1})
        IncrementHeadToHeadRecord("bob", kind);
    EXPECT_EQ(record("bob"), before);
    EXPECT_EQ(ReadHeadToHeadRecord("bob", 0), 0);
    EXPECT_EQ(ReadHeadToHeadRecord("bob", 4), 0);
    EXPECT_EQ(counts("carol"), "0/0/0");

    // Another nickname on the same computer has its own records.
    gstrNick = QStringLiteral("dave");
    EXPECT_EQ(counts("bob"), "0/0/0");
}

TEST_F(HeadToHead, ValuesAreReadAsNumbers)
{
    // Section and key names match in any case; 2.6 rounds to 3, text without a number reads as 0,
    // and "7 draws" gives its leading 7.
    folder.write("stats/alice/bob.kvs", "[stats]\r\nwins=2.6\r\nLost=abc\r\nDraw=7 draws\r\n");
    EXPECT_EQ(counts("bob"), "3/0/7");
    IncrementHeadToHeadRecord("bob", 2);
    EXPECT_EQ(ReadHeadToHeadRecord("bob", 2), 1);
    // A value too large for a 32-bit int is held at its maximum instead of wrapping.
    folder.write("stats/alice/carol.kvs", "[Stats]\r\nWins=99999999999\r\n");
    EXPECT_EQ(ReadHeadToHeadRecord("carol", 1), 2147483647);
}

TEST_F(HeadToHead, ANicknameThatIsNoPlainFileNameHasNoRecord)
{
    // Files where a careless path join would land: each would read 5.
    folder.write("stats/alice/...kvs", "[Stats]\r\nWins=5\r\n");
    folder.write("stats/alice/a/b.kvs", "[Stats]\r\nWins=5\r\n");
    folder.write("stats/alice/*.kvs", "[Stats]\r\nWins=5\r\n");
    folder.write("stats/bob.kvs", "[Stats]\r\nWins=5\r\n");
    folder.write("stats/alice/x..y.kvs", "[Stats]\r\nWins=5\r\n");
    const QStringList before = filesUnder(".");

    // For "../bob" a plain join would reach stats/bob.kvs and read 5/0/0, so 0/0/0 shows that the
    // name was refused before any path was used.
    for (const char *name : {"..", "a/b", "*", "../bob", "a\\b", "c:d", "x..y", "?", "", "tab\there"}) {
        SCOPED_TRACE(name);
        for (int kind : {1, 2, 3})
            IncrementHeadToHeadRecord(QString::fromLatin1(name), kind);
        EXPECT_EQ(counts(QString::fromLatin1(name)), "0/0/0");
    }
    EXPECT_EQ(filesUnder("."), before);
    EXPECT_EQ(folder.read("stats/alice/*.kvs"), "[Stats]\r\nWins=5\r\n");

    // An own nickname that cannot be a folder name keeps no records either.
    gstrNick = QStringLiteral("..");
    // Joined blindly, this would create alice.kvs outside stats; the listing covers the whole
    // folder and would show it.
    IncrementHeadToHeadRecord("alice", 1);
    EXPECT_EQ(ReadHeadToHeadRecord("alice", 1), 0);
    EXPECT_EQ(filesUnder("."), before);
}

}  // namespace
