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
    // It opens from the lobby's place inside the main window, moved right and
    // down, taken as a place on the screen; as it opens it moves on from there
    // to where it leaves the lobby's chat input, buttons and links free. An
    // open one stays where the player put it.
    if (!game.isVisible()) {
        if (const frmchildchat *lobby = Forms::loaded<frmchildchat>()) {
            const QWidget *placed = mdichild::frameOf(lobby) ? static_cast<const QWidget *>(mdichild::frameOf(lobby))
                                                             : static_cast<const QWidget *>(lobby);
            game.move(placed->x() + platform::Twips(2538), placed->y() + platform::Twips(1571));
        }
    }
    game.show();
    game.raise();
    game.activateWindow();
}

}  // namespace pastimes
