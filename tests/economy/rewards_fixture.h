#pragma once
// alice's client over a scripted server with the lobby open, the texts and
// sounds of the economy's rewards, a card picture of the deck and the
// windows' pictures (the animations as the build drew them, when there is a
// build), on a fake clock so the waits of the handlers take no time.
#include "core/cards.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "economy/frmcardmod.h"
#include "economy/frmgamble.h"
#include "economy/frmlevelup.h"
#include "economy/frmlottery.h"
#include "economy/frmth.h"
#include "economy/rewardsmenu.h"
#include "lobby/frmchildchat.h"
#include "platform/clock.h"
#include "platform/program.h"
#include "platform/richtextbox.h"
#include "tests/support/playerclient_fixture.h"

#include <QFile>
#include <QLabel>
#include <QStringList>
#include <gtest/gtest.h>

namespace rewardstest {

inline const char *kRewardsMain =
    "loadingpicture=Loading the treasure map...\r\n"
    "pickcoors=Click on the map where you want to dig.\r\n"
    "notenoughtokens=You do not have any tokens left.\r\n"
    "whammy=Whammy! No prize this time.\r\n"
    "younowhave=You now have\r\n"
    "tokens=tokens.\r\n"
    "notenoughsp=You do not have enough SP for this exchange.\r\n"
    "notenoughsp2=You need at least 1500 SP to exchange SP for tokens.\r\n"
    "sptransfer=How many SP do you want to exchange? Type NA to cancel.\r\n";
inline const char *kRewardsBlocks =
    "tokens=Tokens\r\n"
    "notenough=Not Enough\r\n";

class RewardsTest : public playerclienttest::PlayerClientTest {
protected:
    void SetUp() override
    {
        setUpPlayer("", {sndCommand, sndDenied, sndLevel});
        folder.write("data/english.clt", frmcontest::LanguageWith(kRewardsMain, kRewardsBlocks));
        gstrDeckName = QStringLiteral("Standard");
        for (const char *card : {"Cinder Newt", "Brine Wisp", "Glimmer Ooze"})
            folder.write(QStringLiteral("cards/blue/%1.jpg").arg(QLatin1String(card)), frmcontest::TinyJpeg());
        folder.write("skins/gems/red-gem.gif", frmcontest::TinyGif());
        folder.write("skins/levelupbutton.gif", frmcontest::TinyGif());
        const QString built = testutil::builtProgramFolder();
        for (const char *animation : {"skins/ani_gamble.gif", "skins/ani_fuse.gif"}) {
            QFile drawn(built + u'/' + QLatin1String(animation));
            if (!built.isEmpty() && drawn.open(QIODevice::ReadOnly))
                folder.write(QLatin1String(animation), drawn.readAll());
        }
        lobby = &Forms::get<frmchildchat>();
        gintSessionState = 1;
        con = &connectTo(server);
        lobby->chatin->setText(QString());
    }

    void TearDown() override
    {
        for (auto unload : {&Forms::unload<frmgamble>, &Forms::unload<frmcardmod>, &Forms::unload<frmlevelup>,
                            &Forms::unload<frmlottery>, &Forms::unload<frmth>, &Forms::unload<frmmenu>})
            unload();
        CardCollection.reset();
        FrmConTest::TearDown();
    }

    QString chat() const { return lobby->chatin->Text(); }
    economy::RewardsMenu &menu() { return MenuItems<economy::RewardsMenu>(); }

    // The client is still there and still answers.
    ::testing::AssertionResult stillAnswers()
    {
        if (platform::programEnded())
            return ::testing::AssertionFailure() << "the program ended";
        return frmcontest::ServeLines(server, {});
    }

    platform::FakeClockGuard clock;
    frmchildchat *lobby = nullptr;
    frmCon *con = nullptr;
};

}  // namespace rewardstest
