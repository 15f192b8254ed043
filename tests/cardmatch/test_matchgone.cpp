// A match the server kills or drops during card selection: the selection
// closes, and a confirmation the player is reading at that moment sends
// nothing when it is answered.
#include "tests/cardmatch/selection_fixture.h"

#include "cardmatch/frmendmatch.h"

#include <gtest/gtest.h>

using frmcontest::ServeLines;

namespace {

class MatchGone : public selectiontest::SelectionTest {
protected:
    void TearDown() override
    {
        Forms::unload<frmendmatch>();
        SelectionTest::TearDown();
    }
};

TEST_F(MatchGone, KillOrDropWhileTheConfirmationWaitsSendsNoHand)
{
    own(QStringLiteral("Cinder Newt"), 2, 1);
    own(QStringLiteral("Brine Wisp"), 2, 1);
    own(QStringLiteral("Fernwhit"), 1, 1);
    frmCon &con = connectTo(server);
    con.versus = QStringLiteral("Zed");
    for (const char *word : {"KILLMATCH", "DROPGAME"}) {
        SCOPED_TRACE(word);
        frmselectcards::Tag = QStringLiteral("Normal");
        ASSERT_TRUE(ServeLines(server, {QStringLiteral("PICKCARDS")}));
        frmselectcards &selection = Forms::get<frmselectcards>();
        Forms::get<frmendmatch>().Tag = QStringLiteral("kv");
        chooseHandWhileTheServerSends(selection, QLatin1String(word));

        EXPECT_TRUE(linesUntilQuiet().isEmpty()) << "no hand for a match that is gone";
        EXPECT_FALSE(Forms::isLoaded<frmplaying>());
        EXPECT_FALSE(Forms::isLoaded<frmendmatch>());
        EXPECT_EQ(gintKvMatch, 0);
        EXPECT_EQ(gintBusy, 0);
    }
}

}  // namespace
