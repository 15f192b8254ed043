// STAND-IN; see the header.
#include "economy/frmtrading.h"

frmtrading::frmtrading()
{
    setObjectName(QStringLiteral("frmtrading"));
    setWindowTitle(QStringLiteral("Trading"));
}

frmtrading::~frmtrading() = default;
