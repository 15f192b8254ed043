// STAND-IN for the card-war board; see the header.
#include "boards/frmcardwars.h"

#include "platform/colors.h"

frmcardwars::frmcardwars()
{
    setObjectName(QStringLiteral("frmcardwars"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::Text, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    player1 = new QListWidget(this);
    player1->setObjectName(QStringLiteral("player1"));
    platform::PlaceTwips(player1, 120, 120, 2280, 4000);
    player2 = new QListWidget(this);
    player2->setObjectName(QStringLiteral("player2"));
    platform::PlaceTwips(player2, 5000, 120, 2280, 4000);
    Timer2 = new platform::Timer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(30000);
    resize(510, 345);
}

frmcardwars::~frmcardwars() = default;

void frmcardwars::Form_Unload()
{
    Timer2->setEnabled(false);
}
