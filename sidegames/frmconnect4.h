#pragma once
// The connect-four board "Connect Four": seven columns of seven cells into
// which the players drop chips. The player picks a column by clicking its top
// cell on the own turn; the server says where the chip lands, whose turn is
// next and who wins. A move must be made within seven seconds, after which
// the client gives the turn up by itself. No sponsor pane and no
// three-minute countdown; END MATCH opens the End Matches menu.
#include "core/unloadorder.h"
#include "sidegames/sidegameframe.h"

#include <QPixmap>
#include <QString>

class frmconnect4 : public sidegames::SideGameFrame {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmconnect4;
    static constexpr int kMoveSeconds = 7;

    frmconnect4();
    ~frmconnect4() override;
    void Form_Load();
    void Form_Unload();

    ClickLabel *chip[49] = {};  // cell = 7 x row + column, row 0 at the top
    int intTime = 0;            // seconds left of the own move
    platform::Timer *timeleft = nullptr;  // 1 s: the move clock
    QLabel *lbltime = nullptr;  // "Time Left: " and the seconds

    // A cell is empty while it holds the empty picture.
    bool IsEmpty(int cell) const;
    void EmptyCells();

    void chip_Click(int index);
    void timeleft_Timer();
    // The chip of player 1 (blue) or 2 (red) falls down the landing cell's
    // column, cell by cell, and stays in the landing cell. Events are pumped
    // between two cells; the window may be gone on return.
    void DropChip(int target, int player);

    // The seven-second move clock.
    void StartTurnClock() override;
    void StopTurnClock() override;
};
