// Chat rooms over a scripted server: the rooms button, the room list and
// joining, entering a room, and the table map's seat requests.
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmmain.h"
#include "core/globals.h"
#include "core/sound.h"
#include "lobby/frmchildchat.h"
#include "lobby/frmgamerooms.h"
#include "lobby/frmroomlist.h"
#include "platform/colors.h"
#include "platform/program.h"
#include "tests/core/frmcon_fixture.h"
#include "tests/support/scriptedserver.h"
#include "tests/support/tooltipprobe.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <string>

using testutil::waitUntil;

// Lines as one text, " | " between them (failures then show them readably).
std::string joined(const QStringList &lines)
{
    return lines.join(QStringLiteral(" | ")).toStdString();
}

namespace {

using platform::clrLightOrange;

class Rooms : public frmcontest::FrmConTest {
protected:
    void SetUp() override
    {
        FrmConTest::SetUp();
        folder.write("skins/join-room.jpg", frmcontest::TinyJpeg());
        for (const char *gif : {"kvgamemap.gif", "chairright.gif", "chairleft.gif", "tablebasic.gif"})
            folder.write(QStringLiteral("skins/gameicons/") + gif, frmcontest::TinyGif());
        folder.write("wavs/" + SoundFileName(2), "RIFF");
        gstrNick = QStringLiteral("alice");
        gstrMotd = QStringLiteral("Be kind  <b>today</b>");
        folder.write("config/alice.kvc", "[Options]\r\nSounds=1\r\n[Chat]\r\nFont=Tahoma\r\nFontSize=9.75\r\n");
        con = &connectTo(server);
        gintSessionState = 1;
        lobby = &Forms::get<frmchildchat>();
        lobby->show();
        lobby->playerlist->AddItem(QStringLiteral("bob"));
        lobby->playerlist->AddItem(QStringLiteral("@carol"));
    }

    void TearDown() override
    {
        Forms::unload<frmgamerooms>();
        Forms::unload<frmroomlist>();
        FrmConTest::TearDown();
    }

    // Sends lines and waits until the client has handled them (it answers
    // the PING sent after them).
    void receive(const QStringList &lines)
    {
        ASSERT_TRUE(frmcontest::ServeLines(server, lines));
    }

    // What the client sent while action ran: everything before the answer to
    // a PING sent after it.
    template <class F>
    std::string sentDuring(F &&action)
    {
        action();
        server.sendLine(QStringLiteral("PING"));
        QStringList lines;
        for (QString line = server.nextLine(); !line.isNull() && line != u"PING"; line = server.nextLine())
            lines << line;
        return joined(lines);
    }

    std::string roomLines() const
    {
        QStringList lines;
        if (const frmroomlist *list = Forms::loaded<frmroomlist>())
            for (int i = 0; i < list->lstrooms->count(); ++i)
                lines << list->lstrooms->item(i)->text();
        return joined(lines);
    }

    // The format of the character at a counted position of the lobby chat.
    QTextCharFormat formatAt(int pos) const
    {
        QTextCursor c(lobby->chatin->document());
        c.setPosition(lobby->chatin->toDocPos(pos) + 1);
        return c.charFormat();
    }

    testsupport::ScriptedServer server;
    frmCon *con = nullptr;
    frmchildchat *lobby = nullptr;
};

// --- The rooms button and the room list ----------------------------------------

TEST_F(Rooms, RoomsButtonListsJoinsAndWaitsForTheRoom)
{
    // A list left over from an earlier visit is emptied.
    Forms::get<frmroomlist>().lstrooms->addItem(QStringLiteral("Old Room (9)"));

    emit lobby->trigger_rooms->Click();
    ASSERT_TRUE(server.expectLine(QStringLiteral("ROOMLIST")));
    EXPECT_TRUE(played(2));
    EXPECT_FALSE(lobby->trigger_rooms->isEnabled());
    frmroomlist *list = Forms::loaded<frmroomlist>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->windowTitle(), "Room List");
    EXPECT_EQ(list->size(), QSize(6075 / 15, 3345 / 15));
    EXPECT_EQ(roomLines(), "");

    receive({"ROOMLIST Main%20Lobby 12", "ROOMLIST Cards%20(Casual) 3", "ROOMLIST Quiet 0"});
    EXPECT_EQ(roomLines(), "Main Lobby (12) | Cards (Casual) (3) | Quiet (0)");

    // Nothing selected: nothing is sent and the list stays.
    EXPECT_TRUE(sentDuring([&] { list->trigger_join_Click(); }).empty());
    ASSERT_EQ(Forms::loaded<frmroomlist>(), list);

    // Join through the label as the player clicks it.
    list->lstrooms->setCurrentRow(0);
    emit list->trigger_join->Click();
    ASSERT_TRUE(server.expectLine(QStringLiteral("JOINROOM Main%20Lobby")));
    ASSERT_TRUE(waitUntil([] { return !Forms::isLoaded<frmroomlist>(); }));
    // Off until the server puts the player in the room.
    receive({});
    EXPECT_FALSE(lobby->trigger_rooms->isEnabled());
    receive({"CHATROOM Main%20Lobby 12 40 Practice"});
    EXPECT_TRUE(lobby->trigger_rooms->isEnabled());
}

TEST_F(Rooms, JoinSendsTheWholeNameOfTheSelectedRoom)
{
    struct Row {
        const char *line;
        const char *sent;
    };
    const Row rows[] = {
        {"Main Lobby (12)", "JOINROOM Main%20Lobby"},
        {"Cards (Casual) (3)", "JOINROOM Cards%20(Casual)"},  // its own brackets kept
        {"Quiet (0)", "JOINROOM Quiet"},
        {"Den(2) (7)", "JOINROOM Den(2)"},
        {"No Count ()", "JOINROOM No%20Count"},  // a ROOMLIST line without a count
        {"Bare Line", "JOINROOM Bare%20Line"},   // no " (" at all: the line is the name
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.line);
        frmroomlist &list = Forms::get<frmroomlist>();
        list.lstrooms->addItem(QStringLiteral("Elsewhere (1)"));
        list.lstrooms->addItem(QString::fromUtf8(r.line));
        list.lstrooms->setCurrentRow(1);
        EXPECT_EQ(sentDuring([&] { list.trigger_join_Click(); }), r.sent);
        EXPECT_FALSE(Forms::isLoaded<frmroomlist>());
    }
}

TEST_F(Rooms, CancelGivesTheRoomsButtonBackAtOnce)
{
    lobby->trigger_rooms_Click();
    ASSERT_TRUE(server.expectLine(QStringLiteral("ROOMLIST")));
    ASSERT_FALSE(lobby->trigger_rooms->isEnabled());
    EXPECT_EQ(sentDuring([] { Forms::loaded<frmroomlist>()->trigger_cancel_Click(); }), "");
    EXPECT_TRUE(lobby->trigger_rooms->isEnabled());
    EXPECT_FALSE(Forms::isLoaded<frmroomlist>());

    // A close from the window system counts as Cancel.
    lobby->trigger_rooms_Click();
    ASSERT_TRUE(server.expectLine(QStringLiteral("ROOMLIST")));
    Forms::loaded<frmroomlist>()->close();
    ASSERT_TRUE(waitUntil([] { return !Forms::isLoaded<frmroomlist>(); }));
    EXPECT_TRUE(lobby->trigger_rooms->isEnabled());

    // A late answer waits in a hidden list; the next visit starts empty.
    receive({"ROOMLIST Late 1"});
    ASSERT_TRUE(Forms::isLoaded<frmroomlist>());
    EXPECT_FALSE(Forms::loaded<frmroomlist>()->isVisible());
    EXPECT_EQ(roomLines(), "Late (1)");
    lobby->trigger_rooms_Click();
    ASSERT_TRUE(server.expectLine(QStringLiteral("ROOMLIST")));
    EXPECT_EQ(roomLines(), "");
    EXPECT_TRUE(Forms::loaded<frmroomlist>()->isVisible());
}

// --- Entering a room -------------------------------------------------------------

TEST_F(Rooms, FirstEntryKeepsThePlayersAndShowsTheMessageOfTheDay)
{
    lobby->addmsg(QStringLiteral("an older line"), 0xFFFFFF);
    lobby->trigger_rooms->setEnabled(false);
    receive({"CHATROOM Main%20Lobby 12 40 Practice"});

    EXPECT_EQ(gintRoomEntries, 1);
    EXPECT_EQ(lobby->playerlist->ListCount(), 2);
    const QString first = QStringLiteral(
        "You are currently logged into Practice.\r\n"
        "You are in chat room: Main Lobby\r\n"
        "There are 12 players in this room and 40 playing throughout the entire server.\r\n"
        "\r\n"
        "Message of the day: Be kind  <b>today</b>\r\n");
    EXPECT_EQ(lobby->chatin->Text().toStdString(), first.toStdString());
    EXPECT_EQ(lobby->lblactive->text(), "12");
    EXPECT_TRUE(lobby->trigger_rooms->isEnabled());
    // Every piece in the room colour and the user's chat size; the display
    // shows its end.
    for (int pos : {0, 45, 100, static_cast<int>(first.indexOf("Message"))}) {
        SCOPED_TRACE(pos);
        const QTextCharFormat f = formatAt(pos);
        EXPECT_EQ(f.foreground().color(), platform::FromBGR(clrLightOrange));
        EXPECT_DOUBLE_EQ(f.fontPointSize(), 9.75);
    }
    EXPECT_EQ(lobby->chatin->SelStart(), lobby->chatin->Length());

    // Every later entry: a fresh player list, no message of the day.
    receive({"CHATROOM Cards%20(Casual) 3 41 Practice"});
    EXPECT_EQ(gintRoomEntries, 2);
    EXPECT_EQ(lobby->playerlist->ListCount(), 0);
    EXPECT_EQ(lobby->chatin->Text().toStdString(),
              "You are currently logged into Practice.\r\n"
              "You are in chat room: Cards (Casual)\r\n"
              "There are 3 players in this room and 41 playing throughout the entire server.\r\n");
    EXPECT_EQ(lobby->lblactive->text(), "3");
}

TEST_F(Rooms, EnteringARoomLoadsTheLobbyWhenItIsClosed)
{
    Forms::unload<frmchildchat>();
    lobby = nullptr;
    receive({"CHATROOM Main%20Lobby 2 2 Practice"});
    frmchildchat *reloaded = Forms::loaded<frmchildchat>();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_TRUE(reloaded->chatin->Text().startsWith("You are currently logged into Practice.\r\n"));
    EXPECT_EQ(reloaded->lblactive->text(), "2");
}

TEST_F(Rooms, LinesWithMissingFieldsAreTakenAsEmpty)
{
    receive({"ROOMLIST", "ROOMLIST Solo", "CHATROOM", "CHATROOM Lone%20Room"});
    EXPECT_EQ(roomLines(), " () | Solo ()");
    EXPECT_EQ(gintRoomEntries, 2);
    EXPECT_EQ(lobby->chatin->Text().toStdString(),
              "You are currently logged into .\r\n"
              "You are in chat room: Lone Room\r\n"
              "There are  players in this room and  playing throughout the entire server.\r\n");
    EXPECT_EQ(lobby->lblactive->text(), "");

    // The listed room without a count is still joined by its name.
    frmroomlist &list = Forms::get<frmroomlist>();
    list.lstrooms->setCurrentRow(1);
    EXPECT_EQ(sentDuring([&] { list.trigger_join_Click(); }), "JOINROOM Solo");
    EXPECT_FALSE(platform::programEnded());
    EXPECT_TRUE(boxes.records().empty());
}

// --- The table map ----------------------------------------------------------------

TEST_F(Rooms, TablesOpensTheMapWithEveryChairFree)
{
    frmroomlist &list = Forms::get<frmroomlist>();
    list.show();
    emit list.trigger_tables->Click();
    ASSERT_TRUE(waitUntil([] { return Forms::isLoaded<frmgamerooms>(); }));
    frmgamerooms &map = *Forms::loaded<frmgamerooms>();
    EXPECT_TRUE(map.isVisible());
    EXPECT_EQ(map.windowTitle(), "Game Rooms");
    EXPECT_EQ(map.size(), QSize(9270 / 15, 8355 / 15));
    for (int i = 0; i < frmgamerooms::kTables; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(map.imgtable[i]->pixmap().isNull());
        EXPECT_FALSE(map.imgwest[i]->pixmap().isNull());
        EXPECT_FALSE(map.imgeast[i]->pixmap().isNull());
        EXPECT_TRUE(map.imgwest[i]->toolTip().isEmpty());
        EXPECT_TRUE(map.imgeast[i]->toolTip().isEmpty());
        // Four rows of four, row by row from the top left, west left of east.
        EXPECT_LT(map.imgwest[i]->x(), map.imgtable[i]->x());
        EXPECT_LT(map.imgtable[i]->x(), map.imgeast[i]->x());
        if (i % 4 != 0) {
            EXPECT_GT(map.imgtable[i]->x(), map.imgtable[i - 1]->x());
        }
        if (i >= 4) {
            EXPECT_GT(map.imgtable[i]->y(), map.imgtable[i - 4]->y());
        }
        EXPECT_TRUE(map.rect().contains(map.imgeast[i]->geometry()));
    }
    EXPECT_TRUE(map.cmdtarget->isHidden());
    EXPECT_FALSE(map.cmdtarget->isEnabled());
    EXPECT_EQ(map.cmdtarget->text(), "C");

    // Fresh icons free every seat again.
    frmgamerooms::SetChairNick(map.imgeast[3], QStringLiteral("bob"));
    map.loadgameicons();
    EXPECT_TRUE(frmgamerooms::ChairNick(map.imgeast[3]).isEmpty());
    EXPECT_TRUE(map.imgeast[3]->toolTip().isEmpty());
}

TEST_F(Rooms, ChairsAskForTheSeatWhenFreeOrOwn)
{
    frmgamerooms &map = Forms::get<frmgamerooms>();
    map.loadgameicons();
    struct Row {
        bool east;
        int table;
        const char *seated;
        const char *sent;  // "" when nothing is sent
    };
    const Row rows[] = {
        {false, 0, "", "SITDOWN W 1"},
        {true, 0, "", "SITDOWN E 1"},
        {true, 15, "", "SITDOWN E 16"},
        {false, 4, "alice", "SITDOWN W 5"},
        {true, 9, "alice", "SITDOWN E 10"},
        {false, 7, "bob", ""},
        {true, 2, "bob", ""},
        {false, 3, "Alice", ""},  // another player's nickname, however alike
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(r.east ? "E " : "W ") + std::to_string(r.table) + " " + r.seated);
        ClickLabel *chair = r.east ? map.imgeast[r.table] : map.imgwest[r.table];
        frmgamerooms::SetChairNick(chair, QString::fromUtf8(r.seated));
        EXPECT_EQ(sentDuring([&] { emit chair->Click(); }), r.sent);
    }
    EXPECT_EQ(sentDuring([&] {
                  map.imgwest_Click(-1);
                  map.imgeast_Click(16);
              }),
              "");

    // The tooltip shows a nickname exactly as written.
    frmgamerooms::SetChairNick(map.imgwest[1], QStringLiteral("<b>bob</b> & \"al\""));
    EXPECT_EQ(testutil::ShownToolTip(map.imgwest[1]), "<b>bob</b> & \"al\"");
    EXPECT_EQ(frmgamerooms::ChairNick(map.imgwest[1]), "<b>bob</b> & \"al\"");

    EXPECT_EQ(sentDuring([&] { map.cmdtarget_Click(); }), "PLAYERGAMEROOM X");
}

TEST_F(Rooms, ClosingTheMapLeavesTheSeat)
{
    // The user's close.
    Forms::get<frmgamerooms>().show();
    Forms::loaded<frmgamerooms>()->close();
    ASSERT_TRUE(server.expectLine(QStringLiteral("SITDOWN")));
    EXPECT_FALSE(Forms::isLoaded<frmgamerooms>());

    // Unloading by the program.
    Forms::get<frmgamerooms>();
    EXPECT_EQ(sentDuring([] { Forms::unload<frmgamerooms>(); }), "SITDOWN");

    // A map destroyed with the program sends nothing.
    EXPECT_EQ(sentDuring([] { delete new frmgamerooms(); }), "");
}

// --- Inside the main window ---------------------------------------------------------

TEST_F(Rooms, InsideTheMainWindowBothAreInnerWindowsOfTheirOwn)
{
    frmmain &main = Forms::get<frmmain>();
    main.show();
    auto frameOf = [](QWidget *w) { return qobject_cast<QMdiSubWindow *>(w->parentWidget()); };

    lobby->trigger_rooms_Click();
    ASSERT_TRUE(server.expectLine(QStringLiteral("ROOMLIST")));
    frmroomlist *list = Forms::loaded<frmroomlist>();
    ASSERT_NE(list, nullptr);
    QMdiSubWindow *listFrame = frameOf(list);
    ASSERT_NE(listFrame, nullptr);
    EXPECT_TRUE(main.mdiArea->subWindowList().contains(listFrame));
    EXPECT_TRUE(listFrame->isVisible());
    // A title and no control box.
    EXPECT_TRUE(listFrame->windowFlags() & Qt::WindowTitleHint);
    EXPECT_FALSE(listFrame->windowFlags() & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                            Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    emit list->trigger_tables->Click();
    ASSERT_TRUE(waitUntil([] { return Forms::isLoaded<frmgamerooms>(); }));
    QMdiSubWindow *mapFrame = frameOf(Forms::loaded<frmgamerooms>());
    ASSERT_NE(mapFrame, nullptr);
    EXPECT_TRUE(mapFrame->isVisible());
    EXPECT_TRUE(mapFrame->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(mapFrame->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    // The map's close box: the seat is left and the frame goes with the map
    // (once the event loop deletes it).
    QPointer<QMdiSubWindow> mapFrameAlive(mapFrame);
    mapFrame->close();
    ASSERT_TRUE(server.expectLine(QStringLiteral("SITDOWN")));
    EXPECT_FALSE(Forms::isLoaded<frmgamerooms>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(mapFrameAlive.isNull());
    // The list's frame goes with the list.
    QPointer<QMdiSubWindow> listFrameAlive(listFrame);
    list->trigger_cancel_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(listFrameAlive.isNull());
    EXPECT_TRUE(lobby->trigger_rooms->isEnabled());

    Forms::unload<frmchildchat>();
    lobby = nullptr;
    Forms::unload<frmmain>();
    platform::resetProgramEnded();
}

}  // namespace
