// The client itself playing memory to its end in the practice lobby against
// a player on a plain socket: the challenge sent from the lobby's menu and
// accepted, every own pick made by a click on a face-down place, the cards
// the server turns up and the pairs found showing on the board, and the end:
// the board closed and the result box showing the win.
#include "core/forms.h"
#include "challenges/challengemenu.h"
#include "core/frmcon.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "lobby/frmchildchat.h"
#include "platform/program.h"
#include "sidegames/frmmemory.h"
#include "tests/tools/practice_players.h"
#include "tests/tools/sidegame_client.h"
#include "tools/practiceserver/memoryreferee.h"
#include "tools/practiceserver/sidegameend.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using practicetest::Player;

namespace {

class PracticeMemoryClient : public practicetest::ClientInLobby {};

// The places of the layout in pairs of the same card; a card lying four
// times makes two pairs.
std::vector<std::pair<int, int>> PairsOf(const QStringList &layout)
{
    std::vector<std::pair<int, int>> pairs;
    std::vector<bool> taken(layout.size());
    for (int a = 0; a < layout.size(); ++a) {
        for (int b = a + 1; b < layout.size() && !taken[a]; ++b) {
            if (!taken[b] && layout[b] == layout[a]) {
                taken[a] = taken[b] = true;
                pairs.emplace_back(a, b);
            }
        }
    }
    return pairs;
}

}  // namespace

// Alice (the challenger, moving first) turns up two different cards and
// passes the turn; bob finds a pair and then misses; alice finds the other
// eleven and wins 11-1. A click on the first pick again, on a found pair or
// out of turn sends nothing.
TEST_F(PracticeMemoryClient, TheClientWinsAGameToTheResultBox)
{
    ASSERT_TRUE(logIn("alice"));
    frmchildchat &lobby = *Forms::loaded<frmchildchat>();
    const QString gpBefore = lobby.lblgp->text();
    Player bob(server.gamePort(), "bob");

    ASSERT_TRUE(practicetest::SelectPlayer(lobby, "bob"));
    MenuItems<challenges::GamesMenu>().mnumemory->trigger();
    ASSERT_TRUE(testutil::waitUntil([&] { return bob.heardStartOf("MEMORYCHALLENGE alice "); }));
    // The server lays the cards out from the program's random source as the
    // match begins: seeded alike, the test knows where they lie.
    constexpr quint64 kSeed = 7;
    clock->seed(kSeed);
    const QStringList layout = practice::MemoryReferee::ShuffledLayout();
    clock->seed(kSeed);
    const std::vector<std::pair<int, int>> pairs = PairsOf(layout);
    ASSERT_EQ(pairs.size(), 12u);
    bob.send("MEMORYCHALLENGEYES alice");
    ASSERT_TRUE(bob.skipPast("MEMORYTURN 1"));
    QPointer<frmmemory> board = practicetest::OpenBoard<frmmemory>();
    ASSERT_FALSE(board.isNull());
    EXPECT_TRUE(Forms::get<frmCon>().creator) << "the challenger is seat 1, first to move";

    // Alice's pick by a click, once her board lets her make it.
    const auto alicePicks = [&](int place, int pick) {
        if (!testutil::waitUntil([&] {
                return board && board->playerturn[1]->isVisibleTo(board) && board->cardschecked == pick - 1;
            }))
            return ::testing::AssertionFailure() << "alice cannot make pick " << pick;
        practicetest::ClickOn(board->cardspot[place]);
        if (!bob.skipPast(QStringLiteral("MEMORYSLOT %1 %2 %3 0").arg(layout[place]).arg(place).arg(pick - 1)))
            return ::testing::AssertionFailure() << "bob does not see place " << place << " turned up";
        return ::testing::AssertionSuccess();
    };

    // A miss: the first pick shows face up on alice's board, and a click on
    // it then is no pick.
    const int first = pairs[0].first;
    int miss = 0;
    while (layout[miss] == layout[first])
        ++miss;
    ASSERT_TRUE(alicePicks(first, 1));
    ASSERT_TRUE(testutil::waitUntil([&] { return board && board->cardschecked == 1 && !board->FaceDown(first); }));
    EXPECT_FALSE(board->Matched(first));
    practicetest::ClickOn(board->cardspot[first]);
    ASSERT_TRUE(alicePicks(miss, 2));

    // Bob's turn: alice's click sends nothing; bob's pair shows found on her
    // board, with his score.
    ASSERT_TRUE(bob.skipPast("MEMORYTURN 2"));
    const int bobA = pairs[1].first, bobB = pairs[1].second;
    ASSERT_TRUE(testutil::waitUntil([&] { return board && board->playerturn[2]->isVisibleTo(board); }));
    EXPECT_TRUE(board->FaceDown(first) && board->FaceDown(miss)) << "the miss is turned face down again";
    practicetest::ClickOn(board->cardspot[bobA]);
    bob.send(QStringLiteral("MEMORYSLOT %1 1").arg(bobA));
    ASSERT_TRUE(bob.skipPast(QStringLiteral("MEMORYSLOT %1 %2 0 1").arg(layout[bobA]).arg(bobA)));
    bob.send(QStringLiteral("MEMORYSLOT %1 2").arg(bobB));
    ASSERT_TRUE(bob.skipPast("MEMORYTURN 2"));
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return board && board->Matched(bobA) && board->Matched(bobB) && board->player2_cards->text() == "1"; }));
    EXPECT_EQ(board->player1_cards->text(), "0");
    // Bob misses: alice's turn.
    int bobMiss = 0;
    while (layout[bobMiss] == layout[first] || bobMiss == bobA || bobMiss == bobB)
        ++bobMiss;
    bob.send(QStringLiteral("MEMORYSLOT %1 1").arg(first));
    bob.send(QStringLiteral("MEMORYSLOT %1 2").arg(bobMiss));
    ASSERT_TRUE(bob.skipPast("MEMORYTURN 1"));

    // Alice finds the eleven other pairs; a click on bob's found pair sends
    // nothing.
    QStringList expected = {QStringLiteral("MEMORYSLOT %1 1").arg(first), QStringLiteral("MEMORYSLOT %1 2").arg(miss)};
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (i == 1)
            continue;
        SCOPED_TRACE(i);
        const auto [a, b] = pairs[i];
        ASSERT_TRUE(testutil::waitUntil([&] { return board && board->playerturn[1]->isVisibleTo(board); }));
        practicetest::ClickOn(board->cardspot[bobA]);
        ASSERT_TRUE(alicePicks(a, 1));
        ASSERT_TRUE(alicePicks(b, 2));
        ASSERT_TRUE(bob.skipPast(QStringLiteral("MEMORYMATCH %1 %2").arg(a).arg(b)));
        expected << QStringLiteral("MEMORYSLOT %1 1").arg(a) << QStringLiteral("MEMORYSLOT %1 2").arg(b);
    }
    for (QString &line : expected)
        line.prepend("<- alice: ");
    EXPECT_EQ(log.filter(QRegularExpression("^<- alice: MEMORYSLOT ")).join(" | ").toStdString(),
              expected.join(" | ").toStdString())
        << "one line a pick, none for the first pick again, a found pair or out of turn";

    // Every pair found: both hear their result; alice's board closes and her
    // result box shows the win.
    for (const QString &line : practicetest::FirstSideGameEndLines(2, 11, 1, "alice"))
        ASSERT_TRUE(bob.skipPast(line));
    for (const QString &line : practicetest::FirstSideGameEndLines(1, 11, 1, "bob"))
        ASSERT_TRUE(sentTo("alice", line));
    EXPECT_TRUE(practicetest::ShowsTheEnd<frmmemory>({"Win", "11-1", "bob", "1010 (+10)", "10 (+10)"}));
    EXPECT_TRUE(Forms::isGone(board.data()));
    EXPECT_EQ(lobby.lblgp->text(), QString::number(gpBefore.toLongLong() + 10));
    EXPECT_EQ(gintBusy, 0) << "free for the next challenge";

    EXPECT_FALSE(platform::programEnded());
    EXPECT_TRUE(boxes.records().empty()) << boxes.records()[0].text.toStdString();
}
