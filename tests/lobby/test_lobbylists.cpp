// The lobby's player list and pending list: private-message windows opened by
// a double click, and the player menu on the right button.
#include "tests/core/frmcon_fixture.h"

#include "core/frmmenu.h"
#include "lobby/frmmsgwind.h"
#include "lobby/lobbywords.h"
#include "lobby/privatemessages.h"
#include "platform/richtextbox.h"

#include <QDir>
#include <QMouseEvent>
#include <vector>

using testsupport::ScriptedServer;

namespace {

// Sends one event without the press that would normally come before it. A release carries no held
// buttons, as in a real one.
void mouse(QWidget *w, QEvent::Type type, Qt::MouseButton button)
{
    const QPointF at(5, 5);
    QMouseEvent e(type, at, w->mapToGlobal(at), button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Lists the windows in the order the pool visits them; the double-click test relies on the newest
// being last. The pointers are no use after UnloadPmWindows().
std::vector<frmMsgWind *> loadedWindows()
{
    std::vector<frmMsgWind *> windows;
    PmWindowPool().forEachLoaded([&](int, frmMsgWind *w) { windows.push_back(w); });
    return windows;
}

class LobbyLists : public frmcontest::FrmConTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, because the lines between use its
        // folder and forms.
        FrmConTest::SetUp();
        folder.write("skins/pm-box.jpg", frmcontest::TinyJpeg());
        // Pending messages are stored in this folder as numbered .tmf files.
        QDir().mkpath(folder.path() + "/msgs");
        gstrNick = QStringLiteral("alice");
        PreparePmWindowPool();
        ResetAwayReplies();
        lobby = &Forms::get<frmchildchat>();
        gintSessionState = 1;
        // Records the menu instead of showing it. The lambda holds this fixture's address, so
        // TearDown restores the previous popper first.
        previousPopper = setMenuPopper([this](QMenu *m, const QPoint &) { popups.push_back(m); });
    }

    void TearDown() override
    {
        setMenuPopper(previousPopper);
        UnloadPmWindows();
        Forms::unload<frmmenu>();
        FrmConTest::TearDown();
    }

    void select(QListWidget *list, int row)
    {
        // A negative row has to leave neither a current nor a selected item, so the selection is
        // cleared as well.
        list->setCurrentRow(row);
        if (row < 0)
            list->clearSelection();
    }

    QStringList pendingLines() const
    {
        QStringList lines;
        for (int i = 0; i < lobby->lstpending->count(); ++i)
            lines << lobby->lstpending->item(i)->text();
        return lines;
    }

    frmchildchat *lobby = nullptr;
    std::vector<QMenu *> popups;
    MenuPopper previousPopper;
};

}  // namespace

TEST_F(LobbyLists, DoubleClickOnAPlayerOpensANewWindowEachTime)
{
    lobby->playerlist->AddItem(QStringLiteral("@bob"));
    lobby->playerlist->AddItem(QStringLiteral("carol"));

    // Nothing selected: nothing opens.
    lobby->playerlist->setListIndex(-1);
    // Calls the handler directly, since there is no row to double-click.
    lobby->playerlist_DblClick();
    EXPECT_TRUE(loadedWindows().empty());

    // The same player is clicked twice: the second click must take slot 2 and not bring back the
    // window in slot 1.
    for (int click = 1; click <= 2; ++click) {
        lobby->playerlist->setListIndex(0);
        mouse(lobby->playerlist->viewport(), QEvent::MouseButtonDblClick, Qt::LeftButton);
        const auto windows = loadedWindows();
        ASSERT_EQ(windows.size(), size_t(click));
        frmMsgWind *w = windows.back();
        EXPECT_EQ(w->Slot(), click);
        EXPECT_EQ(w->Tag, "bob");  // without its rank mark
        EXPECT_EQ(w->windowTitle(), "bob - Private Message");
        EXPECT_TRUE(w->isVisible());
    }
}

TEST_F(LobbyLists, RightButtonOnThePlayerListPopsThePlayerMenu)
{
    lobby->playerlist->AddItem(QStringLiteral("bob"));
    lobby->playerlist->setListIndex(0);
    // A left release is sent first to show that the button matters, not merely the release.
    mouse(lobby->playerlist->viewport(), QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_TRUE(popups.empty());
    mouse(lobby->playerlist->viewport(), QEvent::MouseButtonRelease, Qt::RightButton);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0], Forms::get<frmmenu>().command);
    EXPECT_TRUE(loadedWindows().empty());
}

TEST_F(LobbyLists, PendingMessagesOfOneSenderOpenTogetherAndAreRemoved)
{
    ScriptedServer server;
    frmCon &con = connectTo(server);
    // The senders are chosen to look alike: carolyn begins with carol and Carol differs only in
    // case, so neither may be taken for carol.
    for (const char *line : {"INPM carol 1 first", "INPM carolyn 2 not%20hers", "INPM carol 1 two%20words%50third",
                             "INPM Carol 1 other%20case"})
        lobby::inpm(con, QString::fromLatin1(line));
    // The number in front is a running one and also names the file, so "3 carol" belongs to
    // msgs/3.tmf.
    ASSERT_EQ(pendingLines(), QStringList({"1 carol", "2 carolyn", "3 carol", "4 Carol"}));

    // A message file may span several lines: they are joined.
    folder.write("msgs/1.tmf", "fi\r\nrst \r\n");
    // Row 2 is "3 carol", yet message 1 must be shown too, and first: all of the sender's messages
    // open in list order.
    select(lobby->lstpending, 2);
    mouse(lobby->lstpending->viewport(), QEvent::MouseButtonDblClick, Qt::LeftButton);

    const auto windows = loadedWindows();
    ASSERT_EQ(windows.size(), 1u);
    frmMsgWind *w = windows[0];
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Tag, "carol");
    EXPECT_EQ(w->windowTitle(), "carol - Private Message");
    // The pieces "fi" and "rst " come out as "first", without the break or the trailing blank. In
    // the second message %20 turns into a blank and %50 into a line break.
    EXPECT_EQ(w->chatin->Text(), "<carol> first\r\n<carol> two words\r\nthird\r\n");
    EXPECT_EQ(pendingLines(), QStringList({"2 carolyn", "4 Carol"}));
    EXPECT_FALSE(folder.exists("msgs/1.tmf"));
    EXPECT_FALSE(folder.exists("msgs/3.tmf"));
    EXPECT_TRUE(folder.exists("msgs/2.tmf"));
    EXPECT_TRUE(folder.exists("msgs/4.tmf"));

    // The window is open now: the next message goes straight into it.
    lobby::inpm(con, QStringLiteral("INPM carol 1 more"));
    // No new pending line is added for this message, so the list still holds the two other
    // senders.
    EXPECT_TRUE(w->chatin->Text().endsWith("<carol> more\r\n"));
    EXPECT_EQ(pendingLines().size(), 2);
}

TEST_F(LobbyLists, AStreamOfMessagesIntoAnOpenWindowKeepsItsDisplayBounded)
{
    ScriptedServer server;
    frmCon &con = connectTo(server);
    lobby->playerlist->AddItem(QStringLiteral("bob"));
    lobby->playerlist->setListIndex(0);
    lobby->playerlist_DblClick();
    const auto windows = loadedWindows();
    ASSERT_EQ(windows.size(), 1u);
    frmMsgWind *w = windows[0];

    // Mixed lengths: many short lines first, then long ones, so that removing
    // one old line per new one would not be enough: each long line past the
    // bound must push out dozens of short ones, and after the last one no short
    // line is left.
    for (int i = 0; i < 1500; ++i)
        lobby::inpm(con, QStringLiteral("INPM bob 1 s%1").arg(i));
    // A short line takes 10 to 13 characters with name and line break, a long one about 2010, so
    // one long line weighs as much as 150 short ones or more.
    const QString longText(2000, QLatin1Char('y'));
    for (int i = 0; i < 200; ++i)
        lobby::inpm(con, QStringLiteral("INPM bob 1 %1%2").arg(longText).arg(i));

    // The allowance covers one whole line above the bound: 6 for the name, 2000 letters, up to 3
    // digits and 2 for the break make 2011.
    EXPECT_LE(w->chatin->Length(), frmMsgWind::kKeepCharacters + 2100);
    EXPECT_TRUE(w->chatin->Text().endsWith(QStringLiteral("<bob> ") + longText + QStringLiteral("199\r\n")));
    // The display must begin at the start of a long line, so old text is removed in whole lines
    // and no short one remains.
    EXPECT_TRUE(w->chatin->Text().startsWith(QStringLiteral("<bob> y")));
    EXPECT_TRUE(loadedWindows().size() == 1 && w->isVisible());
}

TEST_F(LobbyLists, MissingPendingFileStopsThereAndKeepsTheRest)
{
    // Listed by hand, so that msgs/2.tmf can be left out while its entry is there.
    lobby->lstpending->addItem(QStringLiteral("1 dave"));
    lobby->lstpending->addItem(QStringLiteral("2 dave"));
    lobby->lstpending->addItem(QStringLiteral("3 dave"));
    folder.write("msgs/1.tmf", "hello\r\n");
    folder.write("msgs/3.tmf", "later\r\n");

    select(lobby->lstpending, 0);
    lobby->lstpending_DblClick();
    ASSERT_EQ(loadedWindows().size(), 1u);
    EXPECT_EQ(loadedWindows()[0]->chatin->Text(), "<dave> hello\r\n");
    // Message 1 was shown and removed; the walk ended at 2, so 3 was never reached although its
    // file exists.
    EXPECT_EQ(pendingLines(), QStringList({"2 dave", "3 dave"}));
    EXPECT_TRUE(folder.exists("msgs/3.tmf"));

    // The first file missing: no window is left behind, nothing changes.
    UnloadPmWindows();
    // Selects "3 dave", whose file exists. Nothing opens all the same, because the walk starts at
    // the sender's first entry, "2 dave", and stops there.
    select(lobby->lstpending, 1);
    lobby->lstpending_DblClick();
    EXPECT_TRUE(loadedWindows().empty());
    EXPECT_EQ(pendingLines(), QStringList({"2 dave", "3 dave"}));

    // Nothing selected: nothing happens.
    select(lobby->lstpending, -1);
    lobby->lstpending_DblClick();
    EXPECT_TRUE(loadedWindows().empty());
}
