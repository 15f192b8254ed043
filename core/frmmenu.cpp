#include "core/frmmenu.h"

frmmenu::frmmenu()
{
    mnugame = new QMenu(QStringLiteral("Game"), this);
    mnuaway = mnugame->addMenu(QStringLiteral("Away Mode"));
    mnuawayon = mnuaway->addAction(QStringLiteral("On"));
    mnuawayon->setCheckable(true);
    mnuawayoff = mnuaway->addAction(QStringLiteral("Off"));
    mnuawayoff->setCheckable(true);

    mnutreasurehunter = mnugame->addAction(QStringLiteral("Treasure Hunter"));
    mnutreasurehunter->setEnabled(false);
    mnunewdeckhotkey = mnugame->addAction(QStringLiteral("Get New Deck"));
    mnumaketrade = mnugame->addAction(QStringLiteral("Negotiate a Trade"));
    mnufusecards = mnugame->addAction(QStringLiteral("Fuse Cards"));
}

frmmenu::~frmmenu() = default;
