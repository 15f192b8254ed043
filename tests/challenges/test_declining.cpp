// Refusals arriving over a scripted server (AUTODECLINE with every code, in
// every state of the lobby) and the challenge box's two decline items.
#include "boards/frmcardwars.h"
#include "challenges/challengemenu.h"
#include "cardmatch/frmplaying.h"
#include "cardmatch/frmselectcards.h"
#include "challenges/declining.h"
#include "challenges/frmchallenge.h"
#include "challenges/frmchallengewaiting.h"
#include "challenges/rules.h"

#include "core/frmmenu.h"
#include "core/ini.h"
#include "core/syshelpers.h"
#include "platform/clock.h"
#include "platform/colors.h"
#include "tests/core/frmcon_fixture.h"
#include "tests/support/richtextprobe.h"

#include <QFile>
#include <QMenu>
#include <QPointer>
#include <gtest/gtest.h>

using testutil::colourAt;
using testutil::waitUntil;

namespace {

// Plays refusals from a scripted server into a lobby that enter() has put into a chosen state, and
// triggers the two decline items of the challenge box. The texts below are written as the language
// file, each with a mark of its own, so a notice shows which entry it came from. After each line
// the tests look at the notice, the open windows, the global match state and what the client sent
// back. That state is global, so tests that run through several cases reset it between them.
const char *kDeclineLanguage =
    "[Main]\r\n"
    "challengeignore=T1 ignored\r\n"
    "challengewager=T2 wager\r\n"
    "challengeautodecline=T3 declines all\r\n"
    "challengereading=T4 busy\r\n"
    "challengeaway=T5 away\r\n"
    "challengepanel=T6 trade busy\r\n"
    "challengenoreply=T7 no reply\r\n"
    "challengedeclined=T8 declined\r\n"
    "challengenotenoughcards=T9 few cards\r\n"
    "cancelchallenge=T12 withdrawn\r\n"
    "cancelchallenge2=T13 no hand\r\n"
    "challengelvldifference=T14 levels\r\n"
    "challengetraderules=T15 trade rule\r\n"
    "ignore=is ignored now.\r\n"
    "[Blocks]\r\n"
    "declined=Declined\r\n"
    "ignore=Ignore\r\n"
    "error=Error\r\n";

// Codes 16 and 17 have no entry in the language file above; their texts come from the program and
// must match word for word.
const QString kText16 =
    "The user you tried to trade with or yourself cannot trade because you had a newdeck today.";
const QString kText17 =
    "The user you permitted is not of proper experience to play with the rules you have selected or because he "
    "had a newdeck";

// What the lobby is in when a refusal arrives.
enum class Before {
    Idle,             // nothing open
    Outgoing,         // this client's challenge waits behind the waiting box
    Incoming,         // a received challenge waits for the player's answer
    AcceptedWaiting,  // this client accepted; the waiting box stands
    Selecting,        // this client accepted; cards are being picked
    ChallengerSelecting,  // this client challenged; cards are being picked
    CardWarBoard,     // a card war's board is up, the selection is over
};

// Names the state in failure messages. The switch has no default, so a compiler can warn when a
// new state lacks a name; the last return serves values outside the enum.
const char *name(Before b)
{
    switch (b) {
    case Before::Idle: return "idle";
    case Before::Outgoing: return "outgoing";
    case Before::Incoming: return "incoming";
    case Before::AcceptedWaiting: return "accepted, waiting";
    case Before::Selecting: return "accepted, selecting";
    case Before::ChallengerSelecting: return "challenged, selecting";
    case Before::CardWarBoard: return "card war board";
    }
    return "";
}

class Declining : public frmcontest::FrmConTest {
protected:
    // The files are written before the connection and the lobby are created, so whatever these
    // read at the start is in place.
    void SetUp() override
    {
        FrmConTest::SetUp();
        folder.write("data/english.clt", kDeclineLanguage);
        // The content does not matter, the file only has to exist for the command sound to count
        // as played.
        folder.write("wavs/" + SoundFileName(sndCommand), "RIFF");
        gstrNick = QStringLiteral("alice");
        // The options file is named after the nick. Sounds are switched on here because one test
        // expects the command sound.
        folder.write("config/alice.kvc", "[Options]\r\nSounds=1\r\n");
        gChallengeRuleSet = ChallengeRuleSet::cleared();
        con = &connectTo(server);
        lobby = &Forms::get<frmchildchat>();
        gintSessionState = 1;
        lobby->chatin->setText(QString());
        // Records a menu instead of opening it on screen, where it would wait for a user. The
        // previous popper is kept so that it can be put back.
        previousPopper = setMenuPopper([this](QMenu *m, const QPoint &) { popups << m; });
    }

    void TearDown() override
    {
        // The recording popper captures this fixture, so it must be gone before the fixture is.
        setMenuPopper(previousPopper);
        unloadMatchWindows();
        Forms::unload<frmchallenge>();
        Forms::unload<frmchallengewaiting>();
        Forms::unload<frmmenu>();
        // A default rule set, not cleared(), which the tests use as the sign of a reset.
        gChallengeRuleSet = ChallengeRuleSet();
        FrmConTest::TearDown();
    }

    // A failure in here ends this helper only; the test goes on, and its later checks will fail as
    // well.
    void serve(const QStringList &lines) { ASSERT_TRUE(frmcontest::ServeLines(server, lines)); }

    // Every line the client sent from here on, up to a marker sent now.
    QStringList sentLines()
    {
        // Lines arrive in the order they were sent, so everything before the marker was sent
        // earlier. An empty result therefore proves silence without waiting for a time-out. A null
        // line, when nothing more comes, ends the loop too.
        con->SendToServer(QStringLiteral("MARK"));
        QStringList lines;
        for (QString line = server.nextLine(); !line.isNull() && line != "MARK"; line = server.nextLine())
            lines << line;
        return lines;
    }

    // A received challenge from bob, as the receivers leave it.
    frmchallenge &incomingFromBob()
    {
        frmchallenge &box = Forms::get<frmchallenge>();
        // The box's Tag is the name that the refusal and the ignore entry use.
        box.Tag = QStringLiteral("bob");
        box.Timer1->setInterval(1000);
        box.Timer1->setEnabled(true);
        gintChallengePending = -1;
        con->versus = QStringLiteral("bob");
        lobby->Start_timer();
        // Gives the countdown a visible rest, so that a stop, which empties the label, can be told
        // from a countdown that never ran.
        lobby->lbltimer->setText(QStringLiteral("9"));
        return box;
    }

    // Sets the windows and globals of a state directly instead of playing the messages that lead
    // there, so each case starts from a known point.
    void enter(Before before)
    {
        // Something of a match's rules in any case: a reset shows.
        gstrSame = QStringLiteral("1");
        // Anything but 0 will do, since rulesCleared() looks for the 0 that a reset writes.
        gintKvMatch = -1;
        switch (before) {
        case Before::Idle:
            break;
        case Before::Outgoing:
            // The creator flag is all that tells this state from AcceptedWaiting. It decides
            // whether code 12 counts: a withdrawal is for the player who was challenged, so it
            // does nothing here.
            con->creator = true;
            con->versus = QStringLiteral("bob");
            SetLobbyActionsEnabled(0);
            Forms::get<frmchallengewaiting>().show();
            break;
        case Before::Incoming:
            incomingFromBob();
            gintBusy = 0;
            break;
        case Before::AcceptedWaiting:
            con->creator = false;
            con->versus = QStringLiteral("bob");
            SetLobbyActionsEnabled(0);
            Forms::get<frmchallengewaiting>().show();
            break;
        case Before::Selecting:
        case Before::ChallengerSelecting:
            // The same windows for both sides; the flag alone makes code 12 close the match for
            // the player who accepted and not for the challenger.
            con->creator = before == Before::ChallengerSelecting;
            con->versus = QStringLiteral("bob");
            SetLobbyActionsEnabled(0);
            Forms::get<frmselectcards>();
            Forms::get<frmplaying>();
            break;
        case Before::CardWarBoard:
            con->creator = true;
            con->versus = QStringLiteral("bob");
            SetLobbyActionsEnabled(0);
            Forms::get<frmcardwars>();
            break;
        }
    }

    static void unloadMatchWindows()
    {
        Forms::unload<frmselectcards>();
        Forms::unload<frmplaying>();
        Forms::unload<frmcardwars>();
    }

    bool rulesCleared() const { return gChallengeRuleSet == ChallengeRuleSet::cleared() && gintKvMatch == 0; }
    // The countdown is over when the label is empty, the first accept button is back in place of
    // the second and the timer is off. isHidden reads the button's own flag, so the lobby need not
    // be on screen.
    bool countdownStopped() const
    {
        return lobby->lbltimer->text().isEmpty() && !lobby->accept[0]->isHidden() && lobby->accept[1]->isHidden() &&
               !lobby->Timer1->Enabled();
    }

    testsupport::ScriptedServer server;
    frmCon *con = nullptr;
    frmchildchat *lobby = nullptr;
    QList<QMenu *> popups;
    MenuPopper previousPopper;
};

}  // namespace

TEST_F(Declining, EveryCodeWritesItsNoticeInItsColour)
{
    struct Row {
        const char *code;
        QString text;
        long colour;
    };
    const Row rows[] = {
        {"1", "T1 ignored", platform::clrGrey},        {"2", "T2 wager", platform::clrGrey},
        {"3", "T3 declines all", platform::clrGrey},   {"4", "T4 busy", platform::clrGrey},
        {"5", "T5 away", platform::clrGrey},           {"6", "T6 trade busy", platform::clrGrey},
        {"7", "T7 no reply", platform::clrGrey},       {"8", "T8 declined", platform::clrGrey},
        {"9", "T9 few cards", platform::clrGrey},      {"12", "T12 withdrawn", platform::clrGrey},
        {"13", "T13 no hand", platform::clrGrey},      {"14", "T14 levels", platform::clrGrey},
        {"15", "T15 trade rule", platform::clrGrey},   {"16", kText16, platform::vbRed},
        {"17", kText17, platform::vbRed},
    };
    // Ties the table to the program's list of codes: a code added there without a row here fails
    // at once.
    ASSERT_EQ(challenges::AutoDeclineCodes().size(), std::size(rows));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.code);
        lobby->chatin->setText(QString());
        serve({QStringLiteral("AUTODECLINE ") + row.code + " bob"});
        const QString shown = lobby->chatin->Text();
        EXPECT_TRUE(shown.startsWith("<Declined>  " + row.text + " ")) << shown.toStdString();
        EXPECT_EQ(shown.count("\r\n"), 1);
        // Looks at the first letter of the text; the check after it looks at the first character
        // of the line, so tag and text must share the colour.
        EXPECT_EQ(colourAt(*lobby->chatin, int(shown.indexOf(row.text))), row.colour);
        EXPECT_EQ(colourAt(*lobby->chatin, 0), row.colour) << "the tag's brackets";
    }
}

TEST_F(Declining, CodesOutsideTheTableChangeNothing)
{
    // The waiting box gives a wrongly accepted code something to close. One call is enough,
    // because none of the lines may change anything.
    enter(Before::Outgoing);
    // The code is compared as text: "08", "1x" and "12.0" would pass as numbers but are not in the
    // table. Two blanks make the word after the command empty.
    for (const char *line : {"AUTODECLINE 0 bob", "AUTODECLINE 10", "AUTODECLINE 11", "AUTODECLINE 08",
                             "AUTODECLINE 18", "AUTODECLINE", "AUTODECLINE  1", "AUTODECLINE 1x", "AUTODECLINE -1",
                             "AUTODECLINE 12.0"}) {
        SCOPED_TRACE(line);
        serve({QString::fromLatin1(line)});
        EXPECT_EQ(lobby->chatin->Text(), "");
        EXPECT_TRUE(Forms::isLoaded<frmchallengewaiting>());
        EXPECT_EQ(gintBusy, -1);
        EXPECT_EQ(gstrSame, "1");
    }
    EXPECT_TRUE(sentLines().isEmpty());
}

// Which refusal ends what, and which finds nothing of its own to end.
TEST_F(Declining, EachCodeActsOnlyOnWhatItEnds)
{
    // What a code is expected to do beyond its notice, which is checked in every case.
    struct After {
        bool acts;           // the rules reset and the lobby actions on
        bool waitingLoaded;  // the waiting box still stands
        bool incomingClosed; // the incoming box is gone and its countdown stopped
        bool matchClosed;    // card selection and every card board closed
    };
    struct Row {
        Before before;
        std::vector<const char *> codes;
        After after;
    };
    // The codes that answer a challenge. 12, the withdrawal, and 13, the missing hand, are not
    // among them because they act on other states and have rows of their own.
    const std::vector<const char *> refusals = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "14", "15", "16", "17"};
    const Row rows[] = {
        // A refusal for a challenge this client no longer has: notice only.
        {Before::Idle, refusals, {false, false, false, false}},
        {Before::Idle, {"12", "13"}, {false, false, false, false}},
        {Before::Outgoing, refusals, {true, false, false, false}},
        {Before::Outgoing, {"13"}, {true, false, false, false}},
        // The other player cannot withdraw this client's challenge.
        {Before::Outgoing, {"12"}, {false, true, false, false}},
        // A refusal meant for someone else's challenge leaves the pending one.
        {Before::Incoming, refusals, {false, false, false, false}},
        {Before::Incoming, {"13"}, {false, false, false, false}},
        {Before::Incoming, {"12"}, {true, false, true, false}},
        {Before::AcceptedWaiting, refusals, {true, false, false, false}},
        {Before::AcceptedWaiting, {"13"}, {true, false, false, false}},
        // Withdrawn after this client accepted: the waiting box stays.
        {Before::AcceptedWaiting, {"12"}, {true, true, false, false}},
        {Before::Selecting, {"12"}, {true, false, false, true}},
        {Before::Selecting, {"13"}, {true, false, false, true}},
        {Before::Selecting, refusals, {false, false, false, false}},
        {Before::ChallengerSelecting, {"13"}, {true, false, false, true}},
        {Before::ChallengerSelecting, {"12"}, {false, false, false, false}},
        {Before::CardWarBoard, {"13"}, {true, false, false, true}},
        {Before::CardWarBoard, {"12"}, {false, false, false, false}},
    };
    for (const Row &row : rows) {
        for (const char *code : row.codes) {
            SCOPED_TRACE(std::string(name(row.before)) + ", code " + code);
            enter(row.before);
            // Read after enter() and before the line is served, as are the busy state and the open
            // match windows, because the refusal may change all of them.
            const bool wasWaiting = Forms::isLoaded<frmchallengewaiting>();
            const int busyBefore = gintBusy;
            lobby->chatin->setText(QString());
            // The match windows are only checked in states that opened some; elsewhere matchClosed
            // has nothing to describe.
            const bool wasInMatch = Forms::isLoaded<frmselectcards>() || Forms::isLoaded<frmcardwars>();

            serve({QStringLiteral("AUTODECLINE ") + code});

            EXPECT_EQ(lobby->chatin->Text().count("<Declined>"), 1) << "the notice is always written";
            if (row.after.acts) {
                EXPECT_TRUE(rulesCleared());
                EXPECT_EQ(gintBusy, 0);
                EXPECT_TRUE(lobby->challenge->isEnabled());
            } else {
                // The mark that enter() left in the rules must still be there, and the lobby as
                // busy as before: 0 for an incoming challenge, -1 for an outgoing one.
                EXPECT_EQ(gstrSame, "1");
                EXPECT_EQ(gintBusy, busyBefore);
            }
            EXPECT_EQ(Forms::isLoaded<frmchallengewaiting>(), row.after.waitingLoaded && wasWaiting);
            if (row.before == Before::Incoming) {
                EXPECT_EQ(!Forms::isLoaded<frmchallenge>(), row.after.incomingClosed);
                // Pending goes from -1 to 0 only with code 12; other refusals leave the box, its
                // countdown and this flag as they were.
                EXPECT_EQ(gintChallengePending, row.after.incomingClosed ? 0 : -1);
                EXPECT_EQ(countdownStopped(), row.after.incomingClosed);
            }
            if (wasInMatch) {
                const bool anyLoaded = Forms::isLoaded<frmselectcards>() || Forms::isLoaded<frmplaying>() ||
                                       Forms::isLoaded<frmcardwars>();
                EXPECT_EQ(!anyLoaded, row.after.matchClosed);
            }
            EXPECT_FALSE(Forms::isLoaded<frmchallenge>() && row.before != Before::Incoming);
            // Two clients answering each other's refusals would never stop, so a refusal must stay
            // without reply.
            EXPECT_TRUE(sentLines().isEmpty()) << "no refusal is answered";

            // Clean slate for the next row.
            Forms::unload<frmchallenge>();
            Forms::unload<frmchallengewaiting>();
            // Rules, busy state and pending flag are global and would otherwise reach the next
            // code. The incoming timer is stopped below for the same reason: it must not run out
            // during a later case.
            ClearMatchVariables(0);
            SetLobbyActionsEnabled(1);
            gintChallengePending = 0;
            unloadMatchWindows();
            con->creator = false;
            lobby->Timer1->setEnabled(false);
            lobby->lbltimer->clear();
        }
    }
    EXPECT_TRUE(boxes.records().empty());
    EXPECT_FALSE(platform::programEnded());
}

TEST_F(Declining, TwoRefusalsInARowLeaveTheLobbyIdle)
{
    enter(Before::Outgoing);
    // The first refusal closes the waiting box and frees the lobby, so the second finds an idle
    // lobby and only adds its notice.
    serve({"AUTODECLINE 4", "AUTODECLINE 7"});
    EXPECT_EQ(lobby->chatin->Text().count("<Declined>"), 2);
    EXPECT_FALSE(Forms::isLoaded<frmchallengewaiting>());
    EXPECT_EQ(gintBusy, 0);
    EXPECT_TRUE(lobby->challenge->isEnabled());
    EXPECT_TRUE(boxes.records().empty());
}

TEST_F(Declining, WithdrawalStopsTheCountdownSoNoTimeOutFollows)
{
    // Has to exist before the lobby is loaded again below, since the timers take up the clock that
    // is in force when they are made.
    platform::FakeClockGuard clock;
    // The lobby's timers must run on the fake clock: load it afresh.
    Forms::unload<frmchildchat>();
    // The fixture's pointer referred to the lobby just unloaded, so it is set anew before
    // incomingFromBob() uses it.
    lobby = &Forms::get<frmchildchat>();
    incomingFromBob();
    serve({"AUTODECLINE 12"});
    EXPECT_FALSE(Forms::isLoaded<frmchallenge>());
    // Twenty seconds of fake time, well past a countdown that has 9 on its label, so a timer still
    // running would have sent its refusal.
    clock->advance(20000);
    EXPECT_TRUE(sentLines().isEmpty()) << "no code 7 for a withdrawn challenge";
    Forms::unload<frmchildchat>();  // its timers run on this test's clock
}

TEST_F(Declining, DeclineSendsCodeEightAndEndsTheChallenge)
{
    frmchallenge &box = incomingFromBob();
    // Busy on purpose, so that the 0 checked below shows the decline freeing the lobby.
    gintBusy = -1;
    // A QPointer turns null when its object is deleted, so the box can be asked about after the
    // decline has closed it.
    QPointer<frmchallenge> watch(&box);
    // Triggers the menu's action directly, so no menu has to be opened.
    MenuItems<challenges::DeclineMenu>().decline->trigger();

    EXPECT_EQ(sentLines(), QStringList{"AUTODECLINE 8 bob"});
    EXPECT_TRUE(Forms::isGone(watch.data()));
    EXPECT_TRUE(countdownStopped());
    EXPECT_EQ(gintChallengePending, 0);
    EXPECT_EQ(gintBusy, 0);
    EXPECT_TRUE(lobby->challenge->isEnabled());
    EXPECT_TRUE(played(sndCommand));
    // A plain decline must leave the ignore list alone; a key that is not there reads as empty.
    EXPECT_EQ(ReadIni("Ignore", "bob", folder.path() + "/config/alice.kvc"), "");
    EXPECT_EQ(lobby->chatin->Text(), "");
}

TEST_F(Declining, DeclineAndIgnoreWritesTheChallengerToTheIgnoreList)
{
    struct Row {
        QString tag;
        QString sent;
        QString notice;  // "" none
    };
    const Row rows[] = {
        {"bob", "AUTODECLINE 8 bob", "<Ignore> bob is ignored now. "},
        // Nobody to ignore: the refusal still goes to the server.
        {"", "AUTODECLINE 8 ", ""},
        // A name the options file cannot hold as a key is not written, and
        // not announced as ignored.
        {"b=ob", "AUTODECLINE 8 b=ob", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.tag.toStdString());
        frmchallenge &box = incomingFromBob();
        // Replaces the name in the box only; con->versus stays bob. The name in the sent line must
        // therefore come from the Tag.
        box.Tag = row.tag;
        gintBusy = -1;
        lobby->chatin->setText(QString());
        MenuItems<challenges::DeclineMenu>().IDecline->trigger();

        // With an empty Tag the line keeps its trailing blank and still goes out.
        EXPECT_EQ(sentLines(), QStringList{row.sent});
        EXPECT_FALSE(Forms::isLoaded<frmchallenge>());
        EXPECT_TRUE(countdownStopped());
        EXPECT_EQ(gintChallengePending, 0);
        EXPECT_EQ(gintBusy, 0);
        EXPECT_TRUE(lobby->isEnabled());
        EXPECT_TRUE(lobby->challenge->isEnabled());
        const QString shown = lobby->chatin->Text();
        if (row.notice.isEmpty()) {
            EXPECT_EQ(shown, "");
        } else {
            EXPECT_TRUE(shown.startsWith(row.notice)) << shown.toStdString();
            EXPECT_EQ(colourAt(*lobby->chatin, int(shown.indexOf("bob"))), platform::clrLightOrange);
        }
    }
    const QString options = folder.path() + "/config/alice.kvc";
    EXPECT_EQ(ReadIni("Ignore", "bob", options), "1");
    // The file is read raw because a lookup could not show these entries: "b=ob=1" would read back
    // as key b with value ob=1.
    QFile file(options);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_FALSE(written.contains("b=ob"));
    // A line starting with '=' would be an entry with an empty key, written for the row without a
    // name.
    EXPECT_FALSE(written.contains("\r\n=1"));
}

TEST_F(Declining, TheDeclineButtonPopsUpBothItems)
{
    // Ends in the popper set by SetUp, so the menu is recorded and not shown.
    challenges::ShowDeclineMenu(QPoint(10, 10));
    ASSERT_EQ(popups.size(), 1);
    frmmenu &menu = Forms::get<frmmenu>();
    // The same menu object that frmmenu owns, not a copy with the same items.
    EXPECT_EQ(popups[0], menu.challenge);
    QStringList items;
    for (QAction *a : menu.challenge->actions())
        items << a->text();
    EXPECT_EQ(items, (QStringList{"Decline", "Decline and Ignore this user"}));
}
