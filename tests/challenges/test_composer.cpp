// The Cairnfold rule composer over a scripted server: the exact CHALLENGE
// line of hand-picked rules, presets and favourites with the answers to the
// value prompts; and the favourite rules window with its file.
#include "challenges/composerrules.h"
#include "challenges/ruletable.h"
#include "core/ini.h"
#include "platform/paths.h"
#include "tests/challenges/sending_fixture.h"

#include <QDir>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace sendingtest;
using namespace challenges;
using testutil::waitUntil;

namespace {

// Drives the composer and the favourite rules window against a scripted server and a queue of
// typed dialog answers. A test opens the composer on a selected player, picks rules, queues the
// answers before the click because the prompts run inside it, and then compares the one line the
// server received. The favourites tests go through config/favrules.ini, which the favourites
// window writes and both windows read. Lobby state such as gintBusy and the waiting box outlives a
// single challenge, so code that sends several in a row has to put it back in between.
class Composer : public SendingTest {
protected:
    // The gp goes into the lobby's label before the composer opens, and it is the upper bound for
    // a wager: with "30" an answer of 31 is refused and 30 is taken.
    frmtradebox &open(const QString &gp = QStringLiteral("100"))
    {
        // The selected player is listed with a leading '#', while the expected lines name plain
        // Zed, so the tests that check a sent line also check that the mark is dropped.
        players({"#Zed", "bob"}, "#Zed");
        lobby().lblgp->setText(gp);
        games().mnukvreg_Click();
        return Forms::get<frmtradebox>();
    }

    // Turns the composer's flags into item numbers in ascending order, so an expected list has to
    // be written in item order, whatever order the rules were picked in.
    QList<int> selectedRules(const frmtradebox &c) const
    {
        QList<int> out;
        const GameSelection s = c.selectedGameRules();
        for (int i = 0; i < kGameItems; ++i)
            if (s[i])
                out << i;
        return out;
    }

    // Writes the bytes as given, so a test controls line ends, stray blanks and odd values
    // exactly.
    void favourites(const QByteArray &ini) { folder.write("config/favrules.ini", ini); }
};

// One challenge from picks to line. The map names just the fields that differ from a challenge
// with nothing picked; an empty map therefore expects the default line.
struct Composed {
    const char *what;
    std::vector<int> rules;
    int trade;                          // -1: none picked
    std::vector<const char *> answers;  // to the prompts, in the order asked
    std::map<int, QString> fields;      // of the expected line
};

}  // namespace

TEST_F(Composer, SendsTheExactLineOfTheChosenRulesAndAnswers)
{
    frmCon &con = connectTo(server);
    // The prompt order is fixed: one row picks wall, max, min, starter, wager, yet its answers go
    // to wager, starter, min, max, wall. "NA" depends on the box it is typed in. In the first box
    // wager and starter send flag 0 with value "NA"; after a refused answer, such as 101 with 100
    // gp, they send 0 and "0". The level and wall rules send "0" in both cases.
    const Composed cases[] = {
        {"nothing picked: trade rule one implied", {}, -1, {}, {}},
        {"open and random as words", {itemOpen, itemRandom}, tradeNone, {}, {{2, "Open"}, {3, "Random"}, {4, "1"}}},
        {"each flag in its field",
         {itemNoDupes, itemNoCcs, itemTraditional, itemSame, itemWall, itemMirror, itemElemental, itemCombo, itemPlus,
          itemCross, itemOrder, itemNeutral, itemReverse, itemMinus, itemSuddenDeath, itemImmune, itemEliteLeague,
          itemTournamentPlay, itemSkip},
         tradeCapture,
         {},
         {{5, "1"}, {10, "1"}, {13, "1"}, {11, "1"}, {18, "1"}, {21, "1"}, {22, "1"}, {20, "1"}, {12, "1"},
          {25, "1"}, {24, "1"}, {23, "1"}, {26, "1"}, {27, "1"}, {39, "1"}, {32, "1"}, {31, "1"}, {28, "1"},
          {40, "1"}, {41, "1"}}},
        {"trade rules in their fields", {}, tradeDirect, {}, {{19, "1"}}},
        {"trade all", {}, tradeAll, {}, {{6, "1"}}},
        {"trade difference", {}, tradeDifference, {}, {{7, "1"}}},
        {"trade two", {}, tradeTwo, {}, {{33, "1"}}},
        {"trade three", {}, tradeThree, {}, {{34, "1"}}},
        {"trade four", {}, tradeFour, {}, {{35, "1"}}},
        {"values asked in order: wager, starter, min, max, wall",
         {itemSetWall, itemMaxLevel, itemMinLevel, itemStarter, itemWager},
         tradeOne,
         {"40", "2", "3", "8", "0"},
         {{16, "1"}, {17, "40"}, {36, "1"}, {37, "2"}, {14, "1"}, {15, "3"}, {8, "1"}, {9, "8"}, {29, "1"}, {30, "0"}}},
        {"NA to the first boxes", {itemWager, itemStarter, itemMinLevel, itemSetWall}, -1, {"NA", "NA", "NA", "NA"},
         {{16, "0"}, {17, "NA"}, {36, "0"}, {37, "NA"}, {14, "0"}, {15, "0"}, {29, "0"}, {30, "0"}}},
        {"NA to further boxes",
         {itemWager, itemStarter, itemMaxLevel},
         -1,
         {"101", "NA", "3", "NA", "10", "NA"},
         {{16, "0"}, {17, "0"}, {36, "0"}, {37, "0"}, {8, "0"}, {9, "0"}}},
        {"answers kept as typed; cancel is an empty wager",
         {itemWager, itemMinLevel},
         -1,
         {"", "2x"},
         {{16, "1"}, {17, ""}, {14, "1"}, {15, "2x"}}},
        {"an answer with a blank is asked again", {itemMaxLevel}, -1, {"5 1", "\t", "5"}, {{8, "1"}, {9, "5"}}},
        {"assault with trade rule none", {itemAssault}, tradeNone, {}, {{38, "1"}, {4, "1"}}},
    };
    for (const Composed &c : cases) {
        SCOPED_TRACE(c.what);
        frmtradebox &composer = open();
        for (int r : c.rules)
            composer.selectGameRule(r, true);
        // With -1 the composer's initial trade rule is left alone, which is how the first row
        // checks what a challenge implies by itself.
        if (c.trade >= 0)
            composer.selectTradeRule(c.trade);
        // Drops the boxes of the previous case, so that the count below covers this case alone.
        boxes.clear();
        for (const char *a : c.answers)
            boxes.queue(Typed(QString::fromLatin1(a)));
        // Set to the opposite of what is expected, so the 0 checked below must come from this send
        // and is not left over.
        gintChallengeCancelled = 1;
        // Goes through the signal, so the wiring from the image to its handler is tested too;
        // other tests call the handler directly.
        emit composer.challenge->Click();

        EXPECT_TRUE(server.expectLine(ExpectedChallenge(QStringLiteral("Zed"), c.fields)))
            << server.lastError().toStdString();
        // Fewer boxes would mean a bad answer was accepted, more that a good one was refused: "5
        // 1", a tab and "5" must take exactly three.
        EXPECT_EQ(boxes.records().size(), c.answers.size()) << "one box per answer";
        // The window may still be closing when the click returns, hence the wait. It is an ASSERT
        // because the next case calls open() and needs a fresh composer.
        ASSERT_TRUE(waitUntil([] { return !Forms::isLoaded<frmtradebox>(); }));
        expectOutgoing(QStringLiteral("Zed"));
        EXPECT_TRUE(con.creator);
        EXPECT_EQ(gintZdMatch, 0);
        EXPECT_EQ(gintChallengeCancelled, 0);
        const bool random = std::find(c.rules.begin(), c.rules.end(), itemRandom) != c.rules.end();
        // Card selection is not loaded yet, but its Tag is static and already set for the time it
        // opens. Fetching the form to read the tag would load it and defeat this check.
        EXPECT_FALSE(Forms::isLoaded<frmselectcards>());
        EXPECT_EQ(frmselectcards::Tag, QLatin1String(random ? "Random" : "Normal"))
            << "random hands give card selection its short countdown";
        // isVisibleTo asks whether the button would show if the lobby did, so the result does not
        // depend on the lobby being on screen.
        EXPECT_TRUE(lobby().accept[0]->isVisibleTo(&lobby()));
        EXPECT_FALSE(lobby().accept[1]->isVisibleTo(&lobby()));
        // Undoes what a sent challenge leaves behind; otherwise the next case would start with a
        // waiting box and a busy lobby.
        Forms::unload<frmchallengewaiting>();
        SetLobbyActionsEnabled(1);
    }
}

TEST_F(Composer, PromptsCarryTheirTextsAndAFurtherBoxSaysWhy)
{
    connectTo(server);
    frmtradebox &composer = open(QStringLiteral("30"));
    composer.selectGameRule(itemWager, true);
    composer.selectGameRule(itemSetWall, true);
    // Two answers for each prompt: 31 is over the 30 gp and "x" is no wall value, so each is
    // followed by a further box.
    for (const char *a : {"31", "30", "x", "4"})
        boxes.queue(Typed(QLatin1String(a)));
    composer.challenge_Click();
    const auto &r = boxes.records();
    // Has to stop the test on a mismatch, since the loop below uses the box number as an index
    // into the four expected entries.
    ASSERT_EQ(r.size(), 4u);
    const struct {
        const char *text, *title, *defaultText;
    } expected[] = {
        {"How much?", "Wager", "5"},
        {"Not accepted. How much?", "Wager", "5"},
        {"Wall value?", "Set Wall", ""},
        {"Not accepted. Wall value?", "Set Wall", ""},
    };
    for (size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i].kind, platform::DialogKind::InputBox);
        EXPECT_EQ(r[i].text, QLatin1String(expected[i].text));
        EXPECT_EQ(r[i].title, QLatin1String(expected[i].title));
        EXPECT_EQ(r[i].defaultText, QLatin1String(expected[i].defaultText));
    }
    // Refused answers leave no trace in the line: field 17 carries 30 and field 30 carries 4.
    EXPECT_TRUE(server.expectLine(
        ExpectedChallenge(QStringLiteral("Zed"), {{16, "1"}, {17, "30"}, {29, "1"}, {30, "4"}})));
}

TEST_F(Composer, RefusalsLeaveTheComposerOpenAndTheLobbyBusy)
{
    frmCon &con = connectTo(server);
    frmtradebox &composer = open();

    // Assault without trade rule none: told after the prompts, rules reset.
    composer.selectGameRule(itemAssault, true);
    // Picked so that there is a prompt to answer, which shows in the box texts that the assault
    // check comes after the prompts.
    composer.selectGameRule(itemMaxLevel, true);
    composer.selectTradeRule(tradeTwo);
    boxes.queue(Typed(QStringLiteral("7")));
    composer.challenge_Click();
    EXPECT_EQ(boxTexts(), QStringList({"Highest level?", "Assault needs trade rule none."}));
    EXPECT_EQ(boxes.records().back().style, platform::vbExclamation);
    EXPECT_EQ(boxes.records().back().title, "Error");
    // The 7 already given for the highest level must not survive the refusal.
    EXPECT_EQ(gChallengeRuleSet, ChallengeRuleSet::cleared());
    ASSERT_TRUE(Forms::isLoaded<frmtradebox>());
    EXPECT_EQ(gintBusy, -1) << "a challenge coming in now is refused";

    // Only Orrowind games.
    boxes.clear();
    // No answer is queued here although the max level rule is still picked: this refusal, like the
    // next one, comes before any prompt.
    gintZdOnly = 1;
    composer.challenge_Click();
    EXPECT_EQ(boxTexts(), QStringList({"Only Orrowind games."}));
    gintZdOnly = 0;

    // Nobody selected.
    boxes.clear();
    players({"Zed"}, "");
    composer.challenge_Click();
    EXPECT_TRUE(boxes.records().empty());

    // No connection: nothing waits for an answer that cannot come.
    players({"Zed"}, "Zed");
    // Assault is still picked from the first step, so trade rule none is needed to get past that
    // check and reach the closed connection.
    composer.selectTradeRule(tradeNone);
    boxes.queue(Typed(QStringLiteral("7")));
    con.Winsock.Close();
    composer.challenge_Click();
    ASSERT_TRUE(Forms::isLoaded<frmtradebox>());
    EXPECT_FALSE(Forms::isLoaded<frmchallengewaiting>());
    EXPECT_EQ(gintBusy, -1);
}

TEST_F(Composer, PresetsReplaceTheRulesAndOnlyTheFirstPicksATradeRule)
{
    frmtradebox &composer = open();
    ASSERT_EQ(Presets().size(), 9u);
    const QStringList items = ComposerGameItems();
    const std::vector<std::vector<const char *>> expected = {
        {"random", "no dupes", "no ccs", "same", "wall", "mirror", "combo", "plus", "cross", "neutral", "minus"},
        {"open"},
        {"random", "elemental"},
        {"same", "combo"},
        {"elemental", "sudden death"},
        {"wall", "elemental", "combo"},
        {"random", "wall", "combo"},
        {"open", "same", "combo", "plus"},
        {"random", "open", "same", "wall", "elemental", "combo", "plus", "sudden death"},
    };
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(Presets()[i].image);
        // Assault is in none of the nine presets, so it would show up if a preset merely added its
        // rules to the selection.
        composer.selectGameRule(itemAssault, true);  // replaced by the preset
        composer.selectTradeRule(tradeFour);
        emit composer.presetImage(i)->Click();
        QStringList want, got;
        for (const char *e : expected[i])
            want << QLatin1String(e);
        for (int r : selectedRules(composer))
            got << items.at(r);
        // The expected names are written in free order while the selection comes in item order, so
        // both are sorted before they are compared.
        want.sort();
        got.sort();
        EXPECT_EQ(got, want);
        EXPECT_EQ(composer.selectedTradeRule(), i == 0 ? tradeOne : tradeFour);
    }

    // Ctrl+Q in the rule list: the first preset's rules, the trade rule kept.
    composer.selectTradeRule(tradeAll);
    // Ctrl+Q as a keyboard delivers it, with control character 17, Q being the seventeenth letter.
    QKeyEvent ctrlQ(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier, QString(QChar(17)));
    QCoreApplication::sendEvent(composer.lstgame, &ctrlQ);
    // The last preset of the loop left eight rules selected; eleven is the length of the first
    // preset's list, so the selection was replaced.
    EXPECT_EQ(selectedRules(composer).size(), 11);
    EXPECT_EQ(composer.selectedTradeRule(), tradeAll);

    // A hidden composer only deselects.
    composer.hide();
    // On a visible composer this preset would select "open".
    composer.applyPreset(1);
    EXPECT_TRUE(selectedRules(composer).isEmpty());
}

TEST_F(Composer, CtrlFSelectsExactlyTheFavourites)
{
    frmtradebox &composer = open();
    QKeyEvent ctrlF(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier, QString());  // no character given
    composer.selectGameRule(itemPlus, true);
    QCoreApplication::sendEvent(composer.lstgame, &ctrlF);
    EXPECT_EQ(boxTexts(), QStringList({"No favourites yet."}));
    EXPECT_EQ(selectedRules(composer), QList<int>({itemPlus})) << "the selection stays";

    // Only a value of 1 selects a rule, and blanks around it do not matter: starter counts,
    // skip=yes does not. Plus was selected by hand and has to go, because the favourites replace
    // the selection.
    favourites("[Rules]\r\nsame=1\r\nplus=0\r\ntournament play=1\r\nskip=yes\r\nstarter= 1 \r\n");
    composer.selectTradeRule(tradeTwo);
    QCoreApplication::sendEvent(composer.lstgame, &ctrlF);
    EXPECT_EQ(selectedRules(composer), QList<int>({itemSame, itemTournamentPlay, itemStarter}));
    EXPECT_EQ(composer.selectedTradeRule(), tradeTwo);
}

TEST_F(Composer, StatisticsAskTheServerAboutTheSelectedPlayer)
{
    connectTo(server);
    frmtradebox &composer = open();
    emit composer.imgstats->Click();
    EXPECT_TRUE(server.expectLine(QStringLiteral("STATS Zed")));
}

// --- Favourite rules --------------------------------------------------------------

namespace {

QStringList listTexts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The ASSERT leaves only this helper. If the text is missing, the failure is recorded and the
// calling test runs on with the old selection.
void select(QListWidget *list, const QString &text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    list->setCurrentItem(found.first());
}

}  // namespace

TEST_F(Composer, FavouritesRoundTripThroughTheirFile)
{
    menu().mnufavrules_Click();
    frmfavrules &w = Forms::get<frmfavrules>();
    EXPECT_EQ(w.windowTitle(), "Configure Favorite Rules");
    EXPECT_EQ(w.lstrules->count(), 27) << "no file: every rule available";
    EXPECT_EQ(w.lsttaken->count(), 0);
    EXPECT_TRUE(w.lstrules->toolTip().contains("Trade rules"));

    for (const char *rule : {"tournament play", "same", "min lvl"}) {
        select(w.lstrules, QLatin1String(rule));
        w.imgadd_Click();
    }
    select(w.lsttaken, "same");
    w.imgremove_Click();
    EXPECT_EQ(listTexts(w.lsttaken), QStringList({"min lvl", "tournament play"})) << "sorted";
    // 27 rules, less three added, plus one taken back.
    EXPECT_EQ(w.lstrules->count(), 25);

    // Nothing selected: nothing moves.
    w.lstrules->setCurrentItem(nullptr);
    // A list widget keeps its current item and its selection separately, so both are cleared.
    w.lstrules->clearSelection();
    w.imgadd_Click();
    EXPECT_EQ(w.lsttaken->count(), 2);

    // Opening again while open reads the file afresh, never twice.
    menu().mnufavrules_Click();
    // There is still no file, so the two unsaved picks are gone; 25 would mean they were kept, 54
    // that the list was filled twice.
    EXPECT_EQ(w.lstrules->count(), 27);
    for (const char *rule : {"tournament play", "min lvl"}) {
        select(w.lstrules, QLatin1String(rule));
        w.imgadd_Click();
    }
    emit w.imgsave->Click();
    ASSERT_TRUE(waitUntil([] { return !Forms::isLoaded<frmfavrules>(); }));
    EXPECT_EQ(boxTexts(), QStringList({"Saved them."}));
    EXPECT_EQ(boxes.records().back().title, "Saved");
    EXPECT_EQ(boxes.records().back().style, platform::vbInformation);

    const QString file = platform::AppPath("config/favrules.ini");
    for (const QString &key : FavouriteKeys())
        EXPECT_EQ(ReadIni("Rules", key, file), QLatin1String(key == u"tournament play" || key == u"min lvl" ? "1" : "0"))
            << key.toStdString();

    // Read back, and by the composer.
    menu().mnufavrules_Click();
    EXPECT_EQ(listTexts(Forms::get<frmfavrules>().lsttaken), QStringList({"min lvl", "tournament play"}));
    Forms::unload<frmfavrules>();
    frmtradebox &composer = open();
    // Character 6 is Ctrl+F, F being the sixth letter. This covers the character route; the Ctrl+F
    // test above sends a key event without a character.
    int keyAscii = 6;
    composer.lstgame_KeyPress(keyAscii);
    EXPECT_EQ(selectedRules(composer), QList<int>({itemMinLevel, itemTournamentPlay}));
}

TEST_F(Composer, FavouritesTakeOnlyOneAsAFavouriteAndCancelWritesNothing)
{
    favourites("[Rules]\r\nopen=1\r\nwall=2\r\nplus=yes\r\ncombo=\r\n");
    // Kept as raw bytes, so that cancelling is shown to leave even the odd values as they were.
    const QByteArray before = folder.read("config/favrules.ini");
    menu().mnufavrules_Click();
    frmfavrules &w = Forms::get<frmfavrules>();
    EXPECT_EQ(listTexts(w.lsttaken), QStringList({"open"}));
    // Gives the cancel an unsaved change to throw away.
    select(w.lstrules, "wall");
    w.imgadd_Click();
    sounds.clear();
    emit w.imgcancel->Click();
    ASSERT_TRUE(waitUntil([] { return !Forms::isLoaded<frmfavrules>(); }));
    EXPECT_EQ(folder.read("config/favrules.ini"), before);
    EXPECT_TRUE(sounds.isEmpty());

    // Saved: the odd values become "0".
    menu().mnufavrules_Click();
    Forms::get<frmfavrules>().imgsave_Click();
    const QString file = platform::AppPath("config/favrules.ini");
    EXPECT_EQ(ReadIni("Rules", "wall", file), "0");
    EXPECT_EQ(ReadIni("Rules", "plus", file), "0");
    EXPECT_EQ(ReadIni("Rules", "open", file), "1");
}

TEST_F(Composer, FavouritesThatCannotBeWrittenAreNotReportedAsSaved)
{
    // The file's place is taken by a folder: no write can succeed.
    ASSERT_TRUE(QDir().mkpath(platform::AppPath("config/favrules.ini")));
    menu().mnufavrules_Click();
    frmfavrules &w = Forms::get<frmfavrules>();
    select(w.lstrules, "open");
    w.imgadd_Click();
    w.imgsave_Click();
    EXPECT_EQ(boxTexts(), QStringList({"Could not save them."}));
    EXPECT_EQ(boxes.records().back().title, "Error");
    // Checked before w is used again, because the reference would dangle if the window had been
    // unloaded.
    ASSERT_TRUE(Forms::isLoaded<frmfavrules>()) << "the window stays for another try";
    EXPECT_EQ(listTexts(w.lsttaken), QStringList({"open"}));
}
