// The statistics card: its lines from the owned cards, the lobby's figures
// and the record; stored as today's text file in the program folder's data
// folder, or printed, one document a copy, to PDF files where there is no
// printer.
#include "core/globals.h"
#include "core/settings.h"
#include "core/syshelpers.h"
#include "economy/statcard.h"
#include "economy/statsmenu.h"
#include "lobby/frmchildchat.h"
#include "platform/program.h"
#include "tests/economy/economy_fixture.h"

#include <QDate>
#include <QDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// Sets up a small collection, a record and lobby figures from which every expected total can be
// worked out by hand. The tests check the lines first, then the same lines as a text file, and
// last the PDF files written through the print dialog. File names depend on the server name and
// the current date, and both are put together in today().
class StatCard : public economytest::EconomyTest {
protected:
    void SetUp() override
    {
        EconomyTest::SetUp();
        // These globals outlive a test, and some tests change the wins or the server name, so they
        // are set again before each one.
        gstrServerName = QStringLiteral("Practice");
        gstrDeckName = QStringLiteral("Standard");
        gstrWins = QStringLiteral("3");
        gstrLosses = QStringLiteral("1");
        gstrDraws = QStringLiteral("0");
        gstrIllegalQuits = QStringLiteral("0");
        // The arguments are the name, the copies owned and the level.
        StoreCard(QStringLiteral("Brine Wisp"), 4, 1);
        StoreCard(QStringLiteral("Glimmer Ooze"), 5, 3);
        // A card with no copies left still gets its line in the breakdown, with 0.
        StoreCard(QStringLiteral("Spent Card"), 0, 2);
        // Level 12 is beyond the ten levels printed: the breakdown lists the card, but its nine
        // copies count neither in the number of cards nor in the worth.
        StoreCard(QStringLiteral("Odd Level"), 9, 12);
        lobby().lblgp->setText(QStringLiteral("1200"));
        lobby().lbllevel->setText(QStringLiteral("4"));
        lobby().lblexp->setText(QStringLiteral("300"));
        lobby().lblnextlvl->setText(QStringLiteral("1000"));
        lobby().lblmembers->setText(QStringLiteral("57"));
    }
    // The suffix carries the extension and, where several copies are printed, the copy number in
    // front of it.
    QString today(const QString &suffix)
    {
        return QStringLiteral("Practice_") + QDate::currentDate().toString("MM-dd-yyyy") + suffix;
    }
};

// Needs no fixture, as the title is built from the version string passed in. A revision of 0 is
// still printed as a build.
TEST(StatCardTitle, NamesMajorAndMinorVersionAndTheRevisionAsBuild)
{
    EXPECT_EQ(economy::StatCardTitle("2.5.31"), "Corvanth 2.5 Build #31 Statistic Card");
    EXPECT_EQ(economy::StatCardTitle("1.0.0"), "Corvanth 1.0 Build #0 Statistic Card");
}

TEST_F(StatCard, LinesSumTheCollectionAndTheRecord)
{
    // The hour, minute and second are mostly single digits, so a missing leading zero would show;
    // day 14 cannot be mistaken for a month.
    const QDateTime at(QDate(2026, 12, 14), QTime(9, 5, 7));
    const QString rule(92, u'-');
    // The card total is 4 + 5 = 9, with the copies beyond level 10 left out. The experience is 300
    // of 1000, so 30%, and the wins are 3 of 3 + 1 decided games, so 75%.
    const QStringList expected = {
        economy::StatCardTitle(ProgramVersion()),
        "Brought to you by the Ostrel Network",
        "",
        "Printed on 12-14-2026@09:05:07",
        "Server: Practice",
        "Deck Used: Standard",
        rule,
        "",
        "Number of Cards: 9",
        "- Level 1: 4", "- Level 2: 0", "- Level 3: 5", "- Level 4: 0", "- Level 5: 0",
        "- Level 6: 0", "- Level 7: 0", "- Level 8: 0", "- Level 9: 0", "- Level 10: 0",
        "",
        "Card Breakdown: ",
        "- Brine Wisp: 4",
        "- Glimmer Ooze: 5",
        "- Spent Card: 0",
        "- Odd Level: 9",
        "",
        "- Total Deck Worth: 9 pts.",  // 4 x 1/2 = 2, 5 x 3/2 = 7.5 -> 7
        "",
        rule,
        "",
        "- Exterior Statistics",
        "- GP: 1200",
        "- Player Level: 4",
        "- EXP: 300",
        "- EXP to Next Level: 1000",
        "- Percentage to EXP Goal: 30%",
        "- Number of Registered Members on Practice: 57",
        "",
        "Playing Records",
        "- Wins: 3",
        "- Losses: 1",
        "- Draws: 0",
        "- Illegal Quits: 0",
        "- Win PCT: 75%",
        "- Total Games Played: 4",
        "",
        rule,
    };
    // The whole list is compared, so the order and the blank lines count as much as the figures.
    EXPECT_EQ(economy::StatCardLines(at), expected);
}

TEST_F(StatCard, ZeroDenominatorsPrintZeroPercent)
{
    // The next level and the sum of wins and losses are the two divisors. "x" counts as 0, so with
    // 0 losses the second divisor is 0 as well, while 0 wins against 7 losses is an ordinary 0%.
    const struct {
        const char *what;
        QString next;
        QString wins, losses;
        QString expPct, winPct;
    } rows[] = {
        {"no experience needed", "0", "3", "1", "- Percentage to EXP Goal: 0%", "- Win PCT: 75%"},
        {"an empty next level", "", "3", "1", "- Percentage to EXP Goal: 0%", "- Win PCT: 75%"},
        {"no wins", "1000", "0", "7", "- Percentage to EXP Goal: 30%", "- Win PCT: 0%"},
        {"wins that are no number, no games", "1000", "x", "0", "- Percentage to EXP Goal: 30%", "- Win PCT: 0%"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        lobby().lblnextlvl->setText(row.next);
        gstrWins = row.wins;
        gstrLosses = row.losses;
        const QStringList lines = economy::StatCardLines(QDateTime::currentDateTime());
        EXPECT_TRUE(lines.contains(row.expPct));
        EXPECT_TRUE(lines.contains(row.winPct));
    }
    // Looked at after all rows, so a division that ended the program or raised an error report in
    // one of them shows here.
    EXPECT_FALSE(platform::programEnded());
    EXPECT_EQ(gintBusy, 0) << "no error report locking the lobby";
}

TEST_F(StatCard, StoredAsTodaysTextFileAfreshEachTime)
{
    MenuItems<economy::StatsMenu>().mnustatstxt->trigger();
    const QString file = "data/" + today(".csc");
    ASSERT_TRUE(folder.exists(file));
    QByteArray first = folder.read(file);
    EXPECT_TRUE(first.startsWith(economy::StatCardTitle(ProgramVersion()).toLatin1() + "\r\n"));
    EXPECT_TRUE(first.endsWith(QByteArray(92, '-') + "\r\n"));
    // Every line ends with CR LF, the last one too, so the number of line ends equals the number
    // of lines.
    EXPECT_EQ(first.count("\r\n"), economy::StatCardLines(QDateTime::currentDateTime()).size());
    EXPECT_TRUE(chat().contains("Your card statistics have been stored in " + today(".csc")));

    // The second card of the day replaces the first.
    gstrWins = QStringLiteral("8");
    MenuItems<economy::StatsMenu>().mnustatstxt->trigger();
    const QByteArray second = folder.read(file);
    // The new figure being there and the old one being gone together show that the file was
    // replaced and not appended to.
    EXPECT_TRUE(second.contains("- Wins: 8\r\n"));
    EXPECT_FALSE(second.contains("- Wins: 3\r\n"));
    EXPECT_EQ(QDir(folder.path() + "/data").entryList({"*.csc"}), QStringList({today(".csc")}));
}

TEST_F(StatCard, AServerNameThatIsNoFileNameStoresNothing)
{
    // The names cover a way up, a subfolder, and the backslash and colon, which have a meaning in
    // Windows paths.
    for (const QString &server : {QStringLiteral("../../outside"), QStringLiteral("a/b"), QStringLiteral("x\\y"),
                                  QStringLiteral("a:b")}) {
        SCOPED_TRACE(server.toStdString());
        gstrServerName = server;
        MenuItems<economy::StatsMenu>().mnustatstxt->trigger();
        EXPECT_TRUE(QDir(folder.path() + "/data").entryList({"*.csc"}).isEmpty());
        EXPECT_TRUE(chat().contains("The statistics card was not stored"));
    }
    // Seen from the data folder, two steps up end beside the test's own folder, so that is where a
    // stray file would lie.
    EXPECT_FALSE(QFileInfo::exists(folder.path() + "/../outside_" + QDate::currentDate().toString("MM-dd-yyyy") +
                                   ".csc"));
}

TEST_F(StatCard, AFailedStoreKeepsTheEarlierCardOfTheDay)
{
    MenuItems<economy::StatsMenu>().mnustatstxt->trigger();
    const QString file = "data/" + today(".csc");
    const QByteArray first = folder.read(file);
    // Without a complete first card the comparison at the end would prove nothing.
    ASSERT_TRUE(first.contains("- Wins: 3\r\n"));

    // A disk that takes no more than a few bytes of the new card: the write
    // fails, said in a notice, and the earlier card stays whole.
    gstrWins = QStringLiteral("8");
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error that the program can handle.
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without special rights. 64 bytes
    // are less than one rule of 92 dashes, so no card fits.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    MenuItems<economy::StatsMenu>().mnustatstxt->trigger();
    // Limit and signal handling hold for the whole process, so both are put back before the checks
    // and before anything else writes a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousSignal);

    EXPECT_TRUE(chat().contains("The statistics card could not be stored in data/" + today(".csc")));
    EXPECT_EQ(folder.read(file), first);
    // The pattern ends in a star to catch a temporary file whose name goes on after the extension.
    EXPECT_EQ(QDir(folder.path() + "/data").entryList({"*.csc*"}, QDir::Files), QStringList({today(".csc")}))
        << "no half-written file left beside it";
}

TEST_F(StatCard, PrintedToTheFileChosenInTheDialog)
{
    // The chosen place differs from the proposed one in both folder and name, so a file in the
    // wrong place is noticed.
    const QString chosen = folder.path() + "/mine/card.pdf";
    ASSERT_TRUE(QDir().mkpath(folder.path() + "/mine"));
    // One copy keeps the chosen name; with two, the number goes in front of the extension.
    const struct {
        int copies;
        QStringList files;
    } rows[] = {
        {1, {"card.pdf"}},
        {2, {"card-1.pdf", "card-2.pdf"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.copies);
        // Files of the row before are removed, or the listing below would mix them with this
        // row's.
        for (const QString &f : QDir(folder.path() + "/mine").entryList(QDir::Files))
            QFile::remove(folder.path() + "/mine/" + f);
        boxes.clear();
        platform::DialogAnswer printer;
        printer.copies = row.copies;
        printer.file = chosen;
        boxes.queue(printer);
        MenuItems<economy::StatsMenu>().mnustatcard->trigger();
        ASSERT_EQ(boxes.records().size(), 1u);
        EXPECT_EQ(boxes.records()[0].defaultText, folder.path() + "/" + today(".pdf")) << "the name proposed";
        // QDir lists by name, which is also the order in which the rows give their files.
        EXPECT_EQ(QDir(folder.path() + "/mine").entryList(QDir::Files), row.files);
        for (const QString &f : row.files)
            EXPECT_TRUE(folder.read("mine/" + f).startsWith("%PDF")) << f.toStdString();
        EXPECT_TRUE(QDir(folder.path()).entryList({"*.pdf"}).isEmpty()) << "nothing in the proposed place";
    }
}

TEST_F(StatCard, AFailedPrintReportsAndGivesTheLobbyBack)
{
    // No file to print to (the server's name is no file name): reported
    // with 645, and the player is afterwards as free or as busy as before.
    gstrServerName = QStringLiteral("a/b");
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "busy" : "free");
        // 1 frees the lobby and 0 locks it; gintBusy is then 0 or -1, the value looked for after
        // the failure.
        SetLobbyActionsEnabled(busy ? 0 : 1);
        boxes.clear();
        // The default answer accepts the dialog and names neither a printer nor a file, so the
        // name has to come from the server's.
        boxes.queue(platform::DialogAnswer{});
        MenuItems<economy::StatsMenu>().mnustatcard->trigger();
        // The first record is the print dialog, the second the error report.
        ASSERT_EQ(boxes.records().size(), 2u);
        EXPECT_TRUE(boxes.records()[1].text.endsWith("645"));
        EXPECT_EQ(gintBusy, busy ? -1 : 0);
        EXPECT_EQ(lobby().challenge->isEnabled(), !busy);
        EXPECT_FALSE(platform::programEnded());
    }
}

TEST_F(StatCard, PrintedWithoutAPrinterEachCopyIsAPdfDocument)
{
    const struct {
        int copies;
        QStringList files;
    } rows[] = {
        {1, {today(".pdf")}},
        {3, {today("-1.pdf"), today("-2.pdf"), today("-3.pdf")}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.copies);
        for (const QString &f : QDir(folder.path()).entryList({"*.pdf"}))
            QFile::remove(folder.path() + "/" + f);
        // Emptied so that the notices found below come from this row's print.
        lobby().chatin->setText(QString());
        platform::DialogAnswer printer;
        printer.copies = row.copies;  // no printer named: PDF
        boxes.queue(printer);
        MenuItems<economy::StatsMenu>().mnustatcard->trigger();
        ASSERT_FALSE(boxes.records().empty());
        // The records are not cleared between the rows, so the newest one is looked at.
        EXPECT_EQ(boxes.records().back().kind, platform::DialogKind::Printer);
        EXPECT_EQ(QDir(folder.path()).entryList({"*.pdf"}), row.files);
        for (const QString &f : row.files) {
            EXPECT_TRUE(folder.read(f).startsWith("%PDF")) << f.toStdString();
            EXPECT_TRUE(chat().contains(folder.path() + "/" + f)) << "the notice says where";
        }
    }
    // Cancel prints nothing.
    for (const QString &f : QDir(folder.path()).entryList({"*.pdf"}))
        QFile::remove(folder.path() + "/" + f);
    platform::DialogAnswer cancel;
    cancel.accepted = false;
    boxes.queue(cancel);
    MenuItems<economy::StatsMenu>().mnustatcard->trigger();
    // The folder was emptied just before, so a PDF found here could only come from the cancelled
    // dialog.
    EXPECT_TRUE(QDir(folder.path()).entryList({"*.pdf"}).isEmpty());
    EXPECT_FALSE(platform::programEnded());
}

}  // namespace
