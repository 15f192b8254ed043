// STAND-IN for the Orrowind board; see the header.
#include "boards/frmorrowind.h"

#include "lobby/frmchildchat.h"
#include "platform/colors.h"

frmorrowind::frmorrowind()
{
    setObjectName(QStringLiteral("frmorrowind"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    for (int i = 0; i < 5; ++i) {
        Player1[i] = new ClickLabel(this);
        Player1[i]->setObjectName(QStringLiteral("Player1_%1").arg(i));
        platform::PlaceTwips(Player1[i], 120, 120 + i * 975, 930, 945);
        Player2[i] = new ClickLabel(this);
        Player2[i]->setObjectName(QStringLiteral("Player2_%1").arg(i));
        platform::PlaceTwips(Player2[i], 6480, 120 + i * 975, 930, 945);
    }
    for (int i = 0; i < 16; ++i) {
        Board[i] = new ClickLabel(this);
        Board[i]->setObjectName(QStringLiteral("Board_%1").arg(i));
        platform::PlaceTwips(Board[i], 1200 + (i % 4) * 975, 120 + (i / 4) * 975, 930, 945);
    }
    Timer2 = new platform::Timer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(30000);
    resize(510, 345);
}

frmorrowind::~frmorrowind() = default;

void frmorrowind::Form_Unload()
{
    Timer2->setEnabled(false);
}
