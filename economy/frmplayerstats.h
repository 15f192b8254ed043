#pragma once
// The player statistics window "Player Statistics": the figures of one player
// as the server's STATS answer gives them (cards per level and their total,
// GP, SP, experience with its bar, the six stones, a few counters of the
// server) and the own head-to-head record against the player selected in the
// lobby. An inner window of the main window; the answer fills it and shows it.
#include "core/lobbyhold.h"
#include "core/mdichild.h"

#include <QPixmap>
#include <QString>

class ClickLabel;
class QCloseEvent;
class QLabel;

class frmplayerstats : public MdiChild {
    Q_OBJECT
public:
    frmplayerstats();

    // Background and bar pictures, the hand pointer on OK, the fixed size,
    // and its place inside the main window when that is loaded.
    void Form_Load();

    // "challenged" when a challenge box opened the window; empty otherwise.
    QString Tag;

    // Opened from the lobby (its own-statistics button, the player command):
    // the lobby actions are off while the window is open, and its closing
    // gives back the lobby it found. An open window keeps what it first found.
    static void ShowFromLobby();
    // Gives the lobby back as ShowFromLobby found it (not when a challenge
    // box opened the window: the box holds the lobby until it is answered).
    void Form_Unload();

    // stats[1] to stats[10]: copies per card level; stats[12] to stats[17]
    // the server's further values; stats[20] the level, stats[21] the
    // experience of the next level. The other indices are not used.
    QLabel *stats[22] = {};
    QLabel *lbltotalsp = nullptr;
    QLabel *lbltotalgp = nullptr;
    QLabel *lblrecord = nullptr;   // wins/losses/draws against the lobby's selection
    QLabel *totalcards = nullptr;
    QLabel *exp = nullptr;
    QLabel *imgbar = nullptr;      // the experience bar; kBarFullTwips at the next level
    QLabel *imgblack = nullptr;
    QLabel *imgblue = nullptr;
    QLabel *imggreen = nullptr;
    QLabel *imgpurple = nullptr;
    QLabel *imgred = nullptr;
    QLabel *imgyellow = nullptr;
    ClickLabel *okay = nullptr;

    static constexpr int kBarLeftTwips = 525;
    static constexpr int kBarFullTwips = 1650;

    // Sizes the bar for the experience and the next level's: experience /
    // next x kBarFullTwips, not capped at the full width but never past the
    // window's edge. No next-level figure (0, empty, not a number) leaves the
    // bar empty.
    void SetBar(qint64 experience, qint64 nextLevel);

    // The challenge box comes back when one opened the window and is still
    // there; the window is unloaded, which gives the lobby back.
    void okay_Click();

protected:
    // Closed by the window system: the same as OK, so the lobby never stays
    // busy behind a window that is gone.
    void closeEvent(QCloseEvent *event) override;

private:
    LobbyHold m_foundLobby;
    QPixmap m_background;
    QPixmap m_bar;
};
