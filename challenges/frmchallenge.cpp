// STAND-IN for the incoming challenge box; see the header.
#include "challenges/frmchallenge.h"

frmchallenge::frmchallenge()
{
    setObjectName(QStringLiteral("frmchallenge"));
    Timer1 = new platform::Timer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
}

frmchallenge::~frmchallenge() = default;
