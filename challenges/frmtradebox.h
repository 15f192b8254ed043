#pragma once
// The Cairnfold rule composer "Challenge <player>": the game rules and the
// trade rule in two lists, picked by hand, by nine presets, by Ctrl+Q (the
// first preset) or Ctrl+F (the favourite rules); its challenge button asks
// for the values of the chosen rules that carry one and sends the challenge.
// The random and ghost draws of the Games menu fill the same lists and send
// through randomrules and ghostrules. An inner window of the main window,
// fixed border, no control box.
#include "core/mdichild.h"
#include "challenges/composerrules.h"

#include <QListWidget>
#include <QPixmap>
#include <QWidget>

class ClickLabel;
class QLabel;

class frmtradebox : public MdiChild {
    Q_OBJECT
public:
    frmtradebox();
    // Picture, pointers and the window's fixed size; a missing picture leaves
    // the window plain and usable.
    void Form_Load();

    QListWidget *lstgame = nullptr;   // the 27 game rules, several selectable
    QListWidget *lsttrade = nullptr;  // the 9 trade rules, one selectable
    ClickLabel *imgzult = nullptr;
    ClickLabel *imgferrol = nullptr;
    ClickLabel *imgvarne = nullptr;
    ClickLabel *imgtormundel = nullptr;
    ClickLabel *imgyq = nullptr;
    ClickLabel *imgcoldun = nullptr;
    ClickLabel *imgwendel = nullptr;
    ClickLabel *imgmossel = nullptr;
    ClickLabel *imgmorva = nullptr;
    ClickLabel *imgstats = nullptr;   // asks for the selected player's statistics
    QLabel *imgbutton = nullptr;      // the Cairnfold picture; no action
    ClickLabel *challenge = nullptr;  // composes and sends the challenge
    ClickLabel *cancel = nullptr;     // closes the window, lobby actions back on

    // The preset images in the order of challenges::Presets().
    ClickLabel *presetImage(int index) const;

    // Asks for the rules' values, sends the challenge to the player selected
    // in the lobby and hands over to the waiting box; refuses while only
    // Orrowind games are allowed, and stays open after a refusal.
    void challenge_Click();
    void cancel_Click();
    // Deselects every game rule, then (while the window is visible) selects
    // the preset's rules; the first preset also selects trade rule one.
    void applyPreset(int index);
    void imgstats_Click();
    // Ctrl+Q (17) the quick preset, Ctrl+F (6) the favourite rules; any other
    // key is left to the list.
    void lstgame_KeyPress(int &keyAscii);

    // The drawn challenges (the Games menu's Randomized and Ghost Rules) from
    // the lists' selection and the values the draw wrote, without prompts.
    // While only Orrowind games are allowed, or with no player selected, they
    // send nothing, close the window and turn the lobby actions back on.
    void randomrules();
    void ghostrules();

    // The lists' selection.
    challenges::GameSelection selectedGameRules() const;
    int selectedTradeRule() const;  // -1 for none
    void selectGameRule(int item, bool on);
    void selectTradeRule(int item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void ApplyQuickPreset();
    void LoadFavouriteRules();
    void selectOnly(const std::vector<int> &items);
    void sendDrawn(bool ghost);
    // What every refusal of a drawn challenge leaves: no composer, the lobby
    // actions back on.
    void giveUpDrawn();

    QPixmap m_background;  // make-challenge.jpg
};
