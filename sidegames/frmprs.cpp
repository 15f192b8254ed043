// STAND-IN; see the header.
#include "sidegames/frmprs.h"

frmprs::frmprs()
{
    setObjectName(QStringLiteral("frmprs"));
    setWindowTitle(QStringLiteral("Paper, Rock, and Scissors"));
}

frmprs::~frmprs() = default;
