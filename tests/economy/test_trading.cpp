// Trades over a scripted server that plays the partner and the game server:
// asked for from the player list's menu or accepted in the challenge box, the
// window filled by TRADESTART, both offers changing with their lines, the
// ready lights, and every way the trade ends giving the lobby back.
#include "challenges/frmchallenge.h"
#include "challenges/frmchallengewaiting.h"
#include "core/globals.h"
#include "core/settings.h"
#include "economy/frmtrading.h"
#include "lobby/frmchildchat.h"
#include "platform/program.h"
#include "tests/economy/amountanswers.h"
#include "tests/economy/economy_fixture.h"
#include "tests/support/readability.h"
#include "tests/support/shownbox.h"

#include <QApplication>
#include <QListWidget>
#include <QWindow>
#include <gtest/gtest.h>

using economytest::Entries;
using frmcontest::ServeLines;
using frmcontest::Typed;
using testsupport::ScriptedServer;

namespace {

// Plays both sides of a trade: the test clicks in the window and checks the line sent, then sends
// the partner's lines and checks the window. Either openAsRequester() or an accepted challenge box
// leads to the open window; TRADESTART then fills it, and TRADEEXIT from either side ends it. A
// trade that is over has to leave gintBusy at 0 and no window. The last part of the file tests the
// removal from a sorted list by itself.
class Trading : public economytest::EconomyTest {
protected:
    void SetUp() override
    {
        EconomyTest::SetUp();
        // The line is added to the settings the base set-up wrote, which therefore has to run
        // first.
        folder.write("settings.ini", folder.read("settings.ini") + "SpecialCard=Zed Card\r\n");
        // Of these cards only Brine Wisp and Ashmantle Boar can be offered, which makes 3 + 1 = 4
        // entries.
        StoreCard(QStringLiteral("Brine Wisp"), 3, 1);
        StoreCard(QStringLiteral("Ashmantle Boar"), 1, 3);
        StoreCard(QStringLiteral("xxxxxx"), 2, 1);
        StoreCard(QStringLiteral("Zed Card"), 1, 5);
        StoreCard(QStringLiteral("Spent Card"), 0, 2);
        lobby().lblgp->setText(QStringLiteral("100"));
    }

    // Alice asks from the player list's menu; the server says she accepted
    // and starts the trade.
    frmtrading &openAsRequester(ScriptedServer &server)
    {
        // The @ in front of a name in the player list does not go into the line sent.
        players({"@alice", "bob"}, "@alice");
        Forms::get<frmmenu>().mnumaketrade->trigger();
        EXPECT_TRUE(server.expectLine("MAKETRADE alice"));
        // The waiting window is up and the player counts as busy before the partner has answered.
        EXPECT_TRUE(Forms::isLoaded<frmchallengewaiting>());
        EXPECT_EQ(gintBusy, -1);
        // TRADEYES opens the trade window and TRADESTART fills it, so the order matters.
        EXPECT_TRUE(ServeLines(server, {"TRADEYES", "TRADESTART"}));
        return *Forms::loaded<frmtrading>();
    }

    static void select(QListWidget *list, const QString &text)
    {
        // For a card with several copies the first entry is taken; which of them it is makes no
        // difference, since the text is what gets sent.
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        list->setCurrentItem(found.first());
    }

    // True for any light that does not show the not-ready picture, so also for one without a
    // picture. It tells something only after TRADESTART. Light 0 is the partner's and light 1 the
    // own.
    bool ready(const frmtrading &w, int light) { return !w.showsNotReady(w.imgtrade[light]); }
};

TEST_F(Trading, AFullTradeAsTheAskingPlayer)
{
    ScriptedServer server;
    frmCon &con = connectTo(server);
    frmtrading &w = openAsRequester(server);
    ASSERT_NE(&w, nullptr);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(Forms::isLoaded<frmchallengewaiting>());
    // Set for the player who asked; the one who accepts gets false.
    EXPECT_TRUE(con.creator);
    EXPECT_EQ(w.Tag, "alice");
    EXPECT_EQ(w.windowTitle(), "Trading with alice");
    // List 0 holds the own cards still free, list 1 the partner's offer and list 2 the own offer.
    EXPECT_EQ(Entries(w.lstcards[0]),
              QStringList({"Ashmantle Boar", "Brine Wisp", "Brine Wisp", "Brine Wisp"}))
        << "one entry a copy; no reserved card, none with 0 copies";
    EXPECT_EQ(w.txtgold->text(), "100");
    EXPECT_TRUE(w.showsNotReady(w.imgtrade[0]));
    EXPECT_TRUE(w.showsNotReady(w.imgtrade[1]));

    // Nothing selected: nothing sent.
    w.lstcards[0]->setCurrentItem(nullptr);
    w.imgadd_Click();
    // Nothing may be sent either, as the server would otherwise hold an offer the window does not
    // show.
    EXPECT_TRUE(frmcontest::NothingSent(server, con));

    // Own offer: a copy and 40 GP; the own light goes to ready and back.
    select(w.lstcards[0], "Brine Wisp");
    w.imgadd_Click();
    // A blank inside a name is sent as %20, because blanks separate the fields of a line.
    ASSERT_TRUE(server.expectLine("TRADESEND Brine%20Wisp"));
    EXPECT_EQ(Entries(w.lstcards[0]), QStringList({"Ashmantle Boar", "Brine Wisp", "Brine Wisp"}));
    EXPECT_EQ(Entries(w.lstcards[2]), QStringList({"Brine Wisp"}));
    boxes.queue(Typed("40"));
    w.Image1_Click();
    ASSERT_TRUE(server.expectLine("TRADEGPADD 40"));
    // 100 - 40 = 60: gold moves from the own figure to the offer, and the two still add up to 100.
    EXPECT_EQ(w.txtgold->text(), "60");
    EXPECT_EQ(w.lblgptrade->text(), "40");
    emit w.trigger_trade->Click();
    ASSERT_TRUE(server.expectLine("TRADEFINISHED 1"));
    EXPECT_TRUE(ready(w, 1));
    // Changing the offer puts the light off without a line for it.
    select(w.lstcards[2], "Brine Wisp");
    w.imgremove_Click();
    ASSERT_TRUE(server.expectLine("TRADEREMOVE Brine%20Wisp"));
    EXPECT_FALSE(ready(w, 1));
    select(w.lstcards[0], "Ashmantle Boar");
    w.imgadd_Click();
    ASSERT_TRUE(server.expectLine("TRADESEND Ashmantle%20Boar"));

    // The partner's offer and light.
    ASSERT_TRUE(ServeLines(server, {"TRADEADD Glimmer%20Ooze", "TRADEADD Glimmer%20Ooze", "TRADEADD Spindlehog",
                                    "TRADEREMOVE Glimmer%20Ooze", "TRADEREMOVE Not%20Offered", "TRADEGPADD 25",
                                    "TRADEGPADD 5", "TRADEGPREMOVE 10", "TRADEFINISHED 1", "TRADEFINISHED 2"}));
    // Two Glimmer Ooze less one leave one. Removing a card that was not offered changes nothing.
    EXPECT_EQ(Entries(w.lstcards[1]), QStringList({"Glimmer Ooze", "Spindlehog"}));
    // 25 + 5 - 10 = 20, so the partner's lines carry changes and not totals.
    EXPECT_EQ(w.lbltradegp[1]->text(), "20");
    EXPECT_TRUE(ready(w, 0)) << "TRADEFINISHED 2 changes nothing";
    EXPECT_FALSE(ready(w, 1)) << "the partner's words leave the own light alone";
    // Clicked once more, since the changed offer had put the own light out.
    emit w.trigger_trade->Click();
    ASSERT_TRUE(server.expectLine("TRADEFINISHED 1"));

    // The server settles and ends the trade.
    ASSERT_TRUE(ServeLines(server, {"TRADEEXIT"}));
    EXPECT_FALSE(Forms::isLoaded<frmtrading>());
    EXPECT_EQ(gintBusy, 0);
    EXPECT_TRUE(con.versus.isEmpty());
    EXPECT_TRUE(lobby().challenge->isEnabled());
    EXPECT_TRUE(Forms::get<frmmenu>().mnumaketrade->isEnabled());
    EXPECT_EQ(CardCollection[CardCollection.find("Brine Wisp")].CardAmount, 3) << "the server settles the cards";
    // An end that came from the server is not answered with a TRADEEXIT of the client's own.
    EXPECT_TRUE(frmcontest::NothingSent(server, con));
}

TEST_F(Trading, AcceptedInTheChallengeBoxAndLeftByTheOwnExit)
{
    ScriptedServer server;
    frmCon &con = connectTo(server);
    ASSERT_TRUE(ServeLines(server, {"MAKETRADE bob 1 2 3 4 5"}));
    ASSERT_TRUE(Forms::isLoaded<frmchallenge>());
    Forms::get<frmchallenge>().accept_Click();
    // The window opens with the acceptance and not with TRADESTART, so the player is busy from
    // this point on.
    ASSERT_TRUE(server.expectLine("INITIATETRADE bob"));
    frmtrading *w = Forms::loaded<frmtrading>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Tag, "bob");
    EXPECT_FALSE(con.creator);
    EXPECT_EQ(gintBusy, -1) << "busy while the trade is open: challenges are refused";
    ASSERT_TRUE(ServeLines(server, {"TRADESTART"}));
    EXPECT_EQ(w->windowTitle(), "Trading with bob");

    // Ready before anything changed, then back.
    emit w->trigger_trade->Click();
    ASSERT_TRUE(server.expectLine("TRADEFINISHED 1"));
    emit w->trigger_trade->Click();
    ASSERT_TRUE(server.expectLine("TRADEFINISHED 0"));

    emit w->trigger_exit->Click();
    ASSERT_TRUE(server.expectLine("TRADEEXIT"));
    // The window may go only when events are handled, so its end is waited for and not checked at
    // once.
    ASSERT_TRUE(testutil::waitUntil([] { return !Forms::isLoaded<frmtrading>(); }));
    EXPECT_EQ(gintBusy, 0) << "a later challenge is not refused as busy";
    EXPECT_TRUE(con.versus.isEmpty());
}

TEST_F(Trading, ReadyClickedBeforeTheStartSendsNotReady)
{
    ScriptedServer server;
    connectTo(server);
    ASSERT_TRUE(ServeLines(server, {"MAKETRADE bob 1 2 3 4 5"}));
    Forms::get<frmchallenge>().accept_Click();
    ASSERT_TRUE(server.expectLine("INITIATETRADE bob"));
    // Before TRADESTART the light has no picture. The click takes anything but the not-ready
    // picture for ready and therefore switches to 0.
    emit Forms::get<frmtrading>().trigger_trade->Click();
    EXPECT_TRUE(server.expectLine("TRADEFINISHED 0")) << "a light with no picture is not the not-ready one";
}

TEST_F(Trading, ClosedByTheWindowSystemLeavesTheTradeAndFreesTheLobby)
{
    ScriptedServer server;
    connectTo(server);
    frmtrading &w = openAsRequester(server);
    // Closing the window through Qt has to send the same line as the exit button, or the server
    // would go on with the trade.
    w.close();
    ASSERT_TRUE(server.expectLine("TRADEEXIT"));
    ASSERT_TRUE(testutil::waitUntil([] { return !Forms::isLoaded<frmtrading>(); }));
    EXPECT_EQ(gintBusy, 0);
}

TEST_F(Trading, AnAcceptanceOfAWithdrawnRequestOpensNothing)
{
    ScriptedServer server;
    frmCon &con = connectTo(server);
    players({"alice"}, "alice");
    Forms::get<frmmenu>().mnumaketrade->trigger();
    ASSERT_TRUE(server.expectLine("MAKETRADE alice"));
    Forms::get<frmchallengewaiting>().cancel_Click();
    ASSERT_TRUE(server.expectLine("AUTODECLINE 12 alice"));
    EXPECT_EQ(gintBusy, 0);

    // The acceptance arrives after the cancel and is turned down with TRADEEXIT.
    server.sendLine("TRADEYES");
    ASSERT_TRUE(server.expectLine("TRADEEXIT"));
    // The server carries on as if the trade had begun; none of these lines may open a window or
    // lock the lobby.
    ASSERT_TRUE(ServeLines(server, {"TRADESTART", "TRADEADD Brine%20Wisp", "TRADEFINISHED 1"}));
    EXPECT_FALSE(Forms::isLoaded<frmtrading>());
    EXPECT_EQ(gintBusy, 0) << "the lobby stays free";
    EXPECT_FALSE(con.creator);

    // A request of the player's own again is no longer a withdrawn one.
    Forms::get<frmmenu>().mnumaketrade->trigger();
    ASSERT_TRUE(server.expectLine("MAKETRADE alice"));
    // The new request clears the mark of the withdrawn one. TRADEYES alone is enough to open the
    // window.
    ASSERT_TRUE(ServeLines(server, {"TRADEYES"}));
    EXPECT_TRUE(Forms::isLoaded<frmtrading>());
}

TEST_F(Trading, ARepeatedStartBeginsWithEmptyLists)
{
    ScriptedServer server;
    connectTo(server);
    frmtrading &w = openAsRequester(server);
    select(w.lstcards[0], "Ashmantle Boar");
    w.imgadd_Click();
    ASSERT_TRUE(server.expectLine("TRADESEND Ashmantle%20Boar"));
    // Both offers have content when the second TRADESTART arrives, so leftovers of either would
    // show.
    ASSERT_TRUE(ServeLines(server, {"TRADEADD Spindlehog", "TRADEGPADD 30", "TRADESTART"}));
    // The offered Ashmantle Boar is back among the own cards, since the list is filled anew from
    // the collection.
    EXPECT_EQ(Entries(w.lstcards[0]),
              QStringList({"Ashmantle Boar", "Brine Wisp", "Brine Wisp", "Brine Wisp"}));
    EXPECT_TRUE(Entries(w.lstcards[1]).isEmpty());
    EXPECT_TRUE(Entries(w.lstcards[2]).isEmpty());
    // The label is blank again and does not show 0.
    EXPECT_TRUE(w.lbltradegp[1]->text().isEmpty());
}

TEST_F(Trading, GoldPromptsAskUntilTheAnswerIsValidOrNA)
{
    ScriptedServer server;
    frmCon &con = connectTo(server);
    frmtrading &w = openAsRequester(server);
    // The rows build on each other: 12.7 sends 12 and leaves 88, 0.5 is more than 0 and passes but
    // is cut to 0, and 88 then takes the rest, so 100 are offered at the end. Changing one row
    // shifts the figures of those after it.
    const struct {
        const char *what;
        QStringList answers;
        QString sent;  // empty: nothing
        QString left;
        QString offered;
    } deposits[] = {
        {"NA leaves everything", {"NA"}, "", "100", ""},
        {"Cancel (an empty answer) leaves everything", {""}, "", "100", ""},
        {"0, negative and too much ask again", {"0", "-5", "101", "abc", "NA"}, "", "100", ""},
        {"the fraction is cut off", {"12.7"}, "TRADEGPADD 12", "88", "12"},
        {"half a GP passes and moves nothing", {"0.5"}, "TRADEGPADD 0", "88", "12"},
        {"all that is left", {"88"}, "TRADEGPADD 88", "0", "100"},
    };
    for (const auto &d : deposits) {
        SCOPED_TRACE(d.what);
        // A recorder for this row alone, so the number of boxes can be compared with the number of
        // answers.
        economytest::AmountAnswers answers(d.answers);
        w.Image1_Click();
        if (!d.sent.isEmpty()) {
            ASSERT_TRUE(server.expectLine(d.sent));
        }
        // After the expected line, if there is one, no second line may follow.
        EXPECT_TRUE(frmcontest::NothingSent(server, con));
        EXPECT_EQ(answers.records().size(), d.answers.size());
        EXPECT_EQ(answers.records().front().text, "How much gold do you wish to deposit?");
        EXPECT_EQ(w.txtgold->text(), d.left);
        EXPECT_EQ(w.lblgptrade->text(), d.offered);
    }
    boxes.clear();
    // The offer stands at 100 after the rows above, so 101 is refused. 30 passes, leaving 100 - 30
    // = 70 offered and 0 + 30 = 30 in hand.
    boxes.queue(Typed("101"));
    boxes.queue(Typed("30"));
    w.imggpremove_Click();
    ASSERT_TRUE(server.expectLine("TRADEGPREMOVE 30"));
    EXPECT_EQ(boxes.records().front().text, "How much gold do you wish to remove?");
    EXPECT_EQ(w.txtgold->text(), "30");
    EXPECT_EQ(w.lblgptrade->text(), "70");
}

TEST_F(Trading, ARefusedGoldAmountIsAskedAgainWithTheReason)
{
    ScriptedServer server;
    frmCon &con = connectTo(server);
    frmtrading &w = openAsRequester(server);
    // The figures are written straight into the labels, which spares a deposit; the prompts take
    // their limits from there.
    w.lblgptrade->setText(QStringLiteral("12"));
    w.txtgold->setText(QStringLiteral("88"));
    const struct {
        const char *what;
        // A pointer to the click method lets one loop cover both the deposit and the removal.
        void (frmtrading::*click)();
        const char *typed;
        QString reason;
    } rows[] = {
        {"more than left", &frmtrading::Image1_Click, "101", "You have only 88 GP to offer."},
        {"nothing", &frmtrading::Image1_Click, "0", "The amount must be more than 0."},
        {"more than offered", &frmtrading::imggpremove_Click, "13", "You have offered only 12 GP."},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        economytest::AmountAnswers answers({row.typed, ""});  // then Cancel
        (w.*row.click)();
        ASSERT_EQ(answers.records().size(), 2u);
        const platform::DialogRecord &again = answers.records()[1];
        EXPECT_TRUE(again.text.startsWith(row.reason + "\n")) << again.text.toStdString();
        EXPECT_TRUE(again.text.endsWith(answers.records()[0].text)) << "the same prompt below the reason";
        EXPECT_EQ(again.defaultText, row.typed) << "the refused answer, to be corrected";
        EXPECT_TRUE(frmcontest::NothingSent(server, con));
        // Both figures are as before, so each row starts from 88 and 12.
        EXPECT_EQ(w.txtgold->text(), "88");
        EXPECT_EQ(w.lblgptrade->text(), "12");
    }
}

TEST_F(Trading, TheGoldBoxBelongsToTheTradeWindowWhileAnotherWindowIsActive)
{
    ScriptedServer server;
    frmCon &con = connectTo(server);
    frmtrading &w = openAsRequester(server);
    w.show();
    QWidget other;
    other.show();
    // The null entry leaves no window of this program active, as happens while the player works in
    // another one.
    for (QWidget *active : {&other, static_cast<QWidget *>(nullptr)}) {
        SCOPED_TRACE(active ? "another window active" : "another program active");
        QApplication::setActiveWindow(active);
        const std::optional<testsupport::ShownBox> shown = testsupport::CatchBox([&] { w.Image1_Click(); });
        ASSERT_TRUE(shown.has_value());
        EXPECT_TRUE(shown->topLevel);
        // The owner has to be the trade window itself. An owner taken from the active window would
        // be the wrong one in the first round and missing in the second.
        EXPECT_EQ(shown->owner, w.windowHandle());
    }
    EXPECT_TRUE(frmcontest::NothingSent(server, con));
}

TEST_F(Trading, TheTradeEndingDuringTheGoldPromptLeavesNoWindow)
{
    ScriptedServer server;
    frmCon &con = connectTo(server);
    openAsRequester(server);
    // The partner leaves while the prompt is open; the player then types.
    platform::DialogResponder previous = platform::setDialogResponder([&](const platform::DialogRecord &) {
        // This runs inside Image1_Click, so the window goes away while its own method is still
        // waiting for the answer.
        server.sendLine(QStringLiteral("TRADEEXIT"));
        // The answer is held back until the window is really gone; otherwise the amount could
        // still reach a running trade.
        testutil::waitUntil([] { return !Forms::isLoaded<frmtrading>(); });
        return Typed(QStringLiteral("10"));
    });
    Forms::get<frmtrading>().Image1_Click();
    // The responder refers to variables of this test and must not stay installed after it ends.
    platform::setDialogResponder(previous);
    EXPECT_FALSE(Forms::isLoaded<frmtrading>()) << "no ghost window";
    EXPECT_EQ(gintBusy, 0);
    // 10 of 100 GP would be a valid amount, so the silence is due to the ended trade and not to a
    // refused answer.
    EXPECT_TRUE(frmcontest::NothingSent(server, con)) << "no GP offered to a trade that is over";
}

TEST_F(Trading, WindowIsReadable)
{
    ScriptedServer server;
    connectTo(server);
    // Written before the window opens, so that the text is judged on this dark background.
    folder.write("skins/trading.jpg", frmcontest::TinyJpeg(QSize(299, 350), QColor(20, 26, 48)));
    frmtrading &w = openAsRequester(server);
    // Gives the partner's list and gold label some text, as empty ones would leave nothing to
    // judge.
    ASSERT_TRUE(ServeLines(server, {"TRADEADD Spindlehog", "TRADEGPADD 30"}));
    readability::expectReadableText(&w, "frmtrading");
}

}  // namespace

namespace {

// An entry that counts how often its text is read.
class CountingEntry : public QListWidgetItem {
public:
    // All entries add to the one counter that the test owns and sets back before each removal.
    CountingEntry(const QString &text, int *reads) : QListWidgetItem(text), m_reads(reads) {}
    // QListWidgetItem fetches its text through this role, for comparing while sorting too, so each
    // look at an entry is counted. Other roles are passed on uncounted.
    QVariant data(int role) const override
    {
        if (role == Qt::DisplayRole)
            ++*m_reads;
        return QListWidgetItem::data(role);
    }

private:
    int *m_reads;
};

TEST(TradeListRemoval, TheFirstEqualEntryGoesAndOnlyTheEntriesAroundItsPlaceAreRead)
{
    QListWidget list;
    // With sorting on, each added entry goes to its sorted place, and the removal can rely on that
    // order.
    list.setSortingEnabled(true);
    int reads = 0;
    // The numbers are padded to four digits, so that Card 0000 to Card 3999 sort as text in the
    // order of their numbers.
    for (int i = 0; i < 4000; ++i)
        list.addItem(new CountingEntry(QStringLiteral("Card %1").arg(i, 4, 10, QLatin1Char('0')), &reads));
    // These entries differ only in case or repeat one another: Alpha is there twice, and Card 2000
    // gets a second copy.
    for (const char *name : {"alpha", "Alpha", "ALPHA", "Alpha", "zeta", "Zeta", "Card 2000"})
        list.addItem(new CountingEntry(QString::fromLatin1(name), &reads));
    // The rows run in order on one list. Alpha can be removed twice and not a third time, while
    // alpha and ALPHA are still there afterwards.
    struct {
        const char *text;
        bool removed;
    } rows[] = {
        {"Alpha", true}, {"Alpha", true}, {"Alpha", false},  {"alpha", true},     {"ALPHA", true},
        {"Zeta", true},  {"zeta", true},  {"Card 3999", true}, {"Card 0000", true}, {"Card 0000", false},
        {"Card 2000", true}, {"Card 2000", true}, {"Card 2000", false}, {"Nowhere", false}, {"", false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        const QString text = QString::fromLatin1(row.text);
        // This count goes through the whole list and so reads entries itself.
        const auto equal = [&] { return list.findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive).size(); };
        const qsizetype before = equal();
        const int total = list.count();
        // Set back after the count above, whose reads would otherwise be charged to the removal.
        reads = 0;
        EXPECT_EQ(frmtrading::RemoveFirst(&list, text), row.removed);
        // Halving about 4000 entries takes some twelve steps, well under 100, while a search from
        // the top would read about 2000 to reach Card 2000.
        EXPECT_LT(reads, 100) << "entries read to find it among " << total;
        EXPECT_EQ(list.count(), total - (row.removed ? 1 : 0));
        // The total alone would also fit if alpha had gone instead of Alpha, so the equal entries
        // are counted separately.
        EXPECT_EQ(equal(), before - (row.removed ? 1 : 0)) << "the equal entry, not one that differs in case";
    }
}

}  // namespace
