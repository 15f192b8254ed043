// STAND-IN; see the header.
#include "sidegames/frmtictactoe.h"

frmtictactoe::frmtictactoe()
{
    setObjectName(QStringLiteral("frmtictactoe"));
    setWindowTitle(QStringLiteral("Tic Tac Toe"));
}

frmtictactoe::~frmtictactoe() = default;
