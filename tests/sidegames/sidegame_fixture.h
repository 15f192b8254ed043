#pragma once
// A connected client with the language texts of the side games and a clean
// match state, for the scenario tests of the side-game boards.
#include "challenges/frmchallengewaiting.h"
#include "challenges/rules.h"
#include "core/frmmenu.h"
#include "platform/timer.h"
#include "sidegames/frmconnect4.h"
#include "sidegames/frmtictactoe.h"
#include "sidegames/sidegameframe.h"
#include "tests/support/playerclient_fixture.h"

#include <QLabel>
#include <QStringList>
#include <gtest/gtest.h>

#include <initializer_list>

namespace sidegametest {

inline const char *kSideGameLanguage =
    "[Main]\r\n"
    "programerror=Error\r\n"
    "subprocedure=in\r\n"
    "timeup=Time is up!\r\n"
    "gameforfeit=You ran out of time for your turn and forfeited the match.\r\n"
    "gamestalemated=The match ended in a stalemate.\r\n"
    "stalematecommand=Your opponent offers a stalemate.\r\n"
    "[Blocks]\r\n"
    "error=Error\r\n"
    "ugame=Game\r\n";

class SideGameTest : public playerclienttest::PlayerClientTest {
protected:
    void SetUp() override
    {
        setUpPlayer(kSideGameLanguage, {sndBeep});
        for (const char *skin : {"p1-turn.gif", "p2-turn.gif", "x.gif", "o.gif", "blue-chip.gif", "red-chip.gif"})
            folder.write(QStringLiteral("skins/") + QLatin1String(skin), frmcontest::TinyGif());
    }
    void TearDown() override
    {
        Forms::unload<frmtictactoe>();
        Forms::unload<frmconnect4>();
        Forms::unload<frmchallengewaiting>();
        Forms::unload<frmmenu>();
        FrmConTest::TearDown();
    }

    static bool visible(const QWidget *w) { return !w->isHidden(); }

    // Each line goes to the board while it is hidden: it shows the board and
    // leaves the turn markers (the seat's shown, the other's hidden) and the
    // move clock (running or stopped) as they were.
    void expectLinesOnlyShowTheBoard(sidegames::SideGameFrame &board, std::initializer_list<const char *> lines,
                                     int seatShown, const platform::Timer *moveClock, bool clockRuns)
    {
        for (const char *line : lines) {
            SCOPED_TRACE(line);
            board.hide();
            ASSERT_TRUE(frmcontest::ServeLines(server, {QLatin1String(line)}));
            EXPECT_TRUE(board.isVisible());
            EXPECT_TRUE(visible(board.playerturn[seatShown]));
            EXPECT_FALSE(visible(board.playerturn[3 - seatShown]));
            EXPECT_EQ(moveClock->Enabled(), clockRuns);
        }
    }

    // What the waiting box's withdrawal leaves: the opponent kept, the
    // challenge marked, the lobby's actions off and the waiting box loaded.
    static void withdrawChallenge(frmCon &con, bool creator = false)
    {
        con.versus = QStringLiteral("Zed");
        con.creator = creator;
        gintChallengeCancelled = 1;
        gintBusy = -1;
        Forms::get<frmmenu>().mnumaketrade->setEnabled(false);
        Forms::get<frmchallengewaiting>();
    }

    // The withdrawn challenge's acceptance, then the server's first lines of
    // the match: one refusal goes out, no Board opens and the lobby is as it
    // was before the challenge.
    template <class Board>
    void expectAcceptanceRefused(const QStringList &acceptance, const QStringList &matchLines)
    {
        for (const QString &line : acceptance)
            server.sendLine(line);
        ASSERT_TRUE(server.expectLine(QStringLiteral("AUTODECLINE 12 Zed")));
        ASSERT_TRUE(frmcontest::ServeLines(server, matchLines));
        EXPECT_TRUE(linesUntilQuiet().isEmpty()) << "only one refusal goes out";
        EXPECT_FALSE(Forms::isLoaded<Board>());
        EXPECT_FALSE(Forms::isLoaded<frmchallengewaiting>());
        EXPECT_EQ(gintChallengeCancelled, 0) << "the mark is used up";
        EXPECT_EQ(gintBusy, 0);
        EXPECT_TRUE(Forms::get<frmmenu>().mnumaketrade->isEnabled()) << "the lobby actions are back";
    }
};

}  // namespace sidegametest
