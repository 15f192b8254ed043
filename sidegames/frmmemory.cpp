// STAND-IN; see the header.
#include "sidegames/frmmemory.h"

frmmemory::frmmemory()
{
    setObjectName(QStringLiteral("frmmemory"));
    setWindowTitle(QStringLiteral("Memory"));
    for (int i = 0; i < 24; ++i) {
        cardspot[i] = new QLabel(this);
        cardspot[i]->setObjectName(QStringLiteral("cardspot_%1").arg(i));
    }
}

frmmemory::~frmmemory() = default;
