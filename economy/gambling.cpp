// The server's gamble and enchantment words: the card won or got, shown in
// the gamble window (or in the level-up window that asked for it), and the
// enchantment item switched on and off.
#include "core/cardpicture.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmmenu.h"
#include "core/lang.h"
#include "core/linesplit.h"
#include "economy/economywords.h"
#include "economy/frmgamble.h"
#include "economy/frmlevelup.h"
#include "economy/rewardsmenu.h"
#include "lobby/chatwriters.h"
#include "platform/colors.h"

namespace economy {

void gamblecard(frmCon &, const QString &line)
{
    const QString card = DecodeBlanks(SplitFields(line)[1]);
    // The level-up reward "gamble" ends here too: its window shows the card.
    const frmlevelup *levelup = Forms::loaded<frmlevelup>();
    if (levelup && levelup->isVisible()) {
        QPixmap picture;
        IgnoreErrors([&] { picture = LoadCardPicture(card, QStringLiteral("blue")); });
        // Looked for again: a box about a missing picture lets events run.
        if (frmlevelup *open = Forms::loaded<frmlevelup>())
            IgnoreErrors([&] { open->ShowCard(picture); });
        IgnoreErrors([&] { CardWonNotice(QStringLiteral("gamble"), card); });
        return;
    }
    ShowCardResult(QStringLiteral("Card Gamble"), card, QStringLiteral("gamble"));
}

void enchant(frmCon &, const QString &)
{
    IgnoreErrors([] {
        ChatNotice(QStringLiteral("Enchant"), QString(), QStringLiteral("Card enchanting enabled"),
                   platform::vbYellow);
    });
    IgnoreErrors([] { MenuItems<RewardsMenu>().mnuenchant->setEnabled(true); });
}

void enchantedcard(frmCon &, const QString &line)
{
    const QString card = DecodeBlanks(SplitFields(line)[1]);
    ShowCardResult(QStringLiteral("Card Enchantment"), card, QStringLiteral("Enchant"));
    IgnoreErrors([] { MenuItems<RewardsMenu>().mnuenchant->setEnabled(false); });
}

}  // namespace economy
