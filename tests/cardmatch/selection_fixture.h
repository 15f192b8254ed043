#pragma once
// A connected client with a few owned cards, their pictures, the language
// texts of card selection and a clean match state, for the tests of the
// pick-cards requests and the selection window.
#include "boards/frmcardwars.h"
#include "boards/frmorrowind.h"
#include "cardmatch/frmplaying.h"
#include "cardmatch/frmselectcards.h"
#include "challenges/frmchallengewaiting.h"
#include "challenges/rules.h"
#include "core/cards.h"
#include "core/frmmenu.h"
#include "platform/listbox.h"
#include "tests/support/playerclient_fixture.h"

#include <gtest/gtest.h>

namespace selectiontest {

inline const char *kSelectionLanguage =
    "[Main]\r\n"
    "programerror=Error\r\n"
    "subprocedure=in\r\n"
    "cardconfirm=Do you want to play with the cards you picked?\r\n"
    "duperuleerror=The no dupes rule is on.\r\n"
    "trimultiple=Three copies at most.\r\n"
    "pickrandom=Time is up: cards are being picked for you...\r\n"
    "playingversus=Playing versus\r\n"
    "[Blocks]\r\n"
    "error=Error\r\n"
    "errorselecting=Selection Error\r\n"
    "yousure=Are You Sure?\r\n";

class SelectionTest : public playerclienttest::PlayerClientTest {
protected:
    void SetUp() override
    {
        setUpPlayer(kSelectionLanguage, {sndCommand, sndScroll});
        gstrDeckName = QStringLiteral("Practice");
        gChallengeRuleSet = ChallengeRuleSet::cleared();
        CardCollection.reset();
    }
    void TearDown() override
    {
        Forms::unload<frmselectcards>();
        Forms::unload<frmplaying>();
        Forms::unload<frmorrowind>();
        Forms::unload<frmcardwars>();
        Forms::unload<frmchallengewaiting>();
        Forms::unload<frmmenu>();
        CardCollection.reset();
        gChallengeRuleSet = ChallengeRuleSet();
        FrmConTest::TearDown();
    }

    // An owned card with its blue and red pictures.
    void own(const QString &name, int amount, int level)
    {
        StoreCard(name, amount, level);
        for (const char *colour : {"blue", "red"})
            folder.write(QStringLiteral("decks/Practice/%1/%2.jpg").arg(QLatin1String(colour), name),
                         frmcontest::TinyJpeg());
    }

    // The deck's rule sets.
    void writeNameSets(const QStringList &traditional, const QStringList &noCcsOne, const QStringList &noCcsTwo)
    {
        QByteArray ini = "[Main]\r\nTotal=0\r\n";
        const auto section = [&](const char *name, const QStringList &names) {
            ini += QByteArray("[") + name + "]\r\n";
            for (int i = 0; i < names.size(); ++i)
                ini += QByteArray::number(i + 1) + "=" + names[i].toLatin1() + "\r\n";
        };
        section("Traditional", traditional);
        section("NoCcs1", noCcsOne);
        section("NoCcs2", noCcsTwo);
        folder.write("decks/Practice/Practice.db", ini);
    }

    // A box's answer: the button pressed.
    static platform::DialogAnswer Answer(int button)
    {
        platform::DialogAnswer answer;
        answer.button = button;
        return answer;
    }

    // Lists the level, chooses the card's row and clicks the pick button of
    // the mode, as the player does.
    static void choose(frmselectcards &selection, int level, const QString &card)
    {
        selection.levels_Click(level);
        const auto found = selection.cardname->findItems(card, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << card.toStdString() << " is not listed";
        selection.cardname->setCurrentItem(found.first());
        if (gintCwMatch == -1)
            selection.cwpick_Click();
        else
            selection.pick_Click();
    }

    // The hand Cinder Newt, Brine Wisp, Cinder Newt, Brine Wisp, Fernwhit
    // chosen, the server's line arriving while the confirmation is read; the
    // box is answered Yes once the selection window has closed.
    void chooseHandWhileTheServerSends(frmselectcards &selection, const QString &line)
    {
        for (const char *card : {"Cinder Newt", "Brine Wisp", "Cinder Newt", "Brine Wisp"})
            choose(selection, 1, QLatin1String(card));
        const auto previous = platform::setDialogResponder([&](const platform::DialogRecord &) {
            server.sendLine(line);
            EXPECT_TRUE(testutil::waitUntil([] { return !Forms::isLoaded<frmselectcards>(); }));
            return Answer(platform::vbYes);
        });
        choose(selection, 1, QStringLiteral("Fernwhit"));
        platform::setDialogResponder(previous);
    }

};

}  // namespace selectiontest
