// The ladder: asked for by the lobby's button, its rows collected in the
// hidden window until the row of rank 20 shows it, and OK giving the button
// back.
#include "economy/frmladder.h"
#include "lobby/frmchildchat.h"
#include "platform/listbox.h"
#include "platform/program.h"
#include "tests/economy/economy_fixture.h"
#include "tests/support/readability.h"

#include <gtest/gtest.h>

using economytest::Entries;
using testsupport::ScriptedServer;

namespace {

// Rank 1 gives "GETLADDER 1 Player1 20 4900" and rank 20 gives "GETLADDER 20 Player20 1 3000". The
// first arg() fills both places of %1, so number and name always agree. Rank 20 must stay the last
// row, because the first test holds it back to see the window appear.
QStringList TwentyRows()
{
    QStringList rows;
    for (int rank = 1; rank <= 20; ++rank)
        rows << QStringLiteral("GETLADDER %1 Player%1 %2 %3").arg(rank).arg(21 - rank).arg(5000 - rank * 100);
    return rows;
}

class Ladder : public economytest::EconomyTest {};

TEST_F(Ladder, TwentyRowsFillTheListsAndTheLastShowsTheWindow)
{
    ScriptedServer server;
    connectTo(server);
    emit lobby().imgladder->Click();
    ASSERT_TRUE(server.expectLine("GETLADDER"));
    EXPECT_FALSE(lobby().imgladder->isEnabled());

    const QStringList rows = TwentyRows();
    // Everything but rank 20 goes first, so the window must be loaded and filling while still
    // hidden.
    ASSERT_TRUE(frmcontest::ServeLines(server, rows.mid(0, 19)));
    frmladder *ladder = Forms::loaded<frmladder>();
    ASSERT_NE(ladder, nullptr) << "the first row loads the window";
    EXPECT_FALSE(ladder->isVisible());
    ASSERT_TRUE(frmcontest::ServeLines(server, {rows.last()}));
    EXPECT_TRUE(ladder->isVisible());
    EXPECT_EQ(ladder->windowTitle(), "Champions of Corvanth");

    // The expected columns repeat the formulas of TwentyRows in the order the rows arrive. Each
    // column is compared on its own, so fields put in the wrong list fail here: rank 3, for
    // example, must give level 18 and experience 4700.
    QStringList ranks, names, levels, exps;
    for (int rank = 1; rank <= 20; ++rank) {
        ranks << QString::number(rank);
        names << QStringLiteral("Player%1").arg(rank);
        levels << QString::number(21 - rank);
        exps << QString::number(5000 - rank * 100);
    }
    EXPECT_EQ(Entries(ladder->lstrank), ranks);
    EXPECT_EQ(Entries(ladder->lstname), names);
    EXPECT_EQ(Entries(ladder->lstlevel), levels);
    EXPECT_EQ(Entries(ladder->lstexp), exps);

    emit ladder->imgokay->Click();
    // The click may return before the window is gone, so its end is waited for. The ladder pointer
    // must not be used after this.
    ASSERT_TRUE(testutil::waitUntil([] { return !Forms::isLoaded<frmladder>(); }));
    EXPECT_TRUE(lobby().imgladder->isEnabled());
}

TEST_F(Ladder, RowsOutOfTheUsualOrder)
{
    ScriptedServer server;
    connectTo(server);
    // No request precedes these rows, so they load the window by themselves. The two blanks in
    // "GETLADDER 20  1 0" make an empty nickname. "02O" ends in the letter O, so it is no rank 20
    // and the window stays hidden, though Bob is still listed.
    const struct {
        const char *what;
        QStringList lines;
        bool shown;
        QStringList names;
    } cases[] = {
        {"an empty nickname adds nothing, rank 20 still shows", {"GETLADDER 5 Amy 3 40", "GETLADDER 20  1 0"},
         true, {"Amy"}},
        {"rank 20 first shows the one row; later rows are added", {"GETLADDER 20 Zed 1 5", "GETLADDER 1 Amy 9 900"},
         true, {"Zed", "Amy"}},
        {"no row of rank 20: hidden", {"GETLADDER 1 Amy 9 900", "GETLADDER 02O Bob 1 1"}, false, {"Amy", "Bob"}},
        {"fields short of a row", {"GETLADDER", "GETLADDER 20", "GETLADDER 3 Kim"}, true, {"Kim"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(frmcontest::ServeLines(server, c.lines));
        frmladder *ladder = Forms::loaded<frmladder>();
        ASSERT_NE(ladder, nullptr);
        EXPECT_EQ(ladder->isVisible(), c.shown);
        EXPECT_EQ(Entries(ladder->lstname), c.names);
        // A row left out of the names must not leave its rank behind, or the lists would no longer
        // line up.
        EXPECT_EQ(ladder->lstrank->count(), ladder->lstname->count());
        // Names and visibility would otherwise carry over into the next case.
        Forms::unload<frmladder>();
    }
}

// Each row has rank 20 and a name of its own, so neither showing the window early nor repeated
// ranks may lift the limit. The 50 rows above kMostRows must be dropped from the name and
// experience lists alike.
TEST_F(Ladder, AFloodOfRowsStopsAtTheCap)
{
    ScriptedServer server;
    connectTo(server);
    QStringList flood;
    for (int i = 0; i < frmladder::kMostRows + 50; ++i)
        flood << QStringLiteral("GETLADDER 20 Row%1 1 1").arg(i);
    ASSERT_TRUE(frmcontest::ServeLines(server, flood));
    const frmladder *ladder = Forms::loaded<frmladder>();
    ASSERT_NE(ladder, nullptr);
    EXPECT_EQ(ladder->lstname->count(), frmladder::kMostRows);
    EXPECT_EQ(ladder->lstexp->count(), frmladder::kMostRows);
}

TEST_F(Ladder, WindowIsReadable)
{
    ScriptedServer server;
    connectTo(server);
    // The skin is written before the rows are served, since the first row loads the window.
    folder.write("skins/ladder.jpg", frmcontest::TinyJpeg(QSize(299, 300), QColor(20, 26, 48)));
    ASSERT_TRUE(frmcontest::ServeLines(server, TwentyRows()));
    readability::expectReadableText(Forms::loaded<frmladder>(), "frmladder");
}

}  // namespace
