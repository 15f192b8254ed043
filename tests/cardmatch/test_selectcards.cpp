// Card selection, played through with the player's clicks over a scripted
// server: the listing under the rules, the copy limits, the confirmation and
// the exact hand lines.
#include "tests/cardmatch/selection_fixture.h"
#include "tests/support/shownbox.h"
#include "tests/support/tooltipprobe.h"

#include <QApplication>
#include <QWindow>
#include <gtest/gtest.h>

using frmcontest::ServeLines;
using testutil::waitUntil;

namespace {

// Each opener plays the server's part up to the point where the selection form exists: it
// connects, names the opponent, sets this player's side and serves the request, then hands back
// the form. The tests drive that form through choose() with a level and a card name, read the
// message boxes from boxes, and read what was sent with linesUntilQuiet(). Answers to boxes are
// queued before the pick that opens them, because the box comes up inside that pick.
class SelectCards : public selectiontest::SelectionTest {
protected:
    // The Cairnfold selection as the request opens it, for this seat.
    frmselectcards &openCairnfold(bool challenger)
    {
        // The opponent, the side and the form's Tag are in place before PICKCARDS is served, since
        // serving that line is what opens the form. The board later takes its caption and Tag from
        // versus, and creator decides which column shows the hand.
        frmCon &con = connectTo(server);
        con.versus = QStringLiteral("Zed");
        con.creator = challenger;
        frmselectcards::Tag = QStringLiteral("Normal");
        EXPECT_TRUE(ServeLines(server, {QStringLiteral("PICKCARDS")}));
        return Forms::get<frmselectcards>();
    }
    frmselectcards &openCardWar(bool challenger)
    {
        frmCon &con = connectTo(server);
        con.versus = QStringLiteral("Zed");
        // The flag starts false for both seats. For the challenger it is the CWYES line, served
        // ahead of CWPICKCARDS, that leads to the deck being shown on the left.
        con.creator = false;
        QStringList lines;
        if (challenger)
            lines << QStringLiteral("CWYES");
        lines << QStringLiteral("CWPICKCARDS");
        EXPECT_TRUE(ServeLines(server, lines));
        return Forms::get<frmselectcards>();
    }
    const platform::DialogRecord *lastBox() const
    {
        return boxes.records().empty() ? nullptr : &boxes.records().back();
    }
};

}  // namespace

TEST_F(SelectCards, FiveChosenCardsGoOutAsMycardAndReadyLinesAndFillTheBoard)
{
    // Two copies of Cinder Newt and two of Fernwhit with one Brine Wisp use the two-copy limit
    // exactly, so none of the five picks is refused.
    own(QStringLiteral("Cinder Newt"), 2, 1);
    own(QStringLiteral("Brine Wisp"), 1, 1);
    own(QStringLiteral("Fernwhit"), 3, 2);
    frmselectcards &selection = openCairnfold(false);
    boxes.queue(Answer(platform::vbYes));

    // The picks change level between cards, so slots must follow the order of picking and not the
    // level or the name.
    choose(selection, 1, QStringLiteral("Cinder Newt"));
    choose(selection, 2, QStringLiteral("Fernwhit"));
    choose(selection, 1, QStringLiteral("Brine Wisp"));
    choose(selection, 1, QStringLiteral("Cinder Newt"));
    ASSERT_TRUE(Forms::isLoaded<frmselectcards>()) << "four cards do not end the choice";
    // Nothing may be sent card by card: the lines wait for the fifth card and the Yes.
    EXPECT_TRUE(server.pending().isEmpty());
    choose(selection, 2, QStringLiteral("Fernwhit"));

    ASSERT_FALSE(boxes.records().empty());
    EXPECT_EQ(boxes.records().back().text, "Do you want to play with the cards you picked?");
    EXPECT_EQ(boxes.records().back().title, "Are You Sure?");
    // Slots count from 0 and a blank in a name travels as %20, which keeps the name one word in a
    // line split at blanks. READY comes after the fifth card.
    EXPECT_EQ(linesUntilQuiet(), QStringList({"MYCARD 0 Cinder%20Newt", "MYCARD 1 Fernwhit",
                                              "MYCARD 2 Brine%20Wisp", "MYCARD 3 Cinder%20Newt",
                                              "MYCARD 4 Fernwhit", "READY alice"}));
    EXPECT_FALSE(Forms::isLoaded<frmselectcards>());
    const QStringList hand = {"Cinder Newt", "Fernwhit", "Brine Wisp", "Cinder Newt", "Fernwhit"};
    frmplaying *board = Forms::loaded<frmplaying>();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->isVisible());
    EXPECT_EQ(board->windowTitle(), "Playing versus Zed");
    EXPECT_EQ(board->Tag, "Zed");
    EXPECT_EQ(board->Timerints, 180);
    EXPECT_EQ(board->ordernum, 0);
    EXPECT_TRUE(board->Timer2->Enabled());
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(gstrMyHand[slot], hand[slot]) << "blanks kept";
        // The player who accepted sits on the right.
        EXPECT_EQ(board->Player2[slot]->Tag, hand[slot]);
        // The tooltip carries the same name as the Tag, so both must be filled from the unescaped
        // hand.
        EXPECT_EQ(testutil::ShownToolTip(board->Player2[slot]), hand[slot]);
        EXPECT_FALSE(board->Player2[slot]->pixmap().isNull());
        // img[0] is the picture an unfilled slot shows, as the test of the No answer checks. A
        // different cache key therefore means that a picture of the card was loaded over it.
        EXPECT_NE(board->Player2[slot]->pixmap().cacheKey(), Forms::get<frmCon>().img[0].cacheKey());
        EXPECT_TRUE(ShowsCardBack(board->Player1[slot])) << "the opponent's column stays face down";
        EXPECT_NE(board->Player1[slot]->Tag, hand[slot]);
    }
    EXPECT_EQ(boxes.records().size(), 1u) << "no picture was missing";
}

TEST_F(SelectCards, CopyLimitsAndNoDupesRefuseTheCardAndChangeNothing)
{
    struct Case {
        const char *noDupes;
        int accepted;  // copies of one card a hand takes
        const char *refusal;
        const char *title;
    };
    const Case cases[] = {
        {"0", 2, "You can only use the same card two times", "Selection Error"},
        {"1", 1, "The no dupes rule is on.", "Error"},
    };
    // Five copies are more than either rule accepts, so a refusal comes from the rule and not from
    // running out of cards.
    own(QStringLiteral("Cinder Newt"), 5, 1);
    frmselectcards &selection = openCairnfold(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.noDupes);
        // Start_this empties the hand and frees the copies of the case before. Without it the
        // second case would start with two Cinder Newts in the hand and 3 free copies in place of
        // 5.
        selection.Start_this();
        boxes.clear();
        gstrNoDupes = QLatin1String(c.noDupes);
        for (int i = 0; i < c.accepted; ++i)
            choose(selection, 1, QStringLiteral("Cinder Newt"));
        EXPECT_TRUE(boxes.records().empty());
        choose(selection, 1, QStringLiteral("Cinder Newt"));
        ASSERT_EQ(boxes.records().size(), 1u);
        EXPECT_EQ(boxes.records()[0].text, c.refusal);
        EXPECT_EQ(boxes.records()[0].title, c.title);
        EXPECT_EQ(boxes.records()[0].style, platform::vbCritical | platform::vbOKOnly);
        // Slots fill from 0, so the number of accepted copies is also the index of the first free
        // slot: after two accepted copies, slots 0 and 1 are taken and slot 2 must still be empty.
        EXPECT_EQ(selection.strChosenCards[c.accepted], "") << "the refused copy took no slot";
        // Entries of the collection count from 1, and the first card owned is entry 1. With the
        // limit of two, 5 - 2 = 3 copies stay free; under no dupes it is 4.
        EXPECT_EQ(CardCollection[1].GameAmount, 5 - c.accepted);
    }
    EXPECT_TRUE(server.pending().isEmpty());
}

TEST_F(SelectCards, NoToTheConfirmationSendsNothingAndStartsTheHandAgain)
{
    own(QStringLiteral("Cinder Newt"), 2, 1);
    own(QStringLiteral("Brine Wisp"), 2, 1);
    own(QStringLiteral("Fernwhit"), 1, 2);
    frmselectcards &selection = openCairnfold(true);
    boxes.queue(Answer(platform::vbNo));
    for (const char *card : {"Cinder Newt", "Cinder Newt", "Brine Wisp", "Brine Wisp"})
        choose(selection, 1, QLatin1String(card));
    choose(selection, 2, QStringLiteral("Fernwhit"));

    // The confirmation is the one box: five legal picks raise no refusal on the way.
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_TRUE(Forms::isLoaded<frmselectcards>());
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(selection.strChosenCards[slot], "");
        // Equal cache keys mean the slot shows the very pixmap held in img[0], so the card's
        // picture is gone and not merely the name in strChosenCards.
        EXPECT_EQ(selection.selected[slot]->pixmap().cacheKey(), Forms::get<frmCon>().img[0].cacheKey());
    }
    // Entry 0 is left out because the collection starts at 1. Free copies must equal owned copies
    // again, or the second hand below would run short: it needs both Cinder Newts and both Brine
    // Wisps.
    for (int entry = 1; entry <= CardCollection.UBound(); ++entry)
        EXPECT_EQ(CardCollection[entry].GameAmount, CardCollection[entry].CardAmount);
    EXPECT_TRUE(selection.Timer1->Enabled()) << "the countdown goes on";
    EXPECT_TRUE(linesUntilQuiet().isEmpty());

    // The hand can be chosen again and goes out once.
    boxes.queue(Answer(platform::vbYes));
    // The order differs from the first round, so a slot left over from the refused hand would show
    // up in the lines below.
    for (const char *card : {"Brine Wisp", "Cinder Newt", "Brine Wisp", "Cinder Newt"})
        choose(selection, 1, QLatin1String(card));
    choose(selection, 2, QStringLiteral("Fernwhit"));
    EXPECT_EQ(linesUntilQuiet(), QStringList({"MYCARD 0 Brine%20Wisp", "MYCARD 1 Cinder%20Newt",
                                              "MYCARD 2 Brine%20Wisp", "MYCARD 3 Cinder%20Newt",
                                              "MYCARD 4 Fernwhit", "READY alice"}));
    frmplaying *board = Forms::loaded<frmplaying>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->Player1[4]->Tag, "Fernwhit") << "the challenger sits on the left";
}

TEST_F(SelectCards, LevelListsTheOwnedCardsTheRulesAllow)
{
    own(QStringLiteral("Cinder Newt"), 1, 3);
    // The small initial matters: a sort by character code would put this name after the capitals,
    // while the expected lists have it second.
    own(QStringLiteral("brine Wisp"), 2, 3);
    own(QStringLiteral("Ashmantle Boar"), 1, 3);
    own(QStringLiteral("Glimmer Ooze"), 1, 3);
    // Fernwhit is in the first name set but has level 5, so it must stay out of the level 3 lists
    // whatever the rules say.
    own(QStringLiteral("Fernwhit"), 1, 5);
    // The first set names the cards kept when traditional is 1. The second names those dropped
    // when noCcs is 1, and the third takes the second's place when reverse is 1 as well.
    writeNameSets({"Cinder Newt", "Ashmantle Boar", "Fernwhit"}, {"Ashmantle Boar"}, {"Cinder Newt"});
    frmselectcards &selection = openCairnfold(true);

    struct Case {
        const char *traditional, *noCcs, *reverse;
        QStringList listed;
    };
    // With noCcs at 1, Ashmantle Boar drops out, and with reverse added Cinder Newt drops out
    // instead. Reverse alone changes nothing, as the second row shows. Traditional narrows the
    // list first: 1, 1, 0 leaves Cinder Newt and Ashmantle Boar, then takes Ashmantle Boar away.
    const Case cases[] = {
        {"0", "0", "0", {"Ashmantle Boar", "brine Wisp", "Cinder Newt", "Glimmer Ooze"}},
        {"0", "0", "1", {"Ashmantle Boar", "brine Wisp", "Cinder Newt", "Glimmer Ooze"}},
        {"0", "1", "0", {"brine Wisp", "Cinder Newt", "Glimmer Ooze"}},
        {"0", "1", "1", {"Ashmantle Boar", "brine Wisp", "Glimmer Ooze"}},
        {"1", "0", "0", {"Ashmantle Boar", "Cinder Newt"}},
        {"1", "1", "0", {"Cinder Newt"}},
        {"1", "1", "1", {"Ashmantle Boar"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.traditional) + c.noCcs + c.reverse);
        gstrTraditional = QLatin1String(c.traditional);
        gstrNoCcs = QLatin1String(c.noCcs);
        gstrReverse = QLatin1String(c.reverse);
        selection.Start_this();
        selection.levels_Click(3);
        EXPECT_EQ(rows(selection.cardname), c.listed) << "sorted without regard to case";
    }
    gstrTraditional = gstrNoCcs = gstrReverse = QStringLiteral("0");

    // No card of level 7 is owned, so the list holds a message in place of names. That row can be
    // selected like a card, and selecting it must neither offer the pick button nor load a
    // preview.
    selection.levels_Click(7);
    EXPECT_EQ(rows(selection.cardname), QStringList({"You don't have any cards of this level"}));
    selection.cardname->setCurrentRow(0);
    EXPECT_FALSE(selection.pick->isVisibleTo(&selection));
    EXPECT_EQ(selection.current->Tag, "empty");

    // The bounds include the levels at exactly the minimum and the maximum;
    // a level outside them lists nothing and leaves the preview.
    gstrMinLevel = gstrMaxLevel = QStringLiteral("1");
    gstrMinLevelValue = QStringLiteral("3");
    gstrMaxLevelValue = QStringLiteral("3");
    selection.levels_Click(3);
    selection.cardname->setCurrentItem(selection.cardname->findItems("Glimmer Ooze", Qt::MatchExactly).first());
    EXPECT_EQ(selection.current->Tag, "Glimmer Ooze");
    // Fernwhit is owned at level 5, so the empty list comes from the bounds. This differs from
    // level 7 above, which no rule shut out and which showed the message row.
    selection.levels_Click(5);
    EXPECT_EQ(selection.cardname->count(), 0) << "no rows, no message";
    EXPECT_EQ(selection.current->Tag, "Glimmer Ooze");
    EXPECT_EQ(selection.number->text(), "You have 1 Glimmer Ooze available");
    EXPECT_TRUE(played(sndCommand));
}

TEST_F(SelectCards, FreeCopiesTextAndPickButtonFollowTheChosenCard)
{
    own(QStringLiteral("Spindlehog"), 2, 2);
    own(QStringLiteral("Mirefang Eels"), 2, 2);
    own(QStringLiteral("Fernwhit"), 1, 2);
    own(QStringLiteral("Burrow Mite"), 1, 2);
    frmselectcards &selection = openCairnfold(true);
    struct Case {
        const char *card;
        const char *text;
        bool pickable;
    };
    // From two copies up the name takes a plural ending: s as a rule, es after a final s, which
    // gives Eelses. One copy and none leave the name as it is.
    const Case cases[] = {
        {"Spindlehog", "You have 2 Spindlehogs available", true},
        {"Mirefang Eels", "You have 2 Mirefang Eelses available", true},
        {"Fernwhit", "You have 1 Fernwhit available", true},
        {"Burrow Mite", "You have 0 Burrow Mite available", false},
    };
    // Burrow Mite was added fourth, so it is entry 4. The amount is changed after the selection is
    // open, because Start_this sets the free copies back to the owned ones.
    CardCollection[4].GameAmount = 0;  // every copy in the hand already
    selection.levels_Click(2);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.card);
        selection.cardname->setCurrentItem(selection.cardname->findItems(c.card, Qt::MatchExactly).first());
        EXPECT_EQ(selection.number->text(), c.text);
        EXPECT_EQ(selection.pick->isVisibleTo(&selection), c.pickable);
        EXPECT_EQ(selection.current->Tag, c.card);
    }
    // A card with no free copy is still listed, and a pick of it does nothing.
    selection.pick_Click();
    // Burrow Mite, the last row of the loop, is still the current one. The handler is called
    // directly since the button is hidden, so the refusal has to come from the handler's own look
    // at the free copies.
    EXPECT_EQ(selection.strChosenCards[0], "");
}

TEST_F(SelectCards, CardWarDeckOfTwentyGoesOutAsOneLine)
{
    // Seven cards at three copies each give room for 21, enough for a deck of 20.
    const QStringList names = {"Cinder Newt", "Brine Wisp", "Fernwhit", "Spindlehog", "Glimmer Ooze",
                               "Burrow Mite", "Puddle Skink"};
    for (const QString &name : names)
        own(name, 4, 1);
    frmselectcards &selection = openCardWar(true);
    // The match flag is -1 while a card war is on and 0 once it is over.
    ASSERT_EQ(gintCwMatch, -1);

    // The fourth copy of a card is refused.
    for (int i = 0; i < 3; ++i)
        choose(selection, 1, QStringLiteral("Cinder Newt"));
    // Four copies are owned, so a free one is left and the limit alone turns this pick down.
    choose(selection, 1, QStringLiteral("Cinder Newt"));
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_EQ(boxes.records()[0].text, "Three copies at most.");
    EXPECT_EQ(boxes.records()[0].title, "Selection Error");
    // The count shows the places still open: 20 - 3 = 17, unchanged by the refused copy.
    EXPECT_EQ(selection.numcards->text(), "17");
    EXPECT_EQ(rows(selection.playingdeck), QStringList({"Cinder Newt", "Cinder Newt", "Cinder Newt"}));

    // A No empties the deck, its list and its count.
    boxes.queue(Answer(platform::vbNo));
    QStringList deck = {"Cinder Newt", "Cinder Newt", "Cinder Newt"};
    // The index runs over names 1 to 6 and never reaches Cinder Newt, which already has its three
    // copies. Seventeen cards over six names give three copies of five names and two of
    // Spindlehog, so no pick here meets the limit.
    for (int i = 3; i < 20; ++i)
        deck << names[1 + (i % 6)];
    for (int i = 3; i < 20; ++i)
        choose(selection, 1, deck[i]);
    // The first box is the refusal above and the second is the confirmation raised by the
    // twentieth card.
    ASSERT_EQ(boxes.records().size(), 2u);
    EXPECT_TRUE(linesUntilQuiet().isEmpty());
    EXPECT_EQ(selection.playingdeck->count(), 0);
    EXPECT_EQ(selection.numcards->text(), "20");
    EXPECT_EQ(selection.strChosenCards[19], "");

    boxes.queue(Answer(platform::vbYes));
    // All twenty are picked this time, the first three included, because the No emptied the deck.
    // The earlier copies must be free again for the same list to pass the limit.
    for (const QString &card : deck)
        choose(selection, 1, card);
    QStringList wire;
    for (const QString &card : deck)
        wire << QString(card).replace(' ', "%20");
    // The names are parted by single blanks, so a blank within a name has to be escaped or one
    // card would read as two.
    EXPECT_EQ(linesUntilQuiet(), QStringList({"CWMYCARD " + wire.join(' '), "CWREADY alice"}));
    EXPECT_FALSE(Forms::isLoaded<frmselectcards>());
    frmcardwars *board = Forms::loaded<frmcardwars>();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->isVisible());
    EXPECT_EQ(board->Tag, "Zed");
    EXPECT_EQ(rows(board->player1), deck) << "the challenger's deck, in slot order";
    EXPECT_EQ(board->player2->count(), 0);
}

TEST_F(SelectCards, MatchEndedWhileTheConfirmationWaitsSendsNothing)
{
    own(QStringLiteral("Cinder Newt"), 2, 1);
    own(QStringLiteral("Brine Wisp"), 2, 1);
    own(QStringLiteral("Fernwhit"), 1, 1);
    // The decline reaches the client after the fifth pick and before the box is answered. The code
    // that resumes behind the box therefore finds the match already cleared and must not go on
    // with the hand it held before.
    frmselectcards &selection = openCairnfold(false);
    // The other side gives up while the player reads the box.
    chooseHandWhileTheServerSends(selection, QStringLiteral("AUTODECLINE 13"));

    // The checks go through Forms and the globals and leave the selection reference alone, since
    // the form may not have outlived the decline.
    EXPECT_TRUE(linesUntilQuiet().isEmpty()) << "no hand for a match that is gone";
    EXPECT_FALSE(Forms::isLoaded<frmplaying>());
    for (const QString &card : gstrMyHand)
        EXPECT_EQ(card, "");
}

TEST_F(SelectCards, MissingPictureIsReportedAndTheSelectionGoesOn)
{
    StoreCard(QStringLiteral("Pictureless Moth"), 2, 1);  // no picture files
    own(QStringLiteral("Fernwhit"), 1, 1);
    frmselectcards &selection = openCairnfold(true);
    choose(selection, 1, QStringLiteral("Pictureless Moth"));
    ASSERT_FALSE(boxes.records().empty()) << "the preview reports the missing picture";
    // The number of boxes is left open, as more than one step may load the picture; what counts is
    // that each of them names the missing file.
    for (const auto &box : boxes.records())
        EXPECT_TRUE(box.text.startsWith("Missing file Pictureless Moth.jpg (color: blue)")) << box.text.toStdString();
    EXPECT_EQ(selection.strChosenCards[0], "Pictureless Moth") << "the card can be picked all the same";

    EXPECT_TRUE(linesUntilQuiet().isEmpty());
}

TEST_F(SelectCards, ButtonClicksPickTheCard)
{
    own(QStringLiteral("Cinder Newt"), 1, 1);
    frmselectcards &selection = openCairnfold(true);
    // The other tests call levels_Click or choose(); this one emits the buttons' own signals, so
    // it fails if a button is not connected to its handler. The results are waited for because
    // they need not be there when emit returns.
    emit selection.levels[1]->Click();
    ASSERT_TRUE(waitUntil([&] { return selection.cardname->count() == 1; }));
    selection.cardname->setCurrentRow(0);
    emit selection.pick->Click();
    EXPECT_TRUE(waitUntil([&] { return selection.strChosenCards[0] == "Cinder Newt"; }));
}

TEST_F(SelectCards, TheSelectionsBoxesBelongToTheSelectionWhicheverWindowIsActive)
{
    own(QStringLiteral("Cinder Newt"), 3, 1);
    // The hands below use two Cinder Newts, two Brine Wisps and one Fernwhit. The third Cinder
    // Newt is owned so that the copy limit refuses it and not a lack of copies.
    own(QStringLiteral("Brine Wisp"), 2, 1);
    own(QStringLiteral("Fernwhit"), 1, 1);
    frmselectcards &selection = openCairnfold(true);
    // A widget has no window handle until its native window is created, and the owner check below
    // compares against that handle.
    selection.show();
    // Another window of the program's, or another program's.
    QWidget elsewhere;
    elsewhere.show();
    for (QWidget *active : {&elsewhere, static_cast<QWidget *>(nullptr)}) {
        SCOPED_TRACE(active ? "another window active" : "another program active");
        // Four cards stop one short of a full hand: a third Cinder Newt then raises the limit box
        // without taking a slot, and Fernwhit fills the fifth and raises the confirmation.
        for (const char *card : {"Cinder Newt", "Cinder Newt", "Brine Wisp", "Brine Wisp"})
            choose(selection, 1, QLatin1String(card));
        const struct {
            const char *box;
            const char *card;
        } rows[] = {
            {"the copy limit", "Cinder Newt"},
            {"Are You Sure?", "Fernwhit"},  // answered No: the hand starts again
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.box);
            // The active window is set anew before each box, as showing and closing the box before
            // may have changed it. The null case stands for no window of the program being active,
            // where a box that looks to the active window for its owner would find none.
            QApplication::setActiveWindow(active);
            const std::optional<testsupport::ShownBox> shown =
                testsupport::CatchBox([&] { choose(selection, 1, QLatin1String(row.card)); });
            ASSERT_TRUE(shown.has_value());
            EXPECT_TRUE(shown->topLevel);
            EXPECT_EQ(shown->owner, selection.windowHandle());
        }
        // The second round picks into this same form, so the No must have left it loaded with an
        // empty hand.
        ASSERT_TRUE(Forms::isLoaded<frmselectcards>());
    }
    EXPECT_TRUE(linesUntilQuiet().isEmpty());
}
