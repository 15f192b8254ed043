/*
 * Brings a client to the point where a match against Zed can end, then lets a test feed in server
 * lines and read back what the player sees. SetUp keeps the connection in con and the lobby in
 * lobby; receive serves lines to the client, lastNotice reads the chat, and take works the card
 * list. DisplayLine builds a line of fixed field positions that can be served the same way.
 * TearDown closes the windows first and clears the shared match variables after that.
 */
#pragma once
// A connected client in the lobby with the texts of the end of a match, for
// the tests of the result lines, the result box and the end-match box.
#include "boards/frmcardwars.h"
#include "boards/frmorrowind.h"
#include "cardmatch/frmdisplaybox.h"
#include "cardmatch/frmendmatch.h"
#include "cardmatch/frmplaying.h"
#include "cardmatch/frmselectcards.h"
#include "challenges/rules.h"
#include "core/frmmenu.h"
#include "sidegames/frmconnect4.h"
#include "sidegames/frmmemory.h"
#include "sidegames/frmprs.h"
#include "sidegames/frmtictactoe.h"
#include "tests/support/playerclient_fixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace resultstest {

// Paired keys such as gamewin and gamewin2 are the two halves of one sentence, with the number
// going between them.
inline const char *kResultsLanguage =
    "[Main]\r\n"
    "programerror=Error\r\n"
    "subprocedure=in\r\n"
    "gamewin=You won the match! Your GP changed by\r\n"
    "gamewin2=GP.\r\n"
    "gameloss=You lost the match. Your GP changed by\r\n"
    "gameloss2=GP.\r\n"
    "gamedraw=The match ended in a draw. Your GP changed by\r\n"
    "gamedraw2=GP.\r\n"
    "yougain=You gained\r\n"
    "exp1=experience points. Your experience is now\r\n"
    "exp2=points.\r\n"
    "nocardsgained=You gained no cards in this match.\r\n"
    "oppnocards=Your opponent took none of your cards.\r\n"
    "opp_pick=Your opponent may take\r\n"
    "opp_cards=of your cards.\r\n"
    "noselcard=Please select a card first.\r\n"
    "killedmatch=Your match was ended by the server.\r\n"
    "commandsent=Your request was sent to the server.\r\n"
    "stalematecommand=Your opponent offers a stalemate. Do you accept?\r\n"
    "gamestalemated=The match ended in a stalemate.\r\n"
    "[Blocks]\r\n"
    "error=Error\r\n"
    "win=Win\r\n"
    "loss=Loss\r\n"
    "draw=Draw\r\n"
    "kill=Match Ended\r\n"
    "ugame=Game\r\n";

class ResultsTest : public playerclienttest::PlayerClientTest {
protected:
    void SetUp() override
    {
        setUpPlayer(kResultsLanguage, {sndCommand, sndBeep, sndWin, sndLose, sndDraw});
        gstrDeckName = QStringLiteral("Practice");
        for (const char *picture : {"you-win.gif", "you-lose.gif", "draw.gif"})
            folder.write(QStringLiteral("skins/") + picture, frmcontest::TinyGif());
        // mkpath also creates the missing stats parent; opening a file for writing would create
        // neither directory.
        QDir(folder.path()).mkpath(QStringLiteral("stats/alice"));
        con = &connectTo(server);
        con->versus = QStringLiteral("Zed");
        lobby = &Forms::get<frmchildchat>();
    }
    void TearDown() override
    {
        // The windows go before the match variables are cleared, because closing one can itself
        // write to that state: unloading frmplaying sets gintKvMatch, gintBusy and gstrOrder.
        for (void (*unload)() : {&Forms::unload<frmdisplaybox>, &Forms::unload<frmendmatch>,
                                 &Forms::unload<frmselectcards>, &Forms::unload<frmplaying>,
                                 &Forms::unload<frmorrowind>, &Forms::unload<frmcardwars>,
                                 &Forms::unload<frmtictactoe>, &Forms::unload<frmmemory>, &Forms::unload<frmprs>,
                                 &Forms::unload<frmconnect4>, &Forms::unload<frmmenu>})
            unload();
        ClearMatchVariables(0);
        FrmConTest::TearDown();
    }

    // A failed ASSERT leaves only this function, so the calling test runs on after the failure is
    // recorded.
    void receive(const QStringList &lines) { ASSERT_TRUE(frmcontest::ServeLines(server, lines)); }

    // The last line of the lobby chat.
    QString lastNotice() const
    {
        // Splitting on runs of line breaks and dropping empty parts keeps a trailing break from
        // counting as the last line: "a\r\nb\r\n" yields "b".
        const QStringList lines = lobby->chatin->Text().split(QRegularExpression(QStringLiteral("[\r\n]+")),
                                                              Qt::SkipEmptyParts);
        return lines.isEmpty() ? QString() : lines.last();
    }

    // Chooses the row of the box's list as the player does and clicks the
    // take button.
    static void take(frmdisplaybox &box, const QString &card)
    {
        const auto found = box.lstcards->findItems(card, Qt::MatchExactly);
        // Stops here when the card is missing, since first() must not be called on an empty list.
        ASSERT_FALSE(found.isEmpty()) << card.toStdString() << " is not listed";
        box.lstcards->setCurrentItem(found.first());
        box.cmdadd_Click();
    }

    // Every game window and the match's boxes, loaded.
    void openEveryMatchWindow()
    {
        Forms::get<frmselectcards>();
        Forms::get<frmplaying>();
        Forms::get<frmorrowind>();
        Forms::get<frmcardwars>();
        Forms::get<frmtictactoe>();
        Forms::get<frmmemory>();
        Forms::get<frmprs>();
        Forms::get<frmconnect4>();
        // The tag "kv" is the code the Cairnfold board passes when it asks for the end-match menu.
        // TearDown unloads all the windows opened here.
        Forms::get<frmendmatch>().Tag = QStringLiteral("kv");
        Forms::get<frmdisplaybox>();
    }

    // Both pointers are set in SetUp and are never deleted here.
    frmCon *con = nullptr;
    frmchildchat *lobby = nullptr;
};

// A DISPLAY line from its fields 1 to 36 (absent ones empty).
inline QString DisplayLine(const QStringList &fields)
{
    QStringList all = fields;
    // Padding keeps later fields at their positions: two fields get 34 empty ones, so the line
    // ends in 34 spaces. A longer list is not cut. Nothing is encoded, so a space inside a field
    // would split it; callers pass it as %20.
    while (all.size() < 36)
        all << QString();
    return QStringLiteral("DISPLAY ") + all.join(QLatin1Char(' '));
}

}  // namespace resultstest
