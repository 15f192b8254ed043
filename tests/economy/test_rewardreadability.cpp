// The reward windows' texts are readable on their skins as the build drew
// them: the gamble, fusing, level-up, lottery and treasure-hunter windows.
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/translucent.h"
#include "lobby/frmchildchat.h"
#include "economy/frmcardmod.h"
#include "economy/frmgamble.h"
#include "economy/frmlevelup.h"
#include "economy/frmlottery.h"
#include "economy/frmth.h"
#include "lobby/frmchildchat.h"
#include "platform/dialogs.h"
#include "platform/listbox.h"
#include "platform/program.h"
#include "tests/support/readability.h"
#include "tests/support/testutil.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A card as the windows show one: a picture, not a text.
QPixmap Card()
{
    QPixmap card(62, 62);
    // A new QPixmap holds undefined pixels until it is filled. The plain fill also spares the test
    // a card file.
    card.fill(QColor(230, 220, 190));
    return card;
}

// Runs on a copy of the folder laid out by the build, so the texts are judged against the real
// skins. There is no server: the test fills the windows directly.
class RewardReadability : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The skip leaves SetUp at once and the test body does not run, but gtest still calls
        // TearDown, which therefore has to work with nothing set up.
        if (!testutil::copyFromBuiltProgram(folder, {"skins", "data", "element", "cards", "settings.ini"}))
            GTEST_SKIP() << "no program folder laid out by the build";
        ResetGlobals();
        // Set after ResetGlobals, so that the reset cannot undo it.
        gstrLanguage = QStringLiteral("english");
        platform::resetProgramEnded();
    }
    void TearDown() override
    {
        // The test does not open these two by name, yet a reward window's code may load them. They
        // are unloaded before the globals are reset, so that their closing still finds the state
        // they ran with.
        Forms::unload<frmchildchat>();
        Forms::unload<frmCon>();
        platform::resetProgramEnded();
        ResetGlobals();
    }

    // Members are built before SetUp and destroyed after TearDown, so the folder is there for the
    // copy and outlasts the windows that use its files.
    testutil::TempProgramFolder folder;
    platform::DialogRecorder boxes;
};

TEST_F(RewardReadability, EveryRewardWindowIsReadableOnItsSkin)
{
    // open loads a window, fills it and returns it; close unloads it. The pointer from open holds
    // only until close is called.
    struct Row {
        const char *name;
        std::function<QWidget *()> open;
        std::function<void()> close;
    };
    const Row rows[] = {
        {"frmgamble",
         [] {
             frmgamble &w = Forms::get<frmgamble>();
             w.ShowResult("Card Gamble", Card());
             return &w;
         },
         [] { Forms::unload<frmgamble>(); }},
        {"frmcardmod",
         [] {
             frmcardmod &w = Forms::get<frmcardmod>();
             // Both lists get entries, because an empty list has no text to judge.
             w.lstcards[0]->addItems({"Cinder Newt", "Glimmer Ooze"});
             w.lstcards[1]->addItem("Brine Wisp");
             w.imgcardwon->setPixmap(Card());
             return &w;
         },
         [] { Forms::unload<frmcardmod>(); }},
        {"frmlevelup",
         [] {
             frmlevelup &w = Forms::get<frmlevelup>();
             // Figures, reward labels and card are all filled together, a state play does not
             // reach since one level gives one reward. That way a single pass covers each label.
             w.lbllevel->setText("4");
             w.lblexp->setText("1200");
             w.lbllevelup->setText("1600");
             w.lbldetails->setText("Because you leveled up, you can choose any of the following.");
             w.lblgp->setText("400");
             w.lbltokens->setText("7");
             w.ShowCard(Card());
             return &w;
         },
         [] { Forms::unload<frmlevelup>(); }},
        {"frmlottery",
         [] {
             frmlottery &w = Forms::get<frmlottery>();
             w.lbldate->setText("2026-01-06");
             w.lblpot->setText("5200");
             // The GP comes before the amount, because the box keeps what is typed within the GP
             // shown: 100 stays as it is under 730.
             w.lblgp->setText("730");
             w.txtgp->setText("100");
             return &w;
         },
         [] { Forms::unload<frmlottery>(); }},
        {"frmth",
         [] {
             frmth &w = Forms::get<frmth>();
             // The window's own skin stands in for the map. scaled() ignores the proportions by
             // default, so the picture is exactly 460 by 300.
             w.picture1->setPixmap(LoadPicture("skins/treasurehunter.jpg").scaled(460, 300));
             w.lblstatus->setText("Click on the map where you want to dig.");
             w.lblxy->setText("120, 45");
             w.lblyouwin->setText("You got a(n) Cinder Newt");
             return &w;
         },
         [] { Forms::unload<frmth>(); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QWidget *w = row.open();
        readability::expectReadableText(w, row.name);
        // Closed before the next row opens, so one reward window at a time is loaded; w must not
        // be used after this.
        row.close();
    }
}

}  // namespace
