// The Game menu's reward items: each sends its request at once, without a
// check or a confirmation, or opens its window.
#include "economy/rewardsmenu.h"

#include "core/frmcon.h"
#include "core/globals.h"
#include "core/sound.h"
#include "economy/frmcardmod.h"
#include "economy/spexchange.h"

namespace economy {

RewardsMenu::RewardsMenu(frmmenu &menu)
{
    // Among the Game menu's items in their order; the lottery beside the
    // treasure hunter under "Side Games".
    auto add = [&](QMenu *into, QAction *before, const char *caption) {
        auto *item = new QAction(QLatin1String(caption), into);
        into->insertAction(before, item);
        return item;
    };
    mnuenchant = add(menu.mnugame, menu.mnuclearchat, "Card Enchanting");
    mnuenchant->setEnabled(false);
    menu.connectItem(mnuenchant, [this] { mnuenchant_Click(); });
    mnuexchange = new QMenu(QStringLiteral("Exchange SP"), menu.mnugame);
    menu.mnugame->insertMenu(menu.mnufusecards, mnuexchange);
    mnuexgp = mnuexchange->addAction(QStringLiteral("To GP"));
    menu.connectItem(mnuexgp, [this] { mnuexgp_Click(); });
    mnuextokens = mnuexchange->addAction(QStringLiteral("To Tokens"));
    menu.connectItem(mnuextokens, [this] { mnuextokens_Click(); });
    mnugamble = add(menu.mnugame, menu.mnunewdeckhotkey, "Gamble for Card");
    menu.connectItem(mnugamble, [this] { mnugamble_Click(); });
    mnulottery = add(menu.mnusidegames, menu.mnutreasurehunter, "Lottery");
    menu.connectItem(mnulottery, [this] { mnulottery_Click(); });

    menu.mnutreasurehunter->setText(QStringLiteral("Treasure Hunter (1 Token)"));
    menu.connectItem(menu.mnutreasurehunter, [this] { mnutreasurehunter_Click(); });
    menu.connectItem(menu.mnufusecards, [this] { mnufusecards_Click(); });
}

void RewardsMenu::mnugamble_Click()
{
    SendLine(QStringLiteral("GAMBLECARD"));
}

void RewardsMenu::mnuenchant_Click()
{
    // The server's ENCHANTEDCARD turns the item off again, not the click.
    SendLine(QStringLiteral("ENCHANT"));
}

void RewardsMenu::mnulottery_Click()
{
    SendLine(QStringLiteral("LOTTERYDATA 0"));
}

void RewardsMenu::mnuexgp_Click()
{
    ExchangeSpToGp();
}

void RewardsMenu::mnuextokens_Click()
{
    ExchangeSpToTokens();
}

void RewardsMenu::mnutreasurehunter_Click()
{
    PlaySoundEffect(sndCommand);
    if (gintTokens <= 0)
        return;
    // The tag before the line: the reply opens the game only while it reads so.
    if (frmCon *con = Forms::loaded<frmCon>())
        con->lblsidegametag = QStringLiteral("Treasure Hunter");
    SendLine(QStringLiteral("GETTOKENS"));
}

void RewardsMenu::mnufusecards_Click()
{
    OpenFusing();
}

}  // namespace economy
