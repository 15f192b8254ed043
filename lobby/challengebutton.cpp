// The lobby's challenge button: the "Games" menu of challenges, shown only
// while the player is not busy with a challenge or a match.
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "core/sound.h"
#include "lobby/frmchildchat.h"


void frmchildchat::wireChallengeButton()
{
    connect(challenge, &ClickLabel::Click, this, [this] { challenge_Click(); });
}

void frmchildchat::challenge_Click()
{
    if (gintBusy == -1)
        return;
    IgnoreErrors([this] {
        PlaySoundEffect(sndBeep);
        PopupMenu(Forms::get<frmmenu>().mnuchallengemenu, challenge->ClickedAt());
    });
}
