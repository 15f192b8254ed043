// The "Games" menu of frmmenu: challenges of every game kind to the player
// selected in the lobby, the Cairnfold rule composer and the random and ghost
// rule draws.
#include "boards/frmcardwars.h"
#include "boards/frmorrowind.h"
#include "cardmatch/matchkinds.h"
#include "challenges/challengemenu.h"
#include "challenges/challengesend.h"
#include "challenges/composerrules.h"
#include "challenges/frmtradebox.h"
#include "challenges/rules.h"
#include "core/cards.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "core/lang.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "platform/clock.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/events.h"

using namespace challenges;

namespace {

// The copies of owned cards a card war may use: those of level 1 to 10. Wide,
// so no number of copies the server reports can overflow the sum.
qint64 CardWarCopies()
{
    qint64 copies = 0;
    for (int slot = 1; slot <= CardCollection.UBound(); ++slot) {
        const clsCArds &card = CardCollection[slot];
        if (card.cardlevel >= 1 && card.cardlevel <= 10)
            copies += card.CardAmount;
    }
    return copies;
}

void UnloadSideGameBoard(const char *word)
{
    if (const MatchKind *kind = MatchKindOfChallengeWord(QLatin1String(word)))
        kind->board.unload();
}

// A side-game challenge: the word, with the opponent, to the whole selected
// entry without its rank mark. No sound.
void SideGameChallenge(const char *word)
{
    const QString entry = SelectedLobbyEntry();
    if (entry.isEmpty())
        return;
    const QString opponent = StripRankSymbol(entry);
    ClearMatchVariables(0);
    // The match starts on a fresh board.
    UnloadSideGameBoard(word);
    if (!ChallengeConnectionOpen())
        return;
    gstrChallengeTarget = opponent;
    EnterOutgoingChallenge(opponent);
    SendLine(QLatin1String(word) + u' ' + opponent);
}

void OrrowindChallenge(bool tradeNone)
{
    const QString entry = SelectedLobbyEntry();
    if (entry.isEmpty())
        return;
    PlaySoundEffect(sndCommand);
    // The match starts on a fresh board.
    Forms::unload<frmorrowind>();
    if (gintKvOnly == 1) {
        ChatNotice(GetLangBlock(QStringLiteral("error")), QString(), GetLangText(QStringLiteral("nozdgames")),
                   platform::vbRed);
        return;
    }
    const QString opponent = OpponentOfEntry(entry);
    ClearMatchVariables(0);
    if (!ChallengeConnectionOpen())
        return;
    gstrChallengeTarget = opponent;
    EnterOutgoingChallenge(opponent);
    SendLine(QStringLiteral("ORROWINDCHALLENGE ") + opponent + (tradeNone ? QStringLiteral(" 1") : QString()));
    platform::DoEvents();
}

}  // namespace

namespace challenges {

GamesMenu::GamesMenu(frmmenu &menu)
{
    QMenu *mnuchallengemenu = menu.mnuchallengemenu;
    mnucardwars = mnuchallengemenu->addMenu(QStringLiteral("Radu Zuzo"));
    mnucwrandom = mnucardwars->addAction(QStringLiteral("Random"));
    menu.connectItem(mnucwrandom, [this] { mnucwrandom_Click(); });
    mnucwregular = mnucardwars->addAction(QStringLiteral("Regular"));
    menu.connectItem(mnucwregular, [this] { mnucwregular_Click(); });

    mnu_game_kv = mnuchallengemenu->addMenu(QStringLiteral("Cairnfold"));
    mnukvreg = mnu_game_kv->addAction(QStringLiteral("Regular"));
    menu.connectItem(mnukvreg, [this] { mnukvreg_Click(); });
    mnukvrandom = mnu_game_kv->addAction(QStringLiteral("Randomized"));
    menu.connectItem(mnukvrandom, [this] { mnukvrandom_Click(); });
    mnukvghost = mnu_game_kv->addAction(QStringLiteral("Ghost Rules"));
    menu.connectItem(mnukvghost, [this] { mnukvghost_Click(); });

    mnu_game_orrowind = mnuchallengemenu->addMenu(QStringLiteral("Orrowind"));
    mnuzdnone = mnu_game_orrowind->addAction(QStringLiteral("None"));
    menu.connectItem(mnuzdnone, [this] { mnuzdnone_Click(); });
    mnuzdreg = mnu_game_orrowind->addAction(QStringLiteral("Regular"));
    menu.connectItem(mnuzdreg, [this] { mnuzdreg_Click(); });

    mnuconnect4 = mnuchallengemenu->addAction(QStringLiteral("Connect Four"));
    menu.connectItem(mnuconnect4, [this] { mnuconnect4_Click(); });
    mnumemory = mnuchallengemenu->addAction(QStringLiteral("Memory"));
    menu.connectItem(mnumemory, [this] { mnumemory_Click(); });
    mnuprs = mnuchallengemenu->addAction(QStringLiteral("Paper, Rock, and Scissors"));
    menu.connectItem(mnuprs, [this] { mnuprs_Click(); });
    mnutictactoe = mnuchallengemenu->addAction(QStringLiteral("TicTacToe"));
    menu.connectItem(mnutictactoe, [this] { mnutictactoe_Click(); });
    // CALL SITE (pastimes): the single-player entries of this menu and their
    // separators join here.

    // The menu comes up with the game mode the server last set.
    SetGameMenuEntries(gintZdOnly == 0 && gintCwOnly == 0, gintKvOnly == 0 && gintCwOnly == 0,
                       gintKvOnly == 0 && gintZdOnly == 0);
}

void GamesMenu::SetGameMenuEntries(bool kv, bool orrowind, bool cardWars)
{
    mnu_game_kv->menuAction()->setEnabled(kv);
    mnu_game_orrowind->menuAction()->setEnabled(orrowind);
    mnucardwars->menuAction()->setEnabled(cardWars);
}

int GamesMenu::CoinFlip()
{
    return CoinFrom(platform::Clock::instance().rnd());
}

// --- Card war -------------------------------------------------------------------

void GamesMenu::mnucwrandom_Click()
{
    PlaySoundEffect(sndCommand);
    SendCardWarsChallenge(1);
}

void GamesMenu::mnucwregular_Click()
{
    PlaySoundEffect(sndCommand);
    SendCardWarsChallenge(0);
}

void GamesMenu::SendCardWarsChallenge(int mode)
{
    const QString entry = SelectedLobbyEntry();
    if (entry.isEmpty())
        return;
    const QString opponent = StripRankSymbol(entry);
    ClearMatchVariables(0);
    if (CardWarCopies() < 30) {
        ChatNotice(QStringLiteral("denied"), QString(), GetLangText(QStringLiteral("nocwcards")), platform::vbRed);
        return;
    }
    if (!ChallengeConnectionOpen())
        return;
    // The match starts on a fresh board.
    Forms::unload<frmcardwars>();
    gstrChallengeTarget = opponent;
    if (mode == 1)
        gstrRandom = QStringLiteral("1");
    EnterOutgoingChallenge(opponent);
    SendLine(QStringLiteral("CWCHALLENGE ") + opponent + u' ' + QString::number(mode == 1 ? 1 : 0));
}

// --- Cairnfold ---------------------------------------------------------------------

void GamesMenu::mnukvreg_Click()
{
    SetLobbyActionsEnabled(0);
    frmtradebox &composer = Forms::get<frmtradebox>();
    composer.show();
    composer.setWindowTitle(QStringLiteral("Challenge ") + StripRankSymbol(SelectedLobbyEntry()));
    PlaySoundEffect(sndCommand);
}

void GamesMenu::mnukvrandom_Click()
{
    drawAndSend(false);
}

void GamesMenu::mnukvghost_Click()
{
    drawAndSend(true);
}

void GamesMenu::drawAndSend(bool ghost)
{
    if (SelectedLobbyEntry().isEmpty())
        return;
    // Tested before anything is drawn: the lobby stays as it was.
    if (gintZdOnly == 1) {
        platform::MsgBox(GetLangText(QStringLiteral("nokvgames")), platform::vbOKOnly);
        return;
    }
    SetLobbyActionsEnabled(0);
    ClearMatchVariables(0);
    // Busy from here: a challenge coming in now is refused instead of
    // resetting the drawn rules.
    gintBusy = -1;

    frmtradebox &composer = Forms::get<frmtradebox>();
    composer.show();
    if (ghost)
        composer.hide();
    composer.challenge->setEnabled(false);
    composer.cancel->setEnabled(false);
    PlaySoundEffect(sndCommand);

    // One coin per drawable rule in the list's order, each value right after
    // its coin, the trade rule last.
    const DrawnRules drawn = DrawRules([] { return platform::Clock::instance().rnd(); });
    composer.lstgame->clearSelection();
    for (int item = 0; item < kGameItems; ++item)
        composer.selectGameRule(item, drawn.game[item]);
    composer.selectTradeRule(drawn.trade);
    gstrMaxLevelValue = drawn.maxLevel;
    gstrMinLevelValue = drawn.minLevel;
    gstrSetWallValue = drawn.setWall;
    gstrStarterValue = drawn.starter;

    if (ghost)
        composer.ghostrules();
    else
        composer.randomrules();
}

// --- Orrowind and the side games ------------------------------------------------------

void GamesMenu::mnuzdnone_Click()
{
    OrrowindChallenge(true);
}

void GamesMenu::mnuzdreg_Click()
{
    OrrowindChallenge(false);
}

void GamesMenu::mnuconnect4_Click()
{
    SideGameChallenge("CONNECT4CHALLENGE");
}

void GamesMenu::mnumemory_Click()
{
    SideGameChallenge("MEMORYCHALLENGE");
}

void GamesMenu::mnuprs_Click()
{
    SideGameChallenge("PRSCHALLENGE");
}

void GamesMenu::mnutictactoe_Click()
{
    SideGameChallenge("TTTCHALLENGE");
}

}  // namespace challenges
