// STAND-IN for the Cairnfold board; see the header.
#include "cardmatch/frmplaying.h"

#include "lobby/frmchildchat.h"
#include "platform/colors.h"

frmplaying::frmplaying()
{
    setObjectName(QStringLiteral("frmplaying"));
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
    Timer2 = new platform::Timer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(30000);
    resize(510, 345);
}

frmplaying::~frmplaying() = default;

void frmplaying::Form_Unload()
{
    Timer2->setEnabled(false);
}
