#include "pastimes/singleplayermenu.h"

#include "core/forms.h"
#include "core/mdichild.h"
#include "core/syshelpers.h"
#include "core/windowowner.h"
#include "lobby/frmchildchat.h"
#include "pastimes/frmmine.h"
#include "pastimes/frmtetris.h"
#include "platform/colors.h"

#include <QMdiSubWindow>

namespace pastimes {

SinglePlayerMenu::SinglePlayerMenu(frmmenu &menu)
{
    QMenu *games = menu.mnuchallengemenu;
    games->addSeparator();
    mnusingleplayer = games->addAction(QStringLiteral("Single Player Games"));
    mnusingleplayer->setEnabled(false);
    mnuminesweeper = games->addAction(QStringLiteral("Minesweeper"));
    menu.connectItem(mnuminesweeper, [] { mnuminesweeper_Click(); });
    mnutetris = games->addAction(QStringLiteral("Tetris"));
    menu.connectItem(mnutetris, [] { mnutetris_Click(); });
}

void SinglePlayerMenu::mnuminesweeper_Click()
{
    // A window of its own, without an owner; an open one only comes forward.
    windowowner::BringToFront(&Forms::get<frmmine>());
}

void SinglePlayerMenu::mnutetris_Click()
{
    // The player counts as busy while the game is open: incoming challenges
    // are refused until its exit gives the lobby's actions back.
    Tetris &game = OpenHoldingLobby<Tetris>();
    game.show();
    // Beside the lobby: its place on the screen is the lobby's place inside
    // the main window, moved right and down.
    if (const frmchildchat *lobby = Forms::loaded<frmchildchat>()) {
        const QWidget *placed = mdichild::frameOf(lobby) ? static_cast<const QWidget *>(mdichild::frameOf(lobby))
                                                         : static_cast<const QWidget *>(lobby);
        game.move(placed->x() + platform::Twips(2538), placed->y() + platform::Twips(1571));
    }
    game.raise();
    game.activateWindow();
}

}  // namespace pastimes
