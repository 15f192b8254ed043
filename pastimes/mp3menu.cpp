#include "pastimes/mp3menu.h"

#include "core/forms.h"
#include "core/windowowner.h"
#include "pastimes/frmmp3.h"

namespace pastimes {

Mp3Menu::Mp3Menu(frmmenu &menu)
{
    mnump3player = new QAction(QStringLiteral("MP3 Player"), menu.mnugame);
    menu.mnugame->insertAction(menu.mnurules, mnump3player);
    menu.connectItem(mnump3player, [] { mnump3player_Click(); });
}

void Mp3Menu::mnump3player_Click()
{
    windowowner::BringToFront(&Forms::get<frmMp3>());
}

}  // namespace pastimes
