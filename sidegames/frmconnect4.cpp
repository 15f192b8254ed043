// STAND-IN; see the header.
#include "sidegames/frmconnect4.h"

frmconnect4::frmconnect4()
{
    setObjectName(QStringLiteral("frmconnect4"));
    setWindowTitle(QStringLiteral("Connect Four"));
}

frmconnect4::~frmconnect4() = default;
