#pragma once
// The tic-tac-toe board "Tic Tac Toe": nine spots on which the server puts X
// and O marks. The player clicks a free spot on the own turn; the server says
// whether it counts, which mark it gets, whose turn is next and who wins.
// Sponsor pane slot 6; the 180-second turn countdown of the side-game frame.
#include "core/unloadorder.h"
#include "sidegames/sidegameframe.h"

#include <QLine>
#include <QList>
#include <QPixmap>

class frmtictactoe : public sidegames::SideGameFrame {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmtictactoe;
    static constexpr int kSponsorSlot = 6;
    static constexpr int kCountdownErrorCode = 38;

    frmtictactoe();
    ~frmtictactoe() override;
    void Form_Load();
    // The countdown and the pane's timer off, the match state cleared
    // (ClearMatchVariables(0)), the count cleared.
    void Form_Unload();

    ClickLabel *lblspot[9] = {};  // row-major: 0 1 2 top, 3 4 5, 6 7 8 bottom
    QLabel *imgx = nullptr;       // hidden: the X picture
    QLabel *imgo = nullptr;       // hidden: the O picture

    // A spot shows X (or O) when it holds the very picture of imgx (imgo).
    bool ShowsX(int spot) const;
    bool ShowsO(int spot) const;
    // Every spot free.
    void EmptySpots();
    // The server's mark on a spot: X exactly for "X", O for anything else.
    void MarkSpot(int spot, const QString &mark);

    void lblspot_Click(int index);

    // The grid's two vertical and two horizontal lines, in pixels.
    static QList<QLine> GridLines();

protected:
    void paintEvent(QPaintEvent *event) override;
};
