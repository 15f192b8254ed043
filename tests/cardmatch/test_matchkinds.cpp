// The kinds of match: every row complete and unambiguous, its calls reaching
// the board it names, and each board's end-match area writing its row's id.
#include "cardmatch/matchkinds.h"

#include "lobby/frmchildchat.h"
#include "tests/cardmatch/results_fixture.h"
#include "tests/support/endmatchmenu_recorder.h"
#include "tests/support/testutil.h"

#include <QCoreApplication>
#include <QSet>

#include <gtest/gtest.h>

namespace {

bool Filled(const char *text)
{
    return text && *text;
}

TEST(MatchKinds, EveryRowIsCompleteAndNoWordTagOrFlagIsShared)
{
    QSet<QString> words, boards, boxTags;
    QSet<int *> flags;
    QSet<int> ranks;
    for (const MatchKind &kind : MatchKinds()) {
        SCOPED_TRACE(Filled(kind.board.name) ? kind.board.name : "(no board)");
        EXPECT_TRUE(Filled(kind.challengeWord));
        EXPECT_TRUE(Filled(kind.board.name));
        EXPECT_TRUE(kind.board.load && kind.board.loaded && kind.board.unload && kind.board.setEnabled);
        ASSERT_NE(kind.flag, nullptr);
        EXPECT_TRUE(kind.running == -1 || kind.running == 1) << kind.running;

        // What the end-match box reads from its Tag hangs together: a
        // stalemate Tag only where the box answers the kind at all, an offer
        // only where there is a Tag to answer it with, and the admin request
        // freezes only a board whose area can ask for it.
        EXPECT_TRUE(!Filled(kind.stalemateTag) || Filled(kind.endMatchId));
        EXPECT_TRUE(kind.offerRank == 0 || Filled(kind.stalemateTag));
        EXPECT_TRUE(!kind.cardGame || Filled(kind.endMatchId));
        EXPECT_GE(kind.offerRank, 0);

        // One Tag names one kind: request ids and stalemate Tags share the
        // box's one Tag, so none may repeat across either column.
        EXPECT_FALSE(words.contains(QLatin1String(kind.challengeWord)));
        words << QLatin1String(kind.challengeWord);
        EXPECT_FALSE(boards.contains(QLatin1String(kind.board.name)));
        boards << QLatin1String(kind.board.name);
        for (const char *tag : {kind.endMatchId, kind.stalemateTag}) {
            if (!tag)
                continue;
            EXPECT_FALSE(boxTags.contains(QLatin1String(tag))) << tag;
            boxTags << QLatin1String(tag);
        }
        EXPECT_FALSE(flags.contains(kind.flag));
        flags << kind.flag;
        if (kind.offerRank > 0) {
            EXPECT_FALSE(ranks.contains(kind.offerRank)) << kind.offerRank;
            ranks << kind.offerRank;
        }

        // Each field finds its own row.
        EXPECT_EQ(MatchKindOfBoard(QLatin1String(kind.board.name)), &kind);
        EXPECT_EQ(MatchKindOfChallengeWord(QLatin1String(kind.challengeWord)), &kind);
        if (kind.endMatchId) {
            EXPECT_EQ(MatchKindOfEndMatchId(QLatin1String(kind.endMatchId)), &kind);
        }
        if (kind.stalemateTag) {
            EXPECT_EQ(MatchKindOfStalemateTag(QLatin1String(kind.stalemateTag)), &kind);
        }
    }
    // The lookups compare exactly.
    EXPECT_EQ(MatchKindOfEndMatchId(u"KV"), nullptr);
    EXPECT_EQ(MatchKindOfChallengeWord(u"challenge"), nullptr);
    EXPECT_EQ(MatchKindOfStalemateTag(u""), nullptr);
}

class MatchKindBoards : public resultstest::ResultsTest {};

TEST_F(MatchKindBoards, EachRowsCallsReachTheBoardItNames)
{
    for (const MatchKind &kind : MatchKinds()) {
        SCOPED_TRACE(kind.board.name);
        kind.board.unload();
        kind.board.setEnabled(true);
        EXPECT_EQ(kind.board.loaded(), nullptr) << "giving input back never opens a board";

        QWidget &board = kind.board.load();
        EXPECT_EQ(board.objectName(), kind.board.name);
        EXPECT_EQ(kind.board.loaded(), &board);
        EXPECT_EQ(&kind.board.load(), &board) << "a loaded board is not loaded again";
        kind.board.setEnabled(false);
        EXPECT_FALSE(board.isEnabled());
        kind.board.setEnabled(true);
        EXPECT_TRUE(board.isEnabled());

        *kind.flag = kind.running;
        EXPECT_TRUE(kind.isRunning());
        *kind.flag = -kind.running;
        EXPECT_FALSE(kind.isRunning());
        *kind.flag = 0;

        kind.board.unload();
        EXPECT_EQ(kind.board.loaded(), nullptr);
    }
}

TEST_F(MatchKindBoards, EachBoardsEndMatchAreaAsksForItsRowsId)
{
    for (const MatchKind &kind : MatchKinds()) {
        SCOPED_TRACE(kind.board.name);
        testutil::EndMatchMenuRecorder menu;
        auto *area = kind.board.load().findChild<ClickLabel *>(QStringLiteral("trigger_endmatch"));
        if (!area) {
            EXPECT_EQ(kind.endMatchId, nullptr) << "a kind with an end-match id needs the area on its board";
            continue;
        }
        // A click as the window system reports it: the pointer's place on
        // the desktop comes with the click (on Wayland nothing else tells it).
        const QPoint onDesktop(777, 555);
        testutil::clickReporting(area, onDesktop);
        // Some boards answer the click queued.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        EXPECT_EQ(menu.asked, kind.endMatchId ? QStringList{QLatin1String(kind.endMatchId)} : QStringList());
        // The menu opens where the click was.
        EXPECT_EQ(menu.at, kind.endMatchId ? QList<QPoint>{onDesktop} : QList<QPoint>());
        Forms::unload<frmendmatch>();
    }
}

}  // namespace
