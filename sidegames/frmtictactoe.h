#pragma once
// STAND-IN: the tic-tac-toe board, opened afresh by the acceptance of a
// challenge; the board itself comes with the side games.
#include "core/unloadorder.h"

#include <QLabel>
#include <QString>
#include <QWidget>

class frmtictactoe : public QWidget {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmtictactoe;

    frmtictactoe();
    ~frmtictactoe() override;
};
