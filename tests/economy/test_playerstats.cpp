// The statistics window: asked for from the lobby's button, the player menu,
// the challenge box and the challenge composer, filled by the server's STATS
// answer, and closed by OK back to whatever opened it.
#include "core/globals.h"
#include "core/ini.h"
#include "economy/frmplayerstats.h"
#include "lobby/frmchildchat.h"
#include "platform/colors.h"
#include "platform/program.h"
#include "tests/economy/economy_fixture.h"
#include "tests/support/readability.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <functional>

using testsupport::ScriptedServer;

namespace {

// Fields 1 to 29 after the word, as a STATS answer carries them.
QString StatsLine(const QStringList &fields)
{
    return QStringLiteral("STATS ") + fields.join(u' ');
}

// Zed's figures: copies "1" to "10" per level, counters, GP 1500, SP 7,
// experience 825 of 1650, the black and the red stone.
QStringList ZedFields()
{
    return {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "Zed", "11", "12", "13", "14",
            "1", "rated", "x", "1500", "7", "825", "4", "1650", "1", "0", "0", "0", "1", "0"};
}

class PlayerStats : public economytest::EconomyTest {
protected:
    QStringList figures(const frmplayerstats &w)
    {
        QStringList out;
        for (int i = 1; i <= 10; ++i)
            out << w.stats[i]->text();
        return out;
    }
    void recordAgainst(const QString &opponent, int wins, int losses, int draws)
    {
        folder.write(QStringLiteral("stats/me/%1.kvs").arg(opponent),
                     QStringLiteral("[Stats]\r\nWins=%1\r\nLost=%2\r\nDraw=%3\r\n").arg(wins).arg(losses).arg(draws)
                         .toLatin1());
    }
};

TEST_F(PlayerStats, OwnStatisticsFromTheLobbyShowEveryFieldOfTheAnswer)
{
    ScriptedServer server;
    frmCon &con = connectTo(server);
    players({"@Zed", "Amy"}, "@Zed");
    recordAgainst("Zed", 3, 1, 2);

    emit lobby().trigger_mystats->Click();
    ASSERT_TRUE(server.expectLine("STATS me"));
    EXPECT_EQ(gintBusy, -1);
    ASSERT_TRUE(frmcontest::ServeLines(server, {StatsLine(ZedFields())}));

    frmplayerstats &w = *Forms::loaded<frmplayerstats>();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "Stats for: Zed");
    EXPECT_EQ(figures(w), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(w.totalcards->text(), "55");
    EXPECT_EQ(w.stats[12]->text(), "11");
    EXPECT_EQ(w.stats[15]->text(), "14");
    EXPECT_EQ(w.stats[16]->text(), "1");
    EXPECT_EQ(w.stats[17]->text(), "rated") << "field 16 is \"1\"";
    EXPECT_EQ(w.lbltotalgp->text(), "1500");
    EXPECT_EQ(w.lbltotalsp->text(), "7");
    EXPECT_EQ(w.exp->text(), "825");
    EXPECT_EQ(w.stats[20]->text(), "4");
    EXPECT_EQ(w.stats[21]->text(), "1650");
    EXPECT_EQ(w.lblrecord->text(), "3/1/2") << "against the lobby's selected player, rank mark aside";
    EXPECT_TRUE(w.imgbar->isVisible());
    EXPECT_EQ(w.imgbar->width(), platform::Twips(825));

    const struct {
        QLabel *stone;
        const char *tip;
    } stones[] = {{w.imgblack, "Gambling Stone"}, {w.imgblue, ""},     {w.imggreen, ""},
                  {w.imgpurple, ""},              {w.imgred, "Haggle Stone"}, {w.imgyellow, ""}};
    for (const auto &s : stones) {
        SCOPED_TRACE(s.stone->objectName().toStdString());
        EXPECT_EQ(s.stone->toolTip(), QLatin1String(s.tip));
        EXPECT_EQ(s.stone->pixmap().isNull(), QLatin1String(s.tip).isEmpty());
    }
    EXPECT_FALSE(platform::programEnded());
    (void)con;
}

TEST_F(PlayerStats, AnotherPlayerFromThePlayerMenuAndASecondAnswerRefillsTheWindow)
{
    ScriptedServer server;
    connectTo(server);
    players({"+Amy", "Zed"}, "+Amy");
    Forms::get<frmmenu>().mnuplayer->trigger();
    ASSERT_TRUE(server.expectLine("STATS Amy"));

    QStringList first = ZedFields();
    first[10] = "Amy";
    first[15] = "0";  // field 16 off: field 17 is not valid
    first[0] = "007";
    first[1] = "";
    ASSERT_TRUE(frmcontest::ServeLines(server, {StatsLine(first)}));
    frmplayerstats &w = *Forms::loaded<frmplayerstats>();
    EXPECT_EQ(w.windowTitle(), "Stats for: Amy");
    EXPECT_EQ(w.stats[1]->text(), "7");
    EXPECT_EQ(w.stats[2]->text(), "0");
    EXPECT_EQ(w.stats[17]->text(), "N/A");
    EXPECT_EQ(w.totalcards->text(), QString::number(7 + 0 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10));

    // The second answer owns no red stone: its tooltip goes, its picture stays.
    QStringList second = ZedFields();
    second[27] = "0";
    second[20] = "3300";  // experience past the next level: a bar wider than full
    ASSERT_TRUE(frmcontest::ServeLines(server, {StatsLine(second)}));
    EXPECT_EQ(w.windowTitle(), "Stats for: Zed");
    EXPECT_TRUE(w.imgred->toolTip().isEmpty());
    EXPECT_FALSE(w.imgred->pixmap().isNull());
    EXPECT_GT(w.imgbar->width(), platform::Twips(frmplayerstats::kBarFullTwips));
    EXPECT_LE(w.imgbar->geometry().right(), w.width()) << "never past the window's edge";
}

// Figures no 16-bit count or plain division could take: the session goes on
// and the window shows what it can.
TEST_F(PlayerStats, OddFiguresNeverEndTheSession)
{
    ScriptedServer server;
    frmCon &con = connectTo(server);
    const struct {
        const char *what;
        int field;  // 1-based
        QString value;
        QString total;
        int barTwips;
    } rows[] = {
        {"no experience needed for the next level", 23, "0", "55", 0},
        {"an empty next level", 23, "", "55", 0},
        {"a next level that is no number", 23, "soon", "55", 0},
        {"a total above 32767", 1, "40000", QString::number(40000 + 54), 825},
        {"a count near the largest 64-bit number", 1, "9223372036854775807", "9223372036854775807", 825},
        {"a huge experience", 21, "1e300", "55", 6090 - frmplayerstats::kBarLeftTwips},
        {"a negative experience", 21, "-500", "55", 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        QStringList fields = ZedFields();
        fields[row.field - 1] = row.value;
        ASSERT_TRUE(frmcontest::ServeLines(server, {StatsLine(fields)}));
        const frmplayerstats *w = Forms::loaded<frmplayerstats>();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->totalcards->text(), row.total);
        EXPECT_EQ(w->imgbar->width(), platform::Twips(row.barTwips));
        EXPECT_FALSE(platform::programEnded());
        EXPECT_TRUE(boxes.records().empty());
    }
    EXPECT_TRUE(frmcontest::NothingSent(server, con)) << "no QUIT";
}

TEST_F(PlayerStats, OkGivesBackOnlyWhatOpenedTheWindow)
{
    ScriptedServer server;
    connectTo(server);
    players({"Zed"}, "Zed");

    // From the composer: its STATS answer opens the window; OK leaves the
    // lobby to the composer, which still holds it.
    Forms::get<frmtradebox>().show();
    SetLobbyActionsEnabled(0);
    Forms::get<frmtradebox>().imgstats_Click();
    ASSERT_TRUE(server.expectLine("STATS Zed"));
    ASSERT_TRUE(frmcontest::ServeLines(server, {StatsLine(ZedFields())}));
    emit Forms::get<frmplayerstats>().okay->Click();
    ASSERT_TRUE(testutil::waitUntil([] { return !Forms::isLoaded<frmplayerstats>(); }));
    EXPECT_EQ(gintBusy, -1);
    EXPECT_FALSE(lobby().challenge->isEnabled());
    EXPECT_TRUE(Forms::isLoaded<frmtradebox>());
    Forms::unload<frmtradebox>();

    // From a challenge box that was answered meanwhile: no empty box again.
    Forms::get<frmplayerstats>().Tag = QStringLiteral("challenged");
    ASSERT_FALSE(Forms::isLoaded<frmchallenge>());
    emit Forms::get<frmplayerstats>().okay->Click();
    ASSERT_TRUE(testutil::waitUntil([] { return !Forms::isLoaded<frmplayerstats>(); }));
    EXPECT_FALSE(Forms::isLoaded<frmchallenge>());
    EXPECT_EQ(gintBusy, -1) << "the challenge's own end gives the lobby back";
    SetLobbyActionsEnabled(1);

    // From the lobby's button: OK gives the lobby back.
    emit lobby().trigger_mystats->Click();
    ASSERT_TRUE(server.expectLine("STATS me"));
    emit Forms::get<frmplayerstats>().okay->Click();
    ASSERT_TRUE(testutil::waitUntil([] { return !Forms::isLoaded<frmplayerstats>(); }));
    EXPECT_EQ(gintBusy, 0);
    EXPECT_TRUE(lobby().challenge->isEnabled());
}

TEST_F(PlayerStats, OpenedFromTheLobbyDuringAMatchTheWindowLeavesThePlayerBusy)
{
    ScriptedServer server;
    connectTo(server);
    players({"Zed"}, "Zed");
    // A match holds the lobby; both lobby openers, closed by OK and by the
    // window system.
    const struct {
        const char *what;
        std::function<void()> open;
        const char *asked;
        std::function<void(frmplayerstats &)> close;
    } rows[] = {
        {"own statistics, OK", [this] { emit lobby().trigger_mystats->Click(); }, "STATS me",
         [](frmplayerstats &w) { emit w.okay->Click(); }},
        {"player command, closed", [] { Forms::get<frmmenu>().mnuplayer->trigger(); }, "STATS Zed",
         [](frmplayerstats &w) { w.close(); }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        SetLobbyActionsEnabled(0);
        row.open();
        ASSERT_TRUE(server.expectLine(row.asked));
        ASSERT_TRUE(frmcontest::ServeLines(server, {StatsLine(ZedFields())}));
        row.close(Forms::get<frmplayerstats>());
        ASSERT_TRUE(testutil::waitUntil([] { return !Forms::isLoaded<frmplayerstats>(); }));
        EXPECT_EQ(gintBusy, -1) << "still in the match";
        EXPECT_FALSE(lobby().challenge->isEnabled());
    }

    // Opened free, clicked again while open: OK still frees the lobby.
    SetLobbyActionsEnabled(1);
    emit lobby().trigger_mystats->Click();
    emit lobby().trigger_mystats->Click();
    emit Forms::get<frmplayerstats>().okay->Click();
    ASSERT_TRUE(testutil::waitUntil([] { return !Forms::isLoaded<frmplayerstats>(); }));
    EXPECT_EQ(gintBusy, 0);
    EXPECT_TRUE(lobby().challenge->isEnabled());
}

TEST_F(PlayerStats, WindowIsReadable)
{
    ScriptedServer server;
    connectTo(server);
    folder.write("skins/statistics.jpg", frmcontest::TinyJpeg(QSize(406, 326), QColor(20, 26, 48)));
    ASSERT_TRUE(frmcontest::ServeLines(server, {StatsLine(ZedFields())}));
    readability::expectReadableText(Forms::loaded<frmplayerstats>(), "frmplayerstats");
}

}  // namespace
