#pragma once
// A connected client with the language texts of the side games and a clean
// match state, for the scenario tests of the side-game boards.
#include "challenges/frmchallengewaiting.h"
#include "challenges/rules.h"
#include "core/frmmenu.h"
#include "sidegames/frmconnect4.h"
#include "sidegames/frmtictactoe.h"
#include "sidegames/sidegameframe.h"
#include "tests/core/frmcon_fixture.h"

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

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

class SideGameTest : public frmcontest::FrmConTest {
protected:
    void SetUp() override
    {
        FrmConTest::SetUp();
        gstrNick = QStringLiteral("alice");
        folder.write("data/english.clt", kSideGameLanguage);
        folder.write("config/alice.kvc", "[Options]\r\nSounds=1\r\n");
        folder.write("wavs/" + SoundFileName(sndBeep), "RIFF");
        for (const char *skin : {"p1-turn.gif", "p2-turn.gif", "x.gif", "o.gif", "blue-chip.gif", "red-chip.gif"})
            folder.write(QStringLiteral("skins/") + QLatin1String(skin), frmcontest::TinyGif());
    }
    void TearDown() override
    {
        Forms::unload<frmtictactoe>();
        Forms::unload<frmconnect4>();
        Forms::unload<frmchallengewaiting>();
        Forms::unload<frmmenu>();
        sidegames::EndMatchMenuCall() = nullptr;
        FrmConTest::TearDown();
    }

    // The lines the client sent up to a PING answer: nothing else is waiting.
    QStringList linesUntilQuiet()
    {
        server.sendLine(QStringLiteral("PING"));
        QStringList lines;
        for (;;) {
            const QString line = server.nextLine();
            if (line.isNull() || line == QLatin1String("PING"))
                return lines;
            lines << line;
        }
    }

    static bool visible(const QWidget *w) { return !w->isHidden(); }

    testsupport::ScriptedServer server;
};

}  // namespace sidegametest
