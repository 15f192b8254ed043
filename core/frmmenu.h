#pragma once
// The menu window: never shown itself, it carries the pop-up menus other
// windows open ("View" and "Game" from the lobby's panel, "Command" from the
// player list, "Games" from the challenge button, "End Matches" from a board,
// "challenge" from the incoming challenge box). It builds the top menus and
// the items of the first two subsystems; the user items' bodies live with the
// lobby (lobby/usermenu.cpp, lobby/away.cpp). Each later subsystem builds its
// own items into the top menus through a part of its own (MenuPart), so that
// adding an item touches nothing here.
#include "core/forms.h"

#include <QAction>
#include <QMenu>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

class frmmenu;

// A later subsystem's items in the menu window: it builds them into the top
// menus in its constructor and keeps them, with their click procedures. The
// window makes every joined part when it is built, in the order they were
// joined, and destroys them with itself.
class MenuPart {
public:
    virtual ~MenuPart() = default;
};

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
    QAction *mnunewdeckhotkey = nullptr;   // "Get New Deck"
    QAction *mnufusecards = nullptr;       // "Fuse Cards"
    QMenu *mnusidegames = nullptr;         // "Side Games"
    QAction *mnutreasurehunter = nullptr;  // in "Side Games"; enabled when the player owns tokens

    // --- "Command": the player list's menu, acting on its selected entry -------
    QMenu *command = nullptr;
    QAction *mnubuddyadd = nullptr;        // "Add to Buddy List"
    QAction *mnubuddydelete = nullptr;     // "Remove from Buddy Alert"
    QAction *ignore = nullptr;             // "Ignore"
    QAction *UnIgnore = nullptr;           // "UnIgnore"
    QAction *mnuplayer = nullptr;          // "Player's Stats"
    QAction *mnupm = nullptr;              // "Private Message"
    QAction *mnumaketrade = nullptr;       // "Negotiate a Trade"

    // --- The top menus whose items later subsystems build ----------------------
    QMenu *challenge = nullptr;            // "challenge": the incoming challenge box's decline button (challenges/)
    QMenu *mnuchallengemenu = nullptr;     // "Games": the lobby's challenge button (challenges/)
    QMenu *mnuendmatchrequests = nullptr;  // "End Matches": a board's end-match area (cardmatch/)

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

    // Connects an item to its click procedure. A menu item's tick is the
    // program's to set: the procedure runs with the tick as it was before the
    // click, and a failure inside it never escapes into the event loop.
    void connectItem(QAction *item, std::function<void()> click);

    // The part of that type, made when this window was built.
    template <class Part>
    Part &part() const
    {
        return static_cast<Part &>(findPart(typeid(Part)));
    }

private:
    void connectItem(QAction *item, void (frmmenu::*click)());
    MenuPart &findPart(std::type_index type) const;
    std::vector<std::pair<std::type_index, std::unique_ptr<MenuPart>>> parts_;
};

using MenuPartMaker = std::unique_ptr<MenuPart> (*)(frmmenu &menu);
// Joins a subsystem's part: every menu window built from now on makes it.
// Start-up joins the parts once; a part joined again is ignored.
void JoinMenuPart(std::type_index type, MenuPartMaker make);
template <class Part>
void JoinMenuPart()
{
    JoinMenuPart(typeid(Part), [](frmmenu &menu) -> std::unique_ptr<MenuPart> { return std::make_unique<Part>(menu); });
}

// The one way to a subsystem's items: its part of the menu window, loading the
// window when needed.
template <class Part>
Part &MenuItems()
{
    return Forms::get<frmmenu>().template part<Part>();
}

// Every pop-up menu opens through here, at a screen position and without
// blocking. Tests install a recorder instead (under the offscreen platform a
// menu cannot be used anyway); an empty popper puts the real one back.
using MenuPopper = std::function<void(QMenu *menu, const QPoint &globalPos)>;
MenuPopper setMenuPopper(MenuPopper popper);
void PopupMenu(QMenu *menu, const QPoint &globalPos);

// The player list's menu "Command" at a screen position; its items act on the
// player list's selected entry when they are clicked.
void ShowUserMenu(const QPoint &globalPos);
