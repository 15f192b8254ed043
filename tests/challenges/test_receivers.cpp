// Challenges of every kind arriving over a scripted server: refused with
// their codes, shown in the challenge box with the lobby's reply countdown,
// accepted with their exact lines, or left to run out (code 7).
#include "boards/frmcardwars.h"
#include "boards/frmorrowind.h"
#include "cardmatch/frmplaying.h"
#include "cardmatch/frmselectcards.h"
#include "challenges/frmchallenge.h"
#include "challenges/frmchallengewaiting.h"
#include "challenges/rules.h"
#include "core/cards.h"
#include "core/frmmenu.h"
#include "core/syshelpers.h"
#include "economy/frmplayerstats.h"
#include "economy/frmtrading.h"
#include "platform/clock.h"
#include "platform/colors.h"
#include "sidegames/frmconnect4.h"
#include "sidegames/frmmemory.h"
#include "sidegames/frmprs.h"
#include "sidegames/frmtictactoe.h"
#include "tests/challenges/relayed_challenge.h"
#include "tests/core/frmcon_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <iterator>

using testutil::waitUntil;

namespace {

// SetUp writes this text as data/english.clt before the lobby is loaded. Connect four and trades
// have no key here, so the notices expected for them do not come from this text.
const char *kLanguage =
    "[Main]\r\n"
    "challenged=challenged you to Cairnfold.\r\n"
    "zdchallenge=challenged you to Orrowind.\r\n"
    "cwchallenge=challenged you to card war.\r\n"
    "tttchallenge=challenged you to tic-tac-toe.\r\n"
    "memorychallenge=challenged you to memory.\r\n"
    "prschallenge=challenged you to paper-rock-scissors.\r\n"
    "playingversus=Orrowind versus\r\n"
    "programerror=Error\r\n"
    "subprocedure=in\r\n"
    "[Blocks]\r\n"
    "challenge=Challenge\r\n";

using challengelines::relayed;

// A relayed challenge of another kind from Zed, with player information.
QString other(const char *word, const QString &mode = QString())
{
    // The fields after the nickname appear in the box as "12/3/4/1" and "Gold".
    QString line = QLatin1String(word) + QStringLiteral(" Zed 12 3 4 1 Gold x");
    // A null mode means no such field at all, which is how the Orrowind line without a mode
    // differs from the one with "1".
    if (!mode.isNull())
        line += QLatin1Char(' ') + mode;
    return line;
}

// Gives the rows from top to bottom, so a comparison checks their order as well as their texts.
QStringList listLines(const QListWidget *list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// Fixture for one client, called alice, with its lobby and a scripted server. serve feeds a line
// and waits until it is handled, sentLines collects the answers, and tick moves the fake clock, so
// countdowns run without real waiting.
class Receivers : public frmcontest::FrmConTest {
protected:
    // The position in this list decides the width of the picture file that SetUp writes, so every
    // name must be different.
    static constexpr const char *kPictures[] = {
        "kv-normal.jpg", "kv-random.jpg",    "kv-ghost.jpg",      "zd-normal.jpg",
        "zd-none.jpg",   "cw-normal.jpg",    "cw-random.jpg",     "ttt-normal.jpg",
        "m-normal.jpg",  "prs.jpg",          "c4-challenge.jpg",  "trade-request.jpg",
        "challenge-box.jpg"};
    // The width is 8 plus the position: "kv-normal.jpg" gives 8, "ttt-normal.jpg" at position 7
    // gives 15. A name that is not listed gives 21, a width none of the written files has, so a
    // misspelt name cannot match by accident.
    static int pictureWidth(const char *picture)
    {
        // qstrcmp compares the letters. Comparing the pointers themselves would depend on whether
        // equal literals share an address.
        const auto at = std::find_if(std::begin(kPictures), std::end(kPictures),
                                     [&](const char *p) { return qstrcmp(p, picture) == 0; });
        return 8 + int(at - std::begin(kPictures));
    }

    // The files and options are written before the lobby is loaded and the connection made, so
    // both find them in place. Tests that need other options write them again before serving a
    // line.
    void SetUp() override
    {
        FrmConTest::SetUp();
        folder.write("data/english.clt", kLanguage);
        for (int id : {sndCommand, sndBeep, sndChallenge, sndTrade})
            folder.write("wavs/" + SoundFileName(id), "RIFF");
        // Each picture of its own width, so the box tells which one it shows.
        for (const char *picture : kPictures)
            folder.write(QStringLiteral("skins/") + picture, frmcontest::TinyJpeg(QSize(pictureWidth(picture), 8)));
        // The nickname has to match the file name in setOptions, which writes config/alice.kvc.
        gstrNick = QStringLiteral("alice");
        setOptions("[Options]\r\nSounds=1\r\n");
        gChallengeRuleSet = ChallengeRuleSet::cleared();
        lobby = &Forms::get<frmchildchat>();
        gintSessionState = 1;
        con = &connectTo(server);
        // Empties the chat after connecting, so that a notice found in it later comes from the
        // test's own challenge.
        lobby->chatin->setText(QString());
        // The player owns 100 GP, the limit for wagers: 50 is let through, while 101 is refused
        // with code 2.
        lobby->lblgp->setText(QStringLiteral("100"));
    }

    // Forms and globals are shared by the whole process, so what one test leaves loaded would be
    // seen by the next. The base class is torn down last, after the forms are gone.
    void TearDown() override
    {
        // The list holds plain function pointers to the unload of each form, and a test need not
        // have loaded them all.
        for (auto unload : {Forms::unload<frmchallenge>, Forms::unload<frmchallengewaiting>,
                            Forms::unload<frmselectcards>, Forms::unload<frmplaying>, Forms::unload<frmorrowind>,
                            Forms::unload<frmcardwars>, Forms::unload<frmtictactoe>, Forms::unload<frmconnect4>,
                            Forms::unload<frmmemory>, Forms::unload<frmprs>, Forms::unload<frmtrading>,
                            Forms::unload<frmplayerstats>})
            unload();
        CardCollection.reset();
        // The tag is static and can be set without a loaded selection, as an arriving challenge
        // does, so unloading the form is not enough to rely on.
        frmselectcards::Tag.clear();
        gChallengeRuleSet = ChallengeRuleSet();
        FrmConTest::TearDown();
    }

    // Holds the complete options text for a test, so a section left out, such as [Ignore], is
    // simply absent from it.
    void setOptions(const QByteArray &ini) { folder.write(QStringLiteral("config/alice.kvc"), ini); }

    // The line goes out; once a PING sent after it is answered, it was
    // handled. What the client answered meanwhile is kept for sentLines.
    void serve(const QString &line)
    {
        server.sendLine(line);
        server.sendLine(QStringLiteral("PING"));
        // Lines arrive in the order they were sent, so whatever comes before the PING answer was
        // sent earlier. It is kept in answered, because reading it here takes it away from the
        // server's queue.
        for (QString sent = server.nextLine(); sent != "PING"; sent = server.nextLine()) {
            // A null line means that nothing more came. The assertion leaves serve at this point
            // but does not end the calling test, which goes on to its own checks.
            ASSERT_FALSE(sent.isNull()) << "no PING answer after " << line.toStdString();
            answered << sent;
        }
    }

    // Every line the client sent since the last call, up to a marker sent now.
    QStringList sentLines()
    {
        // The marker is sent by the client itself, so every line it sent before stands in front of
        // MARK. An empty result therefore means that nothing was sent, not that it was read too
        // early.
        con->SendToServer(QStringLiteral("MARK"));
        // Lines that serve already took off the queue are older than those still in it, so they
        // come first.
        QStringList lines = answered;
        answered.clear();
        for (QString line = server.nextLine(); !line.isNull() && line != "MARK"; line = server.nextLine())
            lines << line;
        return lines;
    }
    // Filled by serve and emptied by sentLines, so each call of sentLines reports a line once.
    QStringList answered;

    // The clock counts in milliseconds, so this is one second for all timers on it.
    void tick() { clock->advance(1000); }

    // The player opens the waiting challenge from the lobby a second in.
    frmchallenge &openBox()
    {
        // The lobby's answer picture does nothing until the countdown shows a number, and that
        // takes the first tick. The same tick also counts for the box's own timer.
        tick();
        // accept[1] is the picture shown while a challenge waits, and accept[0] is the idle one.
        emit lobby->accept[1]->Click();
        frmchallenge *box = Forms::loaded<frmchallenge>();
        EXPECT_NE(box, nullptr);
        EXPECT_TRUE(box && box->isVisible());
        return *box;
    }

    platform::FakeClockGuard clock;  // before the lobby, so its timers run on it
    testsupport::ScriptedServer server;
    frmCon *con = nullptr;
    frmchildchat *lobby = nullptr;
};

// --- Shown ----------------------------------------------------------------------

TEST_F(Receivers, ACairnfoldChallengeFillsTheHiddenBoxAndStartsTheCountdown)
{
    // The cancelled mark and the cross rule start out set, so the checks below can tell that the
    // arriving challenge clears both.
    gintChallengeCancelled = 1;  // the own challenge withdrawn before
    gstrCross = QStringLiteral("1");
    // The pairs replace single fields of the default line by their number. Field 23 is the wager
    // amount, which shows up as "wager: 50" in the list.
    serve(relayed({{16, "1"}, {17, "1"}, {22, "1"}, {23, "50"}, {25, "1"}, {42, "1"}, {43, "1"}}));
    // Showing a challenge sends nothing; a line goes out when it is answered or runs out.
    EXPECT_EQ(sentLines(), QStringList());

    frmchallenge *box = Forms::loaded<frmchallenge>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isHidden()) << "the lobby's answer picture shows it";
    EXPECT_EQ(box->windowTitle(), "Game Challenge");
    EXPECT_EQ(box->Tag, "Zed");
    EXPECT_EQ(box->playerinfo[0]->text(), "Zed");
    EXPECT_EQ(box->playerinfo[11]->text(), "12/3/4/1");
    EXPECT_EQ(box->playerinfo[12]->text(), "Gold");
    EXPECT_EQ(box->playerinfo[13]->text(), "0/0/0") << "no head-to-head record yet";
    EXPECT_EQ(listLines(box->lstgame),
              QStringList({"wager: 50", "starter: opponent", "same", "plus", "trade rule: direct"}));
    EXPECT_TRUE(box->lstgame->isVisibleTo(box));
    EXPECT_EQ(box->imgbutton->Tag, "kvnormal");
    EXPECT_FALSE(box->imgbutton->pixmap().isNull());
    EXPECT_TRUE(box->Timer1->Enabled());

    // The pending flag is -1 while a challenge waits and goes back to 0 once it is answered or has
    // run out.
    EXPECT_EQ(gintChallengePending, -1);
    EXPECT_EQ(gintChallengeCancelled, 0);
    EXPECT_EQ(gstrCross, "0") << "the rule set is reset";
    EXPECT_EQ(gstrRandom, "0");
    EXPECT_EQ(frmselectcards::Tag, "Normal");
    EXPECT_FALSE(Forms::isLoaded<frmselectcards>()) << "a loaded selection means one under way";
    EXPECT_EQ(con->versus, "Zed");
    EXPECT_TRUE(lobby->Timer1->Enabled());
    // The two answer pictures swap: the waiting one appears and the idle one goes.
    EXPECT_FALSE(lobby->accept[1]->isHidden());
    EXPECT_TRUE(lobby->accept[0]->isHidden());
    EXPECT_TRUE(lobby->chatin->Text().contains("Zed challenged you to Cairnfold.")) << lobby->chatin->Text().toStdString();
    EXPECT_TRUE(played(sndChallenge));
}

TEST_F(Receivers, TheBoardKindChoosesPictureTagAndWhetherTheListShows)
{
    // Field 48 picks the look: 0, empty or an unknown value such as 7 gives the normal one, 1
    // ghost and 2 randomized. The list is filled in every case and merely hidden for ghost and for
    // randomized without a wager, so lines is compared even where listShown is false.
    const struct {
        const char *name;
        QMap<int, QString> fields;
        const char *kind;
        bool listShown;
        QStringList lines;
        const char *selection;
    } cases[] = {
        {"normal", {{48, "0"}}, "kvnormal", true, {"trade rule: one"}, "Normal"},
        {"absent kind", {{48, ""}}, "kvnormal", true, {"trade rule: one"}, "Normal"},
        {"ghost hides the list that still holds the rules", {{48, "1"}, {31, "1"}}, "ghost", false,
         {"cross", "trade rule: one"}, "Normal"},
        {"randomized, random hands", {{48, "2"}, {3, "Random"}}, "randomized", false,
         {"random", "trade rule: one"}, "Random"},
        {"randomized with a wager shows what is at stake", {{48, "2"}, {22, "1"}, {23, "20"}}, "randomized", true,
         {"wager: 20", "trade rule: one"}, "Normal"},
        {"an unknown kind is shown as a normal challenge", {{48, "7"}}, "kvnormal", true, {"trade rule: one"},
         "Normal"},
    };
    // One box, filled again and again: each fill sets the look afresh.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        serve(relayed(c.fields));
        frmchallenge *box = Forms::loaded<frmchallenge>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->imgbutton->Tag, c.kind);
        EXPECT_EQ(box->lstgame->isVisibleTo(box), c.listShown);
        EXPECT_EQ(listLines(box->lstgame), c.lines);
        EXPECT_EQ(frmselectcards::Tag, c.selection);
        // Let it run out, and the next one arrives to an idle lobby.
        for (int i = 0; i < 15; ++i)
            tick();
        // The fifteen ticks run the lobby's countdown out, which sends code 7 and clears the
        // pending flag. Without that the next case's challenge would be dropped without a reply.
        EXPECT_EQ(sentLines(), QStringList{"AUTODECLINE 7 Zed"});
        EXPECT_EQ(gintChallengePending, 0);
    }
}

TEST_F(Receivers, EveryOtherKindIsShownWithItsLinesPictureAndNotice)
{
    // kind is the tag set on the box's picture and picture the file it must come from. They are
    // checked apart, since a right tag could still go with a wrong file.
    const struct {
        QString line;
        QStringList lines;
        const char *kind;
        const char *picture;
        const char *notice;
        int sound;
    } cases[] = {
        {other("ORROWINDCHALLENGE"), {"Orrowind, Regular", "Trade Rule: One, Perfect: Capture All"}, "zdreg",
         "zd-normal.jpg", "Zed challenged you to Orrowind.", sndChallenge},
        {other("ORROWINDCHALLENGE", "1"), {"Orrowind, Trade Rule: None"}, "zdnone", "zd-none.jpg",
         "Zed challenged you to Orrowind.", sndChallenge},
        {other("CWCHALLENGE", "0"), {"Radu Zuzo Regular", "Trade Rule: Two"}, "cwreg", "cw-normal.jpg",
         "Zed challenged you to card war.", sndChallenge},
        {other("CWCHALLENGE", "1"), {"CW Random", "Trade Rule: Two"}, "cwrandom", "cw-random.jpg",
         "Zed challenged you to card war.", sndChallenge},
        {other("TTTCHALLENGE"), {"Tic Tac Toe"}, "ttt", "ttt-normal.jpg", "Zed challenged you to tic-tac-toe.",
         sndChallenge},
        {other("MEMORYCHALLENGE"), {"Memory"}, "memory", "m-normal.jpg", "Zed challenged you to memory.",
         sndChallenge},
        {other("PRSCHALLENGE"), {"Paper, Rock, and Scissors"}, "prs", "prs.jpg",
         "Zed challenged you to paper-rock-scissors.", sndChallenge},
        {other("CONNECT4CHALLENGE"), {"C4"}, "c4", "c4-challenge.jpg", "Zed challenged you to a game of connect four.",
         sndChallenge},
        {other("MAKETRADE"), {"Trade"}, "trade", "trade-request.jpg", "Zed wishes to negotiate a trade with you.",
         sndTrade},
    };
    // StoreCard takes the name, the count and the level. Thirty single cards of level 5 are just
    // enough for the two card war cases, which would otherwise be refused with code 9.
    for (int i = 1; i <= 30; ++i)
        StoreCard(QStringLiteral("card%1").arg(i), 1, 5);
    gstrCross = QStringLiteral("1");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // Sounds and chat are emptied for each case, because most cases expect the same sound and
        // two neighbours can expect the same notice.
        sounds.clear();
        lobby->chatin->setText(QString());
        serve(c.line);
        frmchallenge *box = Forms::loaded<frmchallenge>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Tag, "Zed");
        EXPECT_EQ(box->playerinfo[11]->text(), "12/3/4/1");
        EXPECT_EQ(box->playerinfo[12]->text(), "Gold");
        EXPECT_EQ(listLines(box->lstgame), c.lines);
        EXPECT_EQ(box->imgbutton->Tag, c.kind);
        // The width tells which file was loaded: a tic-tac-toe box must show 15 pixels, a trade
        // box 19.
        EXPECT_EQ(box->imgbutton->pixmap().width(), pictureWidth(c.picture)) << "the picture of " << c.picture;
        EXPECT_EQ(gintChallengePending, -1);
        EXPECT_EQ(con->versus, "Zed");
        EXPECT_TRUE(lobby->chatin->Text().contains(c.notice)) << lobby->chatin->Text().toStdString();
        EXPECT_TRUE(played(c.sound));
        EXPECT_EQ(gstrCross, "1") << "no rule set comes with these kinds";
        for (int i = 0; i < 15; ++i)
            tick();
        EXPECT_EQ(sentLines(), QStringList{"AUTODECLINE 7 Zed"});
    }
}

TEST_F(Receivers, AMissingKindPictureShowsTheBoxWithoutIt)
{
    // SetUp has written the file, so it is removed before the challenge makes the box look for it.
    QFile::remove(folder.path() + "/skins/ttt-normal.jpg");
    serve(other("TTTCHALLENGE"));
    frmchallenge &box = openBox();
    EXPECT_EQ(box.imgbutton->Tag, "ttt");
    EXPECT_TRUE(box.imgbutton->pixmap().isNull());
    EXPECT_TRUE(boxes.records().empty()) << "no error is reported";
    EXPECT_FALSE(platform::programEnded());
}

// --- Refused and dropped ----------------------------------------------------------

TEST_F(Receivers, FixedTestsRefuseWithTheirCodes)
{
    // The cases also fix the order of the tests. Being ignored (1) comes before the wager (2), and
    // busy (4) before away (5), so a busy player sends no away message. A trade request turns the
    // last two round: away (5) is answered before busy (6).
    const struct {
        const char *name;
        QByteArray options;
        // Runs after the per-case reset, so what it sets is in force when the line arrives. An
        // empty function means there is nothing to prepare.
        std::function<void(Receivers &)> arrange;
        QString line;
        QStringList sent;
    } cases[] = {
        {"ignored, whatever the letter case", "[Ignore]\r\nzED=1\r\n", {}, relayed(), {"AUTODECLINE 1 Zed"}},
        {"ignored wins over a wager too high", "[Ignore]\r\nZed=1\r\n", {}, relayed({{23, "500"}}),
         {"AUTODECLINE 1 Zed"}},
        {"a wager above the own GP, flag or not", "", {}, relayed({{22, "0"}, {23, "101"}}), {"AUTODECLINE 2 Zed"}},
        {"declining every challenge", "[Options]\r\nDecline=1\r\n", {}, relayed(), {"AUTODECLINE 3 Zed"}},
        {"busy in a match", "", [](Receivers &) { gintBusy = -1; }, relayed(), {"AUTODECLINE 4 Zed"}},
        {"busy and away: no away message", "[Away]\r\nStatus=1\r\nReason=at%20lunch\r\n",
         [](Receivers &) { gintBusy = -1; }, relayed(), {"AUTODECLINE 4 Zed"}},
        {"away", "[Away]\r\nStatus=1\r\nReason=at%20lunch\r\n", {}, relayed(),
         {"PM Zed at%20lunch", "AUTODECLINE 5 Zed"}},
        {"another countdown still shows", "",
         [](Receivers &) { Forms::get<frmchildchat>().lbltimer->setText(QStringLiteral("9")); }, relayed(), {"AUTODECLINE 4 Zed"}},
        {"tic-tac-toe while busy", "", [](Receivers &) { gintBusy = -1; }, other("TTTCHALLENGE"),
         {"AUTODECLINE 4 Zed"}},
        {"Orrowind, ignored", "[Ignore]\r\nZed=1\r\n", {}, other("ORROWINDCHALLENGE"), {"AUTODECLINE 1 Zed"}},
        {"memory, declining all", "[Options]\r\nDecline=1\r\n", {}, other("MEMORYCHALLENGE"),
         {"AUTODECLINE 3 Zed"}},
        {"connect four, away", "[Away]\r\nStatus=1\r\nReason=brb\r\n", {}, other("CONNECT4CHALLENGE"),
         {"PM Zed brb", "AUTODECLINE 5 Zed"}},
        {"card war with 29 cards of levels 1 to 10", "",
         [](Receivers &) {
             // The collection holds 39 cards, but levels 0 and 11 do not count for card war. That
             // leaves 29, one short of the 30 needed.
             StoreCard(QStringLiteral("low"), 29, 3);
             StoreCard(QStringLiteral("level 0"), 5, 0);
             StoreCard(QStringLiteral("level 11"), 5, 11);
         },
         other("CWCHALLENGE"), {"AUTODECLINE 9 Zed"}},
        {"card war while busy: code 4 like every kind", "", [](Receivers &) { gintBusy = -1; }, other("CWCHALLENGE"),
         {"AUTODECLINE 4 Zed"}},
        {"a trade request while busy", "", [](Receivers &) { gintBusy = -1; }, other("MAKETRADE"),
         {"AUTODECLINE 6 Zed"}},
        {"a trade request while busy and away", "[Away]\r\nStatus=1\r\nReason=brb\r\n",
         [](Receivers &) { gintBusy = -1; }, other("MAKETRADE"), {"PM Zed brb", "AUTODECLINE 5 Zed"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Written for every case, even with empty text, so that an ignore entry or away status of
        // the case before does not decide this one.
        setOptions(c.options);
        gintBusy = 0;
        lobby->lbltimer->clear();
        CardCollection.reset();
        if (c.arrange)
            c.arrange(*this);
        // Some cases set busy to -1 on purpose, so the value is noted here and must be the same
        // after the refusal, whatever it was.
        const int busy = gintBusy;
        serve(c.line);
        EXPECT_EQ(sentLines(), c.sent);
        // A refusal changes nothing here.
        EXPECT_EQ(gintChallengePending, 0);
        // Compared with the noted value, since 0 would be wrong for the busy cases.
        EXPECT_EQ(gintBusy, busy);
        EXPECT_FALSE(Forms::isLoaded<frmchallenge>());
        EXPECT_FALSE(lobby->Timer1->Enabled());
        EXPECT_EQ(con->versus, "");
    }
}

TEST_F(Receivers, NoRefusalForOptionsThatAreNotExactlyOne)
{
    // Each entry just misses its test: "yes" and "01" are not "1", and "Zedd" is not the
    // challenger's name. The empty wager field in the line must not count as too high either.
    setOptions("[Options]\r\nSounds=1\r\nDecline=yes\r\n[Away]\r\nStatus=01\r\n[Ignore]\r\nZedd=1\r\n");
    serve(relayed({{23, ""}}));
    EXPECT_EQ(sentLines(), QStringList());
    EXPECT_EQ(gintChallengePending, -1);
}

TEST_F(Receivers, ThirtyCardsOfLevelsOneToTenAreEnoughForCardWar)
{
    // The two ends of the level range, 20 cards of level 1 and 10 of level 10, add up to exactly
    // 30. A test that left out either end would refuse with code 9.
    StoreCard(QStringLiteral("one"), 20, 1);
    StoreCard(QStringLiteral("ten"), 10, 10);
    serve(other("CWCHALLENGE"));
    EXPECT_EQ(sentLines(), QStringList());
    EXPECT_EQ(gintChallengePending, -1);
}

TEST_F(Receivers, WhileAChallengeWaitsEveryOtherIsDroppedWithoutAReply)
{
    // The first challenge stays unanswered, which sets the pending flag but not busy. That is the
    // difference from the refusals with code 4: a player with a pending challenge gives no reply.
    serve(relayed());
    // Another nickname is used for the later lines, so the box and versus would show it if one of
    // them got through.
    for (const QString &line : {relayed({{1, "Yan"}}), other("TTTCHALLENGE").replace("Zed", "Yan"),
                                other("MAKETRADE").replace("Zed", "Yan")})
        serve(line);
    EXPECT_EQ(sentLines(), QStringList());
    EXPECT_EQ(Forms::get<frmchallenge>().Tag, "Zed");
    EXPECT_EQ(con->versus, "Zed");
}

TEST_F(Receivers, AnEmptyChallengerIsIgnored)
{
    // A nickname field of "0" counts as empty, just like the bare word in the next line, which has
    // no fields at all.
    serve(relayed({{1, "0"}}));
    serve(QStringLiteral("TTTCHALLENGE"));
    EXPECT_EQ(sentLines(), QStringList());
    EXPECT_EQ(gintChallengePending, 0);
    EXPECT_FALSE(Forms::isLoaded<frmchallenge>());
}

TEST_F(Receivers, AChallengeWhileTheOwnOneWaitsGetsCodeFourAndKeepsTheOwnRules)
{
    // This player challenged Yan with drawn ghost rules; the waiting box stands.
    ClearMatchVariables(0);
    // Set after the clearing, which would undo these values. Together they are the state of a
    // player whose own challenge is out: busy, with the drawn rules still needed for the match.
    gintBusy = -1;
    gintGhostRules = -1;
    gstrCross = QStringLiteral("1");
    con->versus = QStringLiteral("Yan");
    con->creator = true;
    Forms::get<frmchallengewaiting>().show();

    serve(relayed());
    EXPECT_EQ(sentLines(), QStringList{"AUTODECLINE 4 Zed"});
    // A challenge that is shown resets the rule set, as the first test checks with this same
    // variable. The refusal therefore has to come before that reset, or the rules of the player's
    // own challenge would be lost.
    EXPECT_EQ(gstrCross, "1");
    EXPECT_EQ(gintGhostRules, -1);
    EXPECT_EQ(con->versus, "Yan");
    EXPECT_TRUE(Forms::isLoaded<frmchallengewaiting>());
}

// --- Answered ---------------------------------------------------------------------

TEST_F(Receivers, AcceptingACairnfoldChallengeSendsTheRulesBack)
{
    // Fields 16, 17, 22, 23 and 25 are set here. They return in the acceptance at other positions:
    // 10, 11, 15, 16 and 18.
    serve(relayed({{16, "1"}, {17, "1"}, {22, "1"}, {23, "50"}, {25, "1"}}));
    frmchallenge &box = openBox();
    EXPECT_EQ(box.size(), QSize(platform::Twips(6105), platform::Twips(4875)));
    EXPECT_EQ(gintBusy, -1) << "the lobby actions are off";
    // Opening the box ends the lobby's countdown, so the challenge cannot run out with code 7
    // while the player reads it.
    EXPECT_EQ(lobby->lbltimer->text(), "");
    EXPECT_FALSE(lobby->Timer1->Enabled());
    EXPECT_TRUE(played(sndBeep));

    box.accept_Click();
    // The expected line is built from 41 fields of "0", and those that differ are then
    // overwritten. Position 0 is the command word.
    QStringList fields(41, QStringLiteral("0"));
    fields[0] = "CHALLENGEYES";
    fields[1] = "Zed";
    fields[2] = "Basic";
    fields[3] = "Normal";
    // These four fields are sent empty, not as "0". After the join each shows as two spaces in a
    // row, so the receiver has to split without skipping empty parts.
    for (int value : {8, 14, 29, 36})
        fields[value].clear();
    for (int on : {10, 11, 15, 18})  // same, plus, wager, trade direct
        fields[on] = "1";
    fields[16] = "50";
    EXPECT_EQ(sentLines(), QStringList{fields.join(' ')});

    EXPECT_FALSE(Forms::isLoaded<frmchallenge>());
    EXPECT_TRUE(Forms::get<frmchallengewaiting>().isVisible());
    EXPECT_EQ(gstrSame, "1");
    EXPECT_EQ(gstrWagerAmount, "50");
    EXPECT_EQ(gstrTradeDirect, "1");
    // Zero for a normal challenge; accepting a ghost challenge sets it to -1.
    EXPECT_EQ(gintGhostRules, 0);
    EXPECT_EQ(gintBusy, -1);
    EXPECT_EQ(gintChallengePending, 0);
    EXPECT_FALSE(con->creator);
    EXPECT_EQ(Forms::get<frmplaying>().Tag, "Zed");
    // Slot 4 is the last of the five, and its key equals that of img[0], the card back.
    EXPECT_EQ(Forms::get<frmplaying>().Player1[4]->pixmap().cacheKey(), con->img[0].cacheKey());
    EXPECT_EQ(frmselectcards::Tag, "Normal");
    EXPECT_FALSE(lobby->accept[0]->isHidden());
    EXPECT_TRUE(lobby->accept[1]->isHidden());
    EXPECT_TRUE(played(sndCommand));

    // Busy with the match: the next challenge is refused, not dropped.
    serve(other("TTTCHALLENGE").replace("Zed", "Yan"));
    EXPECT_EQ(sentLines(), QStringList{"AUTODECLINE 4 Yan"});
}

TEST_F(Receivers, AGhostChallengeIsAcceptedFromItsHiddenList)
{
    // The ghost kind hides the rules list from the player, yet the cross rule from field 31 must
    // still reach the acceptance.
    serve(relayed({{48, "1"}, {3, "Random"}, {31, "1"}}));
    openBox().accept_Click();
    // value(0) gives an empty string when nothing was sent, so the checks below fail with a
    // message instead of reading past the end.
    const QString line = sentLines().value(0);
    EXPECT_TRUE(line.startsWith("CHALLENGEYES Zed Basic Random 0 ")) << line.toStdString();
    // split keeps empty parts by default, so the empty fields 8 and 14 in front do not shift
    // position 24.
    EXPECT_EQ(line.split(' ').value(24), "1") << "cross";
    EXPECT_EQ(gintGhostRules, -1);
    EXPECT_EQ(frmselectcards::Tag, "Random");
}

TEST_F(Receivers, EveryOtherKindIsAcceptedWithItsOwnLine)
{
    // prepared is called after the acceptance and reports whether the match flag and board for
    // that kind are in place.
    const struct {
        QString line;
        const char *answer;
        std::function<bool()> prepared;
    } cases[] = {
        {other("ORROWINDCHALLENGE"), "ORROWINDYES Zed 0",
         [] {
             // Asks with loaded, which gives null for a form that is not there, so the check does
             // not create the board it is looking for. The pointer is tested before its tag is
             // read.
             frmorrowind *b = Forms::loaded<frmorrowind>();
             return gintZdMatch == 1 && b && b->Tag == "Zed" && b->windowTitle() == "Orrowind versus Zed" &&
                    !b->Board[15]->pixmap().isNull() && frmselectcards::Tag.isEmpty() &&
                    Forms::isLoaded<frmchallengewaiting>();
         }},
        {other("ORROWINDCHALLENGE", "1"), "ORROWINDYES Zed 1", [] { return gintZdMatch == 1; }},
        {other("CWCHALLENGE", "0"), "CWCHALLENGEYES Zed 0",
         [] {
             // The mode field of the challenge decides gstrRandom, "0" here and "1" in the next
             // case. The board is prepared but the waiting box stays, because the request to pick
             // cards is still to come.
             return gintCwMatch == -1 && gstrRandom == "0" && Forms::get<frmcardwars>().Tag == "Zed" &&
                    Forms::isLoaded<frmchallengewaiting>();
         }},
        {other("CWCHALLENGE", "1"), "CWCHALLENGEYES Zed 1", [] { return gintCwMatch == -1 && gstrRandom == "1"; }},
        {other("TTTCHALLENGE"), "TTTCHALLENGEYES Zed",
         [] {
             // Tic-tac-toe needs no card selection, so its board opens at once and there is no
             // waiting box.
             return gintTttMatch == -1 && Forms::get<frmtictactoe>().isVisible() &&
                    !Forms::isLoaded<frmchallengewaiting>();
         }},
        {other("CONNECT4CHALLENGE"), "C4CHALLENGEYES Zed",
         [] { return gintC4Match == -1 && Forms::get<frmconnect4>().isVisible(); }},
        {other("MEMORYCHALLENGE"), "MEMORYCHALLENGEYES Zed",
         [] {
             // Spot 23 must already have a picture when the board appears.
             return gintMemoryMatch == -1 && Forms::get<frmmemory>().isVisible() &&
                    !Forms::get<frmmemory>().cardspot[23]->pixmap().isNull();
         }},
        {other("PRSCHALLENGE"), "PRSCHALLENGEYES Zed",
         [] { return gintPrsMatch == -1 && Forms::get<frmprs>().isVisible(); }},
        {other("MAKETRADE"), "INITIATETRADE Zed", [] { return Forms::get<frmtrading>().isVisible(); }},
    };
    // Enough cards of level 5 for the card war cases to pass the limit of 30.
    for (int i = 1; i <= 30; ++i)
        StoreCard(QStringLiteral("card%1").arg(i), 1, 5);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        // Set to true in each round, so the check for false below shows that every kind of
        // acceptance clears the challenger mark.
        con->creator = true;
        serve(c.line);
        openBox().accept_Click();
        EXPECT_EQ(sentLines(), QStringList{c.answer});
        EXPECT_TRUE(c.prepared());
        EXPECT_FALSE(con->creator);
        EXPECT_FALSE(Forms::isLoaded<frmchallenge>());
        EXPECT_FALSE(lobby->accept[0]->isHidden());
        // As after the Cairnfold acceptance: nothing pending, busy.
        EXPECT_EQ(gintChallengePending, 0);
        EXPECT_EQ(gintBusy, -1);
        // Back to the lobby for the next case, as the end of a match does.
        ClearMatchVariables(0);
        // Without leaving the busy state here, the next case's challenge would be refused with
        // code 4.
        SetLobbyActionsEnabled(1);
        // Orrowind and card war leave the waiting box loaded, and the tic-tac-toe case expects it
        // to be gone.
        Forms::unload<frmchallengewaiting>();
    }
}

TEST_F(Receivers, TheAcceptingPlayerSeesItsOwnSideWhateverItWasInTheLastMatch)
{
    // The boards that take the sides as they load; the one who accepts plays
    // the second side, whether the last match was challenged by this player
    // (the challenger mark still set) or by the other.
    const struct {
        // The board name only labels a failure. The paper-rock-scissors line appears twice because
        // two sets of captions are checked.
        const char *board;
        QString line;
        // A function, not a text, because the board does not exist until the challenge has been
        // accepted.
        std::function<QString(int side)> caption;  // what the board writes over a side
        const char *own;
        const char *other;
    } rows[] = {
        {"paper-rock-scissors", other("PRSCHALLENGE"),
         [](int n) { return Forms::get<frmprs>().lblsidecaption[n]->text(); }, "YOU", "OPPONENT"},
        {"paper-rock-scissors' scores", other("PRSCHALLENGE"),
         [](int n) { return Forms::get<frmprs>().lblscorecaption[n]->text(); }, "YOU", "OPPONENT"},
        {"memory", other("MEMORYCHALLENGE"),
         [](int n) { return Forms::get<frmmemory>().lblscorecaption[n]->text(); }, "YOU", "OPPONENT"},
        {"card war", other("CWCHALLENGE", "0"),
         [](int n) { return Forms::get<frmcardwars>().lblsidecaption[n]->text(); }, "YOUR CARDS",
         "OPPONENT'S CARDS"},
    };
    for (int i = 1; i <= 30; ++i)  // enough for a card war's hand
        StoreCard(QStringLiteral("card%1").arg(i), 1, 5);
    for (const auto &row : rows) {
        // Side 2 must be the player's own in both rounds. If the mark were cleared after the board
        // had loaded, the round with true would show the captions swapped.
        for (const bool challengedTheLastMatch : {true, false}) {
            SCOPED_TRACE(std::string(row.board) +
                         (challengedTheLastMatch ? ", after a match this player challenged" : ", after one it accepted"));
            con->creator = challengedTheLastMatch;
            serve(row.line);
            openBox().accept_Click();
            // The result is dropped on purpose: the call takes the acceptance line away, so it
            // does not turn up in a later comparison.
            sentLines();
            EXPECT_EQ(row.caption(2), row.own);
            EXPECT_EQ(row.caption(1), row.other);
            ClearMatchVariables(0);
            SetLobbyActionsEnabled(1);
            // The boards write their captions as they load, so one kept from the previous round
            // would show old captions and hide a mistake.
            for (auto unload : {Forms::unload<frmchallengewaiting>, Forms::unload<frmprs>, Forms::unload<frmmemory>,
                                Forms::unload<frmcardwars>})
                unload();
        }
    }

    // The list under "YOU" is the one that sends.
    con->creator = true;
    serve(other("PRSCHALLENGE"));
    openBox().accept_Click();
    sentLines();
    frmprs &board = Forms::get<frmprs>();
    ASSERT_EQ(board.lblsidecaption[2]->text(), "YOU");
    board.intplay = -1;  // a turn is open
    // Rows count from 0, so this picks the second entry, and its number is what the line PRSREADY
    // 1 carries. It is picked in the list of side 2; a board that read side 1 would not send it.
    board.player[2]->setCurrentRow(1);
    board.lblsubmit_Click();
    EXPECT_EQ(sentLines(), QStringList{"PRSREADY 1"});
}

TEST_F(Receivers, TheAnswerPictureOpensTheBoxOnlyWhileTheCountdownShowsANumber)
{
    // The picture is clicked before any tick, while the countdown has no number yet, so the box
    // must stay hidden.
    serve(other("PRSCHALLENGE"));
    emit lobby->accept[1]->Click();
    EXPECT_TRUE(Forms::get<frmchallenge>().isHidden()) << "not in the countdown's first second";
    tick();
    emit lobby->accept[0]->Click();
    EXPECT_TRUE(Forms::get<frmchallenge>().isHidden()) << "the idle picture does nothing";
    // Busy is set by hand for one click and then taken back. The same click works right
    // afterwards, so busy alone was what held it up.
    gintBusy = -1;
    emit lobby->accept[1]->Click();
    EXPECT_TRUE(Forms::get<frmchallenge>().isHidden()) << "nothing while busy";
    gintBusy = 0;
    emit lobby->accept[1]->Click();
    EXPECT_TRUE(Forms::get<frmchallenge>().isVisible());
    // The lobby's countdown is over: nothing is declined for want of time.
    for (int i = 0; i < 20; ++i)
        tick();
    // Twenty seconds are more than the fifteen after which an unopened challenge is declined with
    // code 7.
    EXPECT_EQ(sentLines(), QStringList());
}

TEST_F(Receivers, TheBoxCountsDownFromItsLoadAndKeepsWorkingAtZero)
{
    serve(other("TTTCHALLENGE"));
    frmchallenge &box = openBox();
    // openBox has advanced the clock by one second, and that first tick shows 120. After 119 more
    // the label stands at 1, and one further tick brings 0, so the box counts for 121 seconds from
    // its load.
    EXPECT_EQ(box.Label1->text(), "120") << "the first tick";
    for (int i = 0; i < 119; ++i)
        tick();
    EXPECT_EQ(box.Label1->text(), "1");
    tick();
    EXPECT_EQ(box.Label1->text(), "0");
    // The timer stops by itself at 0, so the label does not go below it. The box stays usable, and
    // the acceptance below is still sent.
    EXPECT_FALSE(box.Timer1->Enabled());
    EXPECT_TRUE(box.isVisible()) << "nothing closes";
    EXPECT_EQ(sentLines(), QStringList());
    box.accept_Click();
    EXPECT_EQ(sentLines(), QStringList{"TTTCHALLENGEYES Zed"});
}

TEST_F(Receivers, TheChallengersStatisticsOncePerBox)
{
    serve(other("MEMORYCHALLENGE"));
    frmchallenge &box = openBox();
    emit box.seestats->Click();
    // The box hides some time after the click, not within it, so the test waits for that before it
    // looks at anything else.
    ASSERT_TRUE(waitUntil([&] { return box.isHidden(); }));
    EXPECT_EQ(sentLines(), QStringList{"STATS Zed"});
    // The tag tells the statistics window where it was opened from; closing it with okay_Click
    // shows the box again.
    EXPECT_EQ(Forms::get<frmplayerstats>().Tag, "challenged");
    EXPECT_FALSE(box.seestats->isEnabled());
    EXPECT_TRUE(box.seestats->isHidden());
    Forms::get<frmplayerstats>().okay_Click();
    EXPECT_TRUE(box.isVisible()) << "the statistics window brings the box back";

    // The next challenge filled into a box may look again.
    box.accept_Click();
    sentLines();
    // Accepting made the player busy, and the next challenge would be refused with code 4 unless
    // the match state is cleared first.
    ClearMatchVariables(0);
    serve(other("PRSCHALLENGE"));
    EXPECT_TRUE(Forms::get<frmchallenge>().seestats->isEnabled());
}

TEST_F(Receivers, DeclinePopsUpTheChallengeMenuAndLeavesTheBoxAsItWas)
{
    QList<QMenu *> popups;
    // The replacement notes the menu instead of showing it, so no real popup waits for a choice.
    // It writes to the local popups list and is swapped back for the previous function once the
    // menu has been seen.
    const MenuPopper previous = setMenuPopper([&](QMenu *m, const QPoint &) { popups << m; });
    serve(other("TTTCHALLENGE"));
    frmchallenge &box = openBox();
    // Opening the box already played sndBeep, so the record is emptied to let the later check hear
    // the beep of the decline button.
    sounds.clear();
    emit box.decline->Click();
    // The menu comes up after the click has returned, so the test waits until the list is filled.
    ASSERT_TRUE(waitUntil([&] { return !popups.isEmpty(); }));
    setMenuPopper(previous);
    EXPECT_EQ(popups, QList<QMenu *>{Forms::get<frmmenu>().challenge});
    EXPECT_TRUE(played(sndBeep));
    // Dismissed without a choice: nothing changes.
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.Tag, "Zed");
    // The challenge still counts as pending, so the player can go on to accept it or decline it
    // later.
    EXPECT_EQ(gintChallengePending, -1);
    EXPECT_EQ(sentLines(), QStringList());
    // TearDown's list does not contain this form, so the test unloads it here.
    Forms::unload<frmmenu>();
}

}  // namespace
