#pragma once
// The menu window: never shown itself, it carries the pop-up menus other
// windows open ("View" and "Game" from the lobby's panel, "Command" from the
// player list). The user items' bodies live with the lobby (lobby/usermenu.cpp,
// lobby/away.cpp); items of later subsystems are added by them.
#include <QAction>
#include <QMenu>
#include <QPoint>
#include <QWidget>
#include <functional>

class frmmenu : public QWidget {
    Q_OBJECT
public:
    frmmenu();
    ~frmmenu() override;

    // --- "View" ---------------------------------------------------------------
    QMenu *mnuview = nullptr;
    QAction *exit = nullptr;               // "Exit": leave the service

    // --- "Game" ---------------------------------------------------------------
    QMenu *mnugame = nullptr;
    QMenu *mnuaway = nullptr;              // "Away Mode"
    QAction *mnuawayon = nullptr;          // ticked while away
    QAction *mnuawayoff = nullptr;         // ticked while back
    QMenu *mnubotmode = nullptr;           // "Bot Mode"
    QAction *mnu8ball = nullptr;           // ticked while the 8-ball bot runs; off until an administrator enables it
    QAction *mnutriviabot = nullptr;       // "Trivia Bot"
    QAction *mnuclearchat = nullptr;       // "Clear Chat" (Ctrl+A)
    QAction *mnufavrules = nullptr;        // "Customize Favorite Rules"
    QAction *mnueditpass = nullptr;        // "Edit your Account/Password"
    QAction *mnurules = nullptr;           // "See Rules": on only during a match that has rules to show
    QAction *mnutreasurehunter = nullptr;  // enabled when the player owns tokens
    QAction *mnunewdeckhotkey = nullptr;   // "Get New Deck"
    QAction *mnumaketrade = nullptr;       // "Negotiate a Trade"
    QAction *mnufusecards = nullptr;       // "Fuse Cards"

    // --- "Command": the player list's menu, acting on its selected entry -------
    QMenu *command = nullptr;
    QAction *mnubuddyadd = nullptr;        // "Add to Buddy List"
    QAction *mnubuddydelete = nullptr;     // "Remove from Buddy Alert"
    QAction *ignore = nullptr;             // "Ignore"
    QAction *UnIgnore = nullptr;           // "UnIgnore"
    QAction *mnuplayer = nullptr;          // "Player's Stats"
    QAction *mnupm = nullptr;              // "Private Message"

    // --- "challenge": the incoming challenge box's decline button -------------
    // (bodies in challenges/declining.cpp)
    QMenu *challenge = nullptr;
    QAction *decline = nullptr;            // "Decline"
    QAction *IDecline = nullptr;           // "Decline and Ignore this user"

    // --- Click procedures -----------------------------------------------------
    // A menu item's tick is the program's to set: a click runs the procedure
    // with the tick as it was before the click.
    void exit_Click();
    void mnuawayon_Click();
    // Public: every line the user sends ends away mode through here; it does
    // nothing while the user is not away.
    void mnuawayoff_Click();
    void mnu8ball_Click();
    void mnutriviabot_Click();
    void mnuclearchat_Click();
    void mnufavrules_Click();
    void mnueditpass_Click();
    void mnurules_Click();
    void mnubuddyadd_Click();
    void mnubuddydelete_Click();
    void ignore_Click();
    void UnIgnore_Click();
    void mnuplayer_Click();
    void mnupm_Click();
    void decline_Click();
    void IDecline_Click();

    // --- "Games": the challenge menu the lobby's challenge button pops up ------
    // Built, and its bodies kept, with the challenges (challenges/challengemenu.cpp).
    QMenu *mnuchallengemenu = nullptr;     // "Games"
    QMenu *mnucardwars = nullptr;          // "Radu Zuzo"
    QAction *mnucwrandom = nullptr;        // "Random"
    QAction *mnucwregular = nullptr;       // "Regular"
    QMenu *mnu_game_kv = nullptr;          // "Cairnfold"
    QAction *mnukvreg = nullptr;           // "Regular": the rule composer
    QAction *mnukvrandom = nullptr;        // "Randomized"
    QAction *mnukvghost = nullptr;         // "Ghost Rules"
    QMenu *mnu_game_orrowind = nullptr;    // "Orrowind"
    QAction *mnuzdnone = nullptr;          // "None"
    QAction *mnuzdreg = nullptr;           // "Regular"
    QAction *mnuconnect4 = nullptr;        // "Connect Four"
    QAction *mnumemory = nullptr;          // "Memory"
    QAction *mnuprs = nullptr;             // "Paper, Rock, and Scissors"
    QAction *mnutictactoe = nullptr;       // "TicTacToe"
    void mnucwrandom_Click();
    void mnucwregular_Click();
    void mnukvreg_Click();
    void mnukvrandom_Click();
    void mnukvghost_Click();
    void mnuzdnone_Click();
    void mnuzdreg_Click();
    void mnuconnect4_Click();
    void mnumemory_Click();
    void mnuprs_Click();
    void mnutictactoe_Click();
    // --- "End Matches": the menu a board's end-match area pops up --------------
    // Built, and its bodies kept, with the card match (cardmatch/frmendmatch.cpp).
    QMenu *mnuendmatchrequests = nullptr;  // "End Matches"
    QAction *mnuendgameadmin = nullptr;    // "Request Admin to End Match"
    QAction *mnureqstalemate = nullptr;    // "Request Stalemate"
    void mnuendgameadmin_Click();
    void mnureqstalemate_Click();

    // 0 or 1 with even odds, from the program's one random source.
    int CoinFlip();
    // A card-war challenge to the selected player: mode 1 random hands, 0 regular.
    void SendCardWarsChallenge(int mode);
    // Enables the game entries the server's game mode allows (the menu is
    // built with the mode in force).
    void SetGameMenuEntries(bool kv, bool orrowind, bool cardWars);

private:
    void connectItem(QAction *item, void (frmmenu::*click)());
    void buildGamesMenu();
    void buildEndMatchMenu();
    void drawAndSend(bool ghost);
};

// Every pop-up menu opens through here, at a screen position and without
// blocking. Tests install a recorder instead (under the offscreen platform a
// menu cannot be used anyway); an empty popper puts the real one back.
using MenuPopper = std::function<void(QMenu *menu, const QPoint &globalPos)>;
MenuPopper setMenuPopper(MenuPopper popper);
void PopupMenu(QMenu *menu, const QPoint &globalPos);

// The player list's menu "Command" at a screen position; its items act on the
// player list's selected entry when they are clicked.
void ShowUserMenu(const QPoint &globalPos);
