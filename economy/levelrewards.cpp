// The server's level-up words: the level reached (the lobby's figures and
// its level-up button) and the replies to a reward chosen in the level-up
// window, shown only while that window is open.
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/linesplit.h"
#include "core/sound.h"
#include "core/translucent.h"
#include "economy/economywords.h"
#include "economy/frmlevelup.h"
#include "lobby/frmchildchat.h"

#include <QLabel>

namespace economy {

namespace {

// 1: LEVELTOKEN, 2: LEVELGP.
void LevelReward(const QString &line, int kind)
{
    frmlevelup *window = Forms::loaded<frmlevelup>();
    if (!window || !window->isVisible())
        return;
    const QString amount = SplitFields(line)[1];
    (kind == 1 ? window->lbltokens : window->lblgp)->setText(amount);
}

}  // namespace

void levelup(frmCon &, const QString &line)
{
    const Fields35 f = SplitFields(line);
    frmchildchat *lobby = Forms::loaded<frmchildchat>();
    Steps step(lobby);
    step([&] { lobby->lbllevel->setText(f[1]); });
    step([&] { lobby->lblexp->setText(f[2]); });
    step([&] { lobby->lblnextlvl->setText(f[3]); });
    step([&] {
        ClickLabel *button = lobby->imglevelup;
        button->setVisible(true);
        button->setEnabled(true);
        button->setToolTip(QStringLiteral("Level Up!"));
        button->setCursor(ProgramHandCursor());
        button->setPixmap(LoadPicture(QStringLiteral("skins/levelupbutton.gif")));
    });
    IgnoreErrors([] { PlaySoundEffect(sndLevel); });
}

void leveltoken(frmCon &, const QString &line)
{
    LevelReward(line, 1);
}

void levelgp(frmCon &, const QString &line)
{
    LevelReward(line, 2);
}

}  // namespace economy
