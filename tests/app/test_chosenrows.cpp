// Every list the program removes rows from: once the row the user picked is
// gone (the server took it away, or the user's own action moved it), nothing
// is picked, so the next Grant, Unban, Add or Remove acts on no row rather
// than on the neighbour the user never chose.
#include "admin/adminmenu.h"
#include "admin/frmadmin.h"
#include "admin/frmbanlist.h"
#include "core/cards.h"
#include "core/forms.h"
#include "core/frmmenu.h"
#include "economy/cardshop.h"
#include "economy/frmcardmod.h"
#include "economy/frmtrading.h"
#include "economy/rewardsmenu.h"
#include "lobby/frmchildchat.h"
#include "pastimes/frmmp3.h"
#include "pastimes/mp3playlist.h"
#include "tests/economy/economy_fixture.h"

#include <QComboBox>
#include <QListWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// What a view has picked: its current row and its selected rows, "" for none.
QString Chosen(const QAbstractItemView *view)
{
    // Qt keeps the current row and the selection apart, and clearing one can leave the other. Both
    // are reported, so an empty string means that neither is left.
    QStringList chosen;
    if (view->currentIndex().isValid())
        chosen << "current " + view->currentIndex().data().toString();
    // selectedRows() counts a row only if all its columns are selected, and gives its cell in the
    // first column.
    for (const QModelIndex &index : view->selectionModel()->selectedRows())
        chosen << "selected " + index.data().toString();
    return chosen.join(", ");
}

void Pick(QListWidget *list, const QString &text)
{
    // A failed ASSERT returns from this helper only; the caller goes on with whatever was picked
    // before.
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    list->setCurrentItem(found.first());
}

// The client is connected to a scripted server, which plays the other side by serving lines and
// reading what the windows send. Three stored cards give the trade and fuse lists enough rows to
// leave neighbours behind when one goes.
class ChosenRows : public economytest::EconomyTest {
protected:
    void SetUp() override
    {
        EconomyTest::SetUp();
        con = &connectTo(server);
        StoreCard(QStringLiteral("Ashmantle Boar"), 1, 3);
        StoreCard(QStringLiteral("Brine Wisp"), 2, 1);
        StoreCard(QStringLiteral("Cinder Newt"), 1, 1);
    }
    void TearDown() override
    {
        // These windows are unloaded before the base fixture is taken down. The instances of
        // unload share one signature, which lets them stand in one list.
        for (auto unload : {Forms::unload<frmadmin>, Forms::unload<frmbanlist>, Forms::unload<frmcardmod>,
                            Forms::unload<frmMp3>})
            unload();
        EconomyTest::TearDown();
    }

    void serve(const QStringList &lines) { ASSERT_TRUE(frmcontest::ServeLines(server, lines)); }
    // What the windows sent (the moves of a trade or a fuse), read and dropped.
    void drain()
    {
        // The client's answer to PING marks the end: lines arrive in order, so whatever was sent
        // earlier is read before it. A null line also ends the loop, so a missing answer does not
        // keep it running.
        server.sendLine(QStringLiteral("PING"));
        for (QString line = server.nextLine(); !line.isNull() && line != QLatin1String("PING");)
            line = server.nextLine();
    }

    frmtrading &trade()
    {
        frmtrading &w = Forms::get<frmtrading>();
        w.FillForTrade(QStringLiteral("bob"));
        return w;
    }
    frmcardmod &fusing()
    {
        // Opened through the menu's own handler, as a player would, before the window is fetched.
        MenuItems<economy::RewardsMenu>().mnufusecards_Click();
        return Forms::get<frmcardmod>();
    }

    testsupport::ScriptedServer server;
    frmCon *con = nullptr;
};

TEST_F(ChosenRows, NothingIsPickedOnceThePickedRowIsRemoved)
{
    // Both steps are stored as functions and run later in the loop, so each list is filled only
    // when its turn comes.
    struct Row {
        const char *list;
        // Fills the list and picks a row that is neither first nor last.
        std::function<QAbstractItemView *()> pick;
        // The program removes that row, as the server or the user makes it.
        std::function<void()> remove;
    };
    const Row rows[] = {
        {"staff requests, decided by another staff member",
         [&] {
             frmadmin &w = Forms::get<frmadmin>();
             for (const char *line : {"ENDGAME erin", "SPGP 5 bob", "SPTOKEN 1500 carol"})
                 w.AddRequest(QLatin1String(line));
             // The row's text is the request line unchanged, and REMOVETRIGGER below repeats that
             // text to name the row to remove.
             Pick(w.lstrequests, "SPGP 5 bob");
             return w.lstrequests;
         },
         [&] { serve({"REMOVETRIGGER SPGP 5 bob"}); }},
        {"ban list, after Unban",
         [&] {
             MenuItems<admin::AdminMenu>().mnubanlist->trigger();
             EXPECT_TRUE(server.expectLine("BANLIST"));
             serve({"BANNEDUSER mallory spam", "BANNEDUSER oscar flood", "BANNEDUSER trent bots"});
             frmbanlist &w = Forms::get<frmbanlist>();
             // The list joins name and reason with an arrow: "BANNEDUSER oscar flood" is found as
             // "oscar ->flood".
             Pick(w.lstbanned, "oscar ->flood");
             return w.lstbanned;
         },
         [&] {
             // No answer is served after UNBAN, so the row has to leave the list through the click
             // itself.
             Forms::get<frmbanlist>().cmdunban_Click();
             EXPECT_TRUE(server.expectLine("UNBAN oscar"));
         }},
        {"player list, the player leaves",
         [&] {
             players({"bob", "carol", "dave"}, "carol");
             return lobby().playerlist;
         },
         [&] { serve({"REMPLAYER carol"}); }},
        {"own cards to trade, offered",
         [&] {
             // In the trade window lstcards[0] holds the player's own cards, [1] the partner's
             // offer and [2] the player's offer. In the fusing window [1] holds the cards chosen.
             frmtrading &w = trade();
             Pick(w.lstcards[0], "Ashmantle Boar");
             return w.lstcards[0];
         },
         [&] { Forms::get<frmtrading>().imgadd_Click(); }},
        {"own offer, taken back",
         [&] {
             frmtrading &w = trade();
             // Each card is picked anew before its click, because the click acts on the picked row
             // and no pick should be left from the last one.
             for (const char *card : {"Ashmantle Boar", "Brine Wisp", "Cinder Newt"}) {
                 Pick(w.lstcards[0], QLatin1String(card));
                 w.imgadd_Click();
             }
             Pick(w.lstcards[2], "Brine Wisp");
             return w.lstcards[2];
         },
         [&] { Forms::get<frmtrading>().imgremove_Click(); }},
        {"partner's offer, taken back by the partner",
         [&] {
             frmtrading &w = trade();
             // The partner's offer is filled by server lines alone, so these names need not be
             // among the stored cards.
             serve({"TRADEADD Ember", "TRADEADD Frost", "TRADEADD Gale"});
             Pick(w.lstcards[1], "Frost");
             return w.lstcards[1];
         },
         [&] { serve({"TRADEREMOVE Frost"}); }},
        {"own cards to fuse, chosen",
         [&] {
             frmcardmod &w = fusing();
             Pick(w.lstcards[0], "Ashmantle Boar");
             return w.lstcards[0];
         },
         [&] { Forms::get<frmcardmod>().imgadd_Click(); }},
        {"cards chosen for fusing, put back",
         [&] {
             frmcardmod &w = fusing();
             for (const char *card : {"Ashmantle Boar", "Brine Wisp", "Cinder Newt"}) {
                 Pick(w.lstcards[0], QLatin1String(card));
                 w.imgadd_Click();
             }
             Pick(w.lstcards[1], "Brine Wisp");
             return w.lstcards[1];
         },
         [&] { Forms::get<frmcardmod>().imgremove_Click(); }},
        {"playlist, Remove",
         [&] {
             frmMp3 &w = Forms::get<frmMp3>();
             for (const char *song : {"/music/One.wav", "/music/Two.wav", "/music/Three.wav"})
                 EXPECT_TRUE(w.AddTrack(QLatin1String(song)));
             // Row 1 is the second of the three songs, so a neighbour remains on either side once
             // it is removed.
             w.lstPlayList1->setCurrentIndex(w.playlist().index(1, Mp3Playlist::Number));
             return w.lstPlayList1;
         },
         [&] { Forms::get<frmMp3>().cmdclear_Click(); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.list);
        QAbstractItemView *view = row.pick();
        ASSERT_NE(view, nullptr);
        // Without this the final check would pass for a list in which nothing had ever been
        // picked.
        ASSERT_FALSE(Chosen(view).isEmpty()) << "a row picked to begin with";
        // Counted after the pick, since picking also fills the list, and before the removal.
        const int before = view->model()->rowCount();
        row.remove();
        // Shows that the row really went, say from 3 rows to 2; a list that merely dropped its
        // pick would fail here.
        EXPECT_EQ(view->model()->rowCount(), before - 1);
        // Qt's item views move the current row to a neighbour when it is removed, so this holds
        // only if the pick is cleared on purpose.
        EXPECT_EQ(Chosen(view), "");
        // The view may belong to one of these windows, so it is not used past this point. The next
        // entry that trades or fuses then opens its window anew.
        for (auto unload : {Forms::unload<frmtrading>, Forms::unload<frmcardmod>, Forms::unload<frmbanlist>})
            unload();
        // Moves sent during this entry must not be left for a later expectLine to read.
        drain();
    }

    // The owned-card list of the lobby's viewer: a card sold, traded or fused
    // away leaves it.
    economy::loadcardviewer();
    QComboBox *owned = lobby().cmbcards;
    // findText gives -1 for a missing card, which would clear the box; the ASSERT on the text
    // below catches that.
    owned->setCurrentIndex(owned->findText("Brine Wisp"));
    ASSERT_EQ(owned->currentText(), "Brine Wisp");
    // The space in the card's name travels as %20, since plain spaces part the fields of a line.
    serve({"CARD Brine%20Wisp 0 1"});
    EXPECT_EQ(owned->findText("Brine Wisp"), -1);
    // A combo box also moves to a neighbour when its current entry is removed, so -1 is checked
    // apart from the entry being gone.
    EXPECT_EQ(owned->currentIndex(), -1);
}

}  // namespace
