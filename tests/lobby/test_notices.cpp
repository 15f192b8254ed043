// The server's lobby notices as they arrive over the connection: departures
// and the player list, match results, game starts, new decks, blocks, game
// modes, request answers, where-answers, server sounds and advertisements.
#include "tests/support/richtextprobe.h"
#include "tests/core/frmcon_fixture.h"

#include "core/cards.h"
#include "lobby/notices.h"
#include "platform/clock.h"
#include "platform/colors.h"
#include "platform/richtextbox.h"

#include <QComboBox>
#include <QLabel>
#include <QTextCursor>
#include <QTextDocument>

using platform::RichTextBox;
using testsupport::ScriptedServer;

using testutil::colourAt;
using testutil::formatAt;

namespace {

using platform::clrDarkYellow;
using platform::clrLightBlue;
using platform::vbWhite;

// Written out as data/english.clt, so the tests expect exactly these words. The Match keys do not
// follow the type numbers of a MATCH line throughout: type 1 is shown as Match2 "Ranked", 2 as
// Match3 "Wager" and 3 as Match1 "Plain", while 4 to 7 use the key of the same number.
const char *kNoticeLanguage =
    "[Main]\r\n"
    "parted=has left\r\n"
    "Match1=Plain\r\nMatch2=Ranked\r\nMatch3=Wager\r\nMatch4=Ladder\r\nMatch5=Cup\r\nMatch6=Side\r\n"
    "Match7=Friendly\r\n"
    "defeats=beats\r\nties=draws with\r\n"
    "gotanewdeck=got a new deck\r\n"
    "gamekv=play Cairnfold\r\ngamezd=play Orrowind\r\ngamecw=play card war\r\ngamettt=play tic-tac-toe\r\n"
    "gamememory=play memory\r\ngameprs=play paper-rock-scissors\r\n"
    "allgames=All games open\r\nkvonly=Cairnfold only\r\nzdonly=Orrowind only\r\ncwonly=Card war only\r\n"
    "[Blocks]\r\n"
    "part=Part\r\ndeck=Deck\r\nugame=Game\r\nand=and\r\ngames=Games\r\n";

// Joins a scripted server to a real lobby form. A test sets options and list entries, passes raw
// protocol lines to serve(), and then reads the chat box, the player list, the globals or the
// recorded sounds. Most expected texts are compared whole, so a changed blank or line end in a
// notice fails here.
class LobbyNotices : public frmcontest::FrmConTest {
protected:
    // The files and the nickname come before the lobby and the connection, so both start with them
    // in place. The chat is emptied last, so whatever was written while connecting does not count
    // in a test's expected text.
    void SetUp() override
    {
        FrmConTest::SetUp();
        folder.write("data/english.clt", kNoticeLanguage);
        // The files hold only a stub, because the tests look at which file names were asked for
        // and not at what is heard.
        for (int id : {11, 53})
            folder.write("wavs/" + SoundFileName(id), "RIFF");
        gstrNick = QStringLiteral("alice");
        lobby = &Forms::get<frmchildchat>();
        // Match and new deck notices are written only in this state; with 0 they leave the chat
        // empty.
        gintSessionState = 1;
        con = &connectTo(server);
        lobby->chatin->setText(QString());
    }

    // The card collection is global. Left filled, it would shift the indices in the next test that
    // adds cards and counts them from 1.
    void TearDown() override
    {
        CardCollection.reset();
        FrmConTest::TearDown();
    }

    // Sends the lines, then a PING: once its answer is back, every line before
    // it has been handled.
    void serve(const QStringList &lines)
    {
        // A fatal assertion returns only from this helper. The calling test runs on after a
        // failure here, so its later expectations may fail as a consequence.
        ASSERT_TRUE(frmcontest::ServeLines(server, lines));
    }

    // The file is named after the nickname given in SetUp, so the two must change together. A test
    // may rewrite it between lines on the same connection, and the next notice is expected to
    // follow the new value.
    void setOptions(const QByteArray &ini) { folder.write(QStringLiteral("config/alice.kvc"), ini); }
    QString chatText() const { return lobby->chatin->Text(); }

    // Fills through AddItem, which puts entries in sorted order, and sets the count label to
    // match. Code that later adds entries with insertItem has to set the label again itself.
    void fillList(const QStringList &entries)
    {
        lobby->playerlist->Clear();
        for (const QString &e : entries)
            lobby->playerlist->AddItem(e);
        lobby->lblactive->setText(QString::number(entries.size()));
    }
    // Entries come in the list's own order with their rank marks, so a comparison also checks the
    // sorting.
    QStringList listed() const
    {
        QStringList out;
        for (int i = 0; i < lobby->playerlist->ListCount(); ++i)
            out << lobby->playerlist->List(i);
        return out;
    }

    // No test here advances the clock, so the time at the end of a notice stays 12:00:00 and can
    // be compared literally.
    platform::FakeClockGuard clock;
    ScriptedServer server;
    // Belongs to Forms, not to the fixture. A test that unloads the form has to drop this pointer
    // too.
    frmchildchat *lobby = nullptr;
    frmCon *con = nullptr;
};

// --- Departures -------------------------------------------------------------

TEST_F(LobbyNotices, DepartureRemovesTheEntryBehindEachRankMarkButNotHash)
{
    // Part notices are off without this option, and the empty chat expected for "#bob" would then
    // prove nothing.
    setOptions("[Chat]\r\nShowJoinPart=1\r\n");
    struct Case {
        const char *entry;
        bool removed;
    };
    // "+", "@" and "*" are stripped before the nickname is compared. "#" is not, so "#bob" stays
    // when bob leaves.
    const Case cases[] = {{"+bob", true}, {"@bob", true}, {"*bob", true}, {"bob", true}, {"#bob", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        lobby->chatin->setText(QString());
        fillList({QString::fromLatin1(c.entry), "carol", "+dave"});
        serve({"REMPLAYER bob"});
        if (c.removed) {
            // "carol" went in before "+dave" but comes out after it, because "+" sorts ahead of
            // the letters.
            EXPECT_EQ(listed(), QStringList({"+dave", "carol"}));
            EXPECT_FALSE(lobby->playerlist->containsNick("bob"));
            EXPECT_EQ(lobby->lblactive->text(), "2");
            EXPECT_TRUE(chatText().startsWith("<Part> bob has left 12:00:00\r\n")) << chatText().toStdString();
        } else {
            EXPECT_EQ(listed().size(), 3);
            EXPECT_TRUE(listed().contains(QString::fromLatin1(c.entry)));
            EXPECT_EQ(lobby->lblactive->text(), "3");
            EXPECT_EQ(chatText(), "");
        }
        EXPECT_TRUE(lobby->playerlist->containsNick("carol"));
        // containsNick looks behind the rank mark: the entry reads "+dave", yet "dave" is found.
        EXPECT_TRUE(lobby->playerlist->containsNick("dave"));
    }
}

TEST_F(LobbyNotices, DepartureRemovesEveryMatchCountsThemAndLeavesOtherNicksAlone)
{
    setOptions("[Chat]\r\nShowJoinPart=1\r\n");
    // Seven entries, of which "bob", "@bob" and "+bob" match. "Bob" differs in case, while "bobby"
    // and "xbob" merely contain the name, so four stay.
    fillList({"bob", "@bob", "Bob", "bobby", "xbob", "+bob", "carol"});
    serve({"REMPLAYER bob"});
    EXPECT_EQ(listed(), QStringList({"Bob", "bobby", "carol", "xbob"}));
    EXPECT_TRUE(lobby->playerlist->containsNick("Bob"));
    EXPECT_FALSE(lobby->playerlist->containsNick("bob"));
    EXPECT_EQ(lobby->lblactive->text(), "4");
    // There is one notice for each removed entry, not one for each REMPLAYER line.
    EXPECT_EQ(chatText().count("<Part> bob has left"), 3);
}

TEST_F(LobbyNotices, DepartureFindsAnEntryPutOutOfTheListsOrder)
{
    // The departure looks entries up by the sorted order; one put in by other
    // means, out of that order, still goes.
    fillList({"@amy", "carol"});
    // insertItem takes the given position as it is, so "bob" lands behind "carol", where a search
    // by sorted order would not look for it.
    lobby->playerlist->insertItem(2, QStringLiteral("bob"));
    lobby->playerlist->insertItem(0, QStringLiteral("+bob"));
    // insertItem does not touch the label, so it is brought up to the four entries by hand; two
    // removals then have to leave 2.
    lobby->lblactive->setText(QStringLiteral("4"));
    serve({"REMPLAYER bob"});
    EXPECT_EQ(listed(), QStringList({"@amy", "carol"}));
    EXPECT_FALSE(lobby->playerlist->containsNick("bob"));
    EXPECT_EQ(lobby->lblactive->text(), "2");
}

TEST_F(LobbyNotices, DepartureRemovesEveryCopyOfEachEntryInOrderOrNot)
{
    setOptions("[Chat]\r\nShowJoinPart=1\r\n");
    struct Case {
        const char *name;
        QStringList sorted;    // put in by the list's own insert
        QStringList unsorted;  // put in at the top, out of the sorted order
        QStringList left;
    };
    // In the first row six entries go in and four match, leaving "#bob" and "BOB" and four
    // notices. In the second the list reads bob, amy, bob, carol before the departure, so a search
    // that stops at the sorted copy would leave the one at the top.
    const Case cases[] = {
        {"copies of the bare and a ranked entry",
         {"bob", "bob", "+bob", "+bob", "#bob", "BOB"}, {}, {"#bob", "BOB"}},
        {"one copy in order, one out of it", {"amy", "bob", "carol"}, {"bob"}, {"amy", "carol"}},
        {"a ranked entry only out of order", {"amy", "bob"}, {"*bob"}, {"amy"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        lobby->chatin->setText(QString());
        fillList(c.sorted);
        for (const QString &entry : c.unsorted)
            lobby->playerlist->insertItem(0, entry);
        // Serves twice: as the starting count for the label, and to work out the number of
        // notices, which is the entries before less those left.
        const qsizetype before = c.sorted.size() + c.unsorted.size();
        lobby->lblactive->setText(QString::number(before));
        serve({"REMPLAYER bob"});
        QStringList left = listed();
        // Sorted here so that the comparison does not depend on where the remaining entries stand.
        left.sort();
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(lobby->lblactive->text(), QString::number(c.left.size()));
        EXPECT_EQ(chatText().count("<Part> bob has left"), before - c.left.size());
        // Where "#bob" stays, either answer of containsNick is accepted; in the other rows the
        // nickname must be gone.
        EXPECT_FALSE(lobby->playerlist->containsNick("bob") && !c.left.contains("#bob"));
    }
}

TEST_F(LobbyNotices, DepartingNickIsTheWholeRestOfTheLine)
{
    // Cutting the line at its blanks would remove "big" or "bob" instead of the one entry that has
    // both words.
    fillList({"big bob", "big", "bob"});
    serve({"REMPLAYER big bob"});
    EXPECT_EQ(listed(), QStringList({"big", "bob"}));
    // A nickname that is empty or one blank changes nothing.
    fillList({" ", "bob"});
    // The third line carries a single blank as its nickname, which would match the entry " " if it
    // were not ignored.
    serve({"REMPLAYER", "REMPLAYER ", "REMPLAYER  "});
    EXPECT_EQ(listed().size(), 2);
    EXPECT_EQ(lobby->lblactive->text(), "2");
}

TEST_F(LobbyNotices, PartNoticeOnlyWhenShowJoinPartIsExactlyOne)
{
    // "01" equals one as a number but shows no notice, so the option is compared as text. The
    // entry leaves the list in all four rows; the option decides only about the notice.
    const struct {
        const char *options;
        bool shown;
    } cases[] = {{"", false}, {"[Chat]\r\nShowJoinPart=0\r\n", false}, {"[Chat]\r\nShowJoinPart=01\r\n", false},
                 {"[Chat]\r\nShowJoinPart=1\r\n", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options);
        setOptions(c.options);
        lobby->chatin->setText(QString());
        fillList({"bob"});
        serve({"REMPLAYER bob"});
        EXPECT_EQ(listed(), QStringList());
        EXPECT_EQ(lobby->lblactive->text(), "0");
        EXPECT_EQ(chatText().contains("has left"), c.shown);
    }
}

// --- Match results ----------------------------------------------------------

TEST_F(LobbyNotices, MatchLineNamesTheTypeAndTheResult)
{
    // The types 8, 0 and "x" have no name, yet the line is still written, with empty angle
    // brackets in front.
    const struct {
        const char *type;
        const char *text;
    } types[] = {{"1", "Ranked"}, {"2", "Wager"},    {"3", "Plain"}, {"4", "Ladder"}, {"5", "Cup"},
                 {"6", "Side"},   {"7", "Friendly"}, {"8", ""},      {"0", ""},       {"x", ""}};
    for (const auto &t : types) {
        SCOPED_TRACE(t.type);
        lobby->chatin->setText(QString());
        // The fields are the two players, their scores and the type. Unlike the other notices, a
        // match line has no time and ends in a blank before the line end.
        serve({QStringLiteral("MATCH alice bob 3 1 ") + t.type});
        EXPECT_EQ(chatText(), QStringLiteral("<") + t.text + "> alice beats bob Score: 3-1 \r\n");
    }
    lobby->chatin->setText(QString());
    // Equal scores choose the "ties" text in place of "defeats"; the rest of the line is built the
    // same way.
    serve({"MATCH alice bob 5 5 1"});
    EXPECT_EQ(chatText(), "<Ranked> alice draws with bob Score: 5-5 \r\n");
}

TEST_F(LobbyNotices, MatchLineColoursAndStyles)
{
    // Short names keep the lookups below clear: "al" does not occur in "<Plain>", so its first
    // match is the player at position 8.
    serve({"MATCH al bo 2 0 3"});
    const QString text = chatText();
    ASSERT_EQ(text, "<Plain> al beats bo Score: 2-0 \r\n");
    const RichTextBox &d = *lobby->chatin;
    EXPECT_EQ(colourAt(d, 0), clrDarkYellow);  // "<"
    EXPECT_EQ(colourAt(d, 1), vbWhite);  // type
    EXPECT_TRUE(formatAt(d, 1).fontWeight() >= QFont::Bold);
    EXPECT_EQ(colourAt(d, text.indexOf("al")), vbWhite);
    EXPECT_EQ(colourAt(d, text.indexOf("beats")), clrDarkYellow);
    EXPECT_FALSE(formatAt(d, text.indexOf("beats")).fontWeight() >= QFont::Bold);
    // "Score" starts at 20 here, so 25 is the colon and 27 the first digit of "2-0". The underline
    // has to end before the colon, while bold goes on through it.
    const int score = text.indexOf("Score");
    EXPECT_TRUE(formatAt(d, score).fontUnderline());
    EXPECT_FALSE(formatAt(d, score + 5).fontUnderline());  // ":"
    EXPECT_TRUE(formatAt(d, score + 5).fontWeight() >= QFont::Bold);
    EXPECT_EQ(colourAt(d, score + 7), clrDarkYellow);  // the scores
}

TEST_F(LobbyNotices, MatchLineTrimsTheChatAsEveryNoticeDoes)
{
    // Over the limit still after one old line goes: a second goes, no third.
    QString full = QStringLiteral("aaaaaaaa\r\nbbbbbbbb\r\ncccccccc\r\n");
    // Three lines of 10 characters, then 150 of 100 (98 letters and the line end), give 30 + 15000
    // = 15030. The short lines at the top show exactly how many were dropped.
    while (full.size() < 15030)
        full += QString(98, u'x') + QStringLiteral("\r\n");
    // One notice with a time and one without, since both have to go through the same trimming.
    for (const char *line : {"MATCH alice bob 3 1 1", "DECKCOMMAND bob"}) {
        SCOPED_TRACE(line);
        lobby->chatin->setText(full);
        // Makes sure that the box counts a line end as two characters, as the string does;
        // otherwise the sum above would not hold.
        ASSERT_EQ(lobby->chatin->Length(), 15030);
        serve({QLatin1String(line)});
        // The blank in front of the third line is part of the expected result: trimming leaves it
        // where the dropped lines stood.
        EXPECT_TRUE(chatText().startsWith(" cccccccc\r\nxxx")) << chatText().left(30).toStdString();
    }
}

TEST_F(LobbyNotices, MatchAndDeckNoticesWaitForTheLobbyState)
{
    gintSessionState = 0;
    serve({"MATCH alice bob 3 1 1", "DECKCOMMAND bob"});
    EXPECT_EQ(chatText(), "");
    // The chat afterwards holds only the notice sent from here on. Those that came in state 0 were
    // dropped, not kept for later.
    gintSessionState = 1;
    serve({"DECKCOMMAND bob"});
    EXPECT_EQ(chatText(), "<Deck> bob got a new deck 12:00:00\r\n");
}

// --- Other notices ----------------------------------------------------------

TEST_F(LobbyNotices, ChallengeStartNamesTheGameOrWritesNothing)
{
    // Codes 1 to 6 take their words from the language file. Code 7 has no entry there, and its
    // text is a fixed one.
    const struct {
        const char *code;
        const char *game;
    } cases[] = {{"1", "play Cairnfold"},      {"2", "play Orrowind"},   {"3", "play card war"},
                 {"4", "play tic-tac-toe"},    {"5", "play memory"},     {"6", "play paper-rock-scissors"},
                 {"7", "have started a game of connect 4"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        lobby->chatin->setText(QString());
        serve({QStringLiteral("CHALLENGESTART ann ben ") + c.code});
        EXPECT_EQ(chatText(), QStringLiteral("<Game>  ann and ben ") + c.game + " 12:00:00\r\n");
    }
    lobby->chatin->setText(QString());
    // An unknown code, a missing code and a line with no fields are served together; a notice from
    // any of the three would show in the chat.
    serve({"CHALLENGESTART ann ben 8", "CHALLENGESTART ann ben", "CHALLENGESTART"});
    EXPECT_EQ(chatText(), "");
}

TEST_F(LobbyNotices, AddBlockDecodesOnlyItsTextAndTakesTheColourAsANumber)
{
    // The fields are tag, name, text and colour. The first two keep their "%20" as sent and only
    // the third is decoded. 65280 is 0x00FF00.
    serve({"ADDBLOCK Ad%20min big%20name hello%20there 65280"});
    EXPECT_EQ(chatText(), "<Ad%20min> big%20name hello there 12:00:00\r\n");
    EXPECT_EQ(colourAt(*lobby->chatin, 0), 0x00FF00);
    lobby->chatin->setText(QString());
    // A colour that is no number counts as 0, and the block is written all the same.
    serve({"ADDBLOCK Tag b text red"});
    EXPECT_EQ(colourAt(*lobby->chatin, 0), 0);
}

TEST_F(LobbyNotices, GameModesSetTheFlagsAndPlayTheirSound)
{
    setOptions("[Options]\r\nSounds=1\r\n");
    serve({"KVOGAMES"});
    // The three flags exclude one another: each mode sets its own and clears the one before, and
    // ALLGAMES clears them all.
    EXPECT_EQ(gintKvOnly, 1);
    EXPECT_EQ(gintZdOnly, 0);
    EXPECT_EQ(gintCwOnly, 0);
    EXPECT_EQ(chatText(), "<Games>  Cairnfold only 12:00:00\r\n");
    EXPECT_TRUE(played(11));
    serve({"ORROWINDGAMES"});
    EXPECT_EQ(gintKvOnly, 0);
    EXPECT_EQ(gintZdOnly, 1);
    serve({"CWGAMES"});
    EXPECT_EQ(gintZdOnly, 0);
    EXPECT_EQ(gintCwOnly, 1);
    // Emptied so that the full comparison below sees the sound of ALLGAMES alone.
    sounds.clear();
    serve({"ALLGAMES"});
    EXPECT_EQ(gintKvOnly + gintZdOnly + gintCwOnly, 0);
    // Only the end is compared, because the notices of the earlier modes are still in the chat.
    EXPECT_TRUE(chatText().endsWith("<Games>  All games open 12:00:00\r\n"));
    EXPECT_EQ(sounds, QStringList({"requestlog.wav"}));
}

TEST_F(LobbyNotices, NewDeckAnswersEnableTheCardListAgain)
{
    // Switched off by hand, so that only the server's answer can have switched it on again.
    lobby->cmbcards->setEnabled(false);
    lobby->lblgp->setText("1234");
    serve({"WORDCOMMAND 1"});
    EXPECT_TRUE(lobby->cmbcards->isEnabled());
    EXPECT_EQ(lobby->lblgp->text(), "0");
    EXPECT_EQ(chatText(),
              "<Received>  Your newdeck has been received.  Remember you are only allowed 2 per day 12:00:00\r\n");

    lobby->cmbcards->setEnabled(false);
    lobby->chatin->setText(QString());
    // A refusal gives the card list back just as an acceptance does; otherwise the player could
    // not use it again.
    serve({"INVALIDCOMMAND 1"});
    EXPECT_TRUE(lobby->cmbcards->isEnabled());
    EXPECT_EQ(chatText(), "<Error>  Sorry, I cannot process this request.  You have exceeded your daily maximum of "
                          "newdecks. 12:00:00\r\n");
    EXPECT_EQ(colourAt(*lobby->chatin, 0), 0xFF);

    lobby->cmbcards->setEnabled(false);
    lobby->chatin->setText(QString());
    // The four lines together write one error and none of them enables the list. "11" must not be
    // read as code 1, and a missing code does nothing.
    serve({"INVALIDCOMMAND 2", "INVALIDCOMMAND 3", "WORDCOMMAND 11", "WORDCOMMAND"});
    EXPECT_FALSE(lobby->cmbcards->isEnabled());
    EXPECT_EQ(chatText(), "<Error>  Sorry, I cannot process this request. 12:00:00\r\n");
}

TEST_F(LobbyNotices, RequestAnswerNoticesCarryTheirTagTextAndColour)
{
    // Codes 1 and 2 are left to their own tests, since they also change the card list. Of these
    // eight only code 7 is written in 0xFF.
    const struct {
        const char *code;
        const char *expected;
        long colour;
    } cases[] = {
        {"3", "<GP>  You do not have enough GP to gamble a card.  If you have the stone, it is 750GP, otherwise it is "
              "1000GP per gamble.",
         0xFFFF},
        {"4", "<Challenge>  Your challenge has returned an error.  Please try again.", 0xFFFF},
        {"5", "<Error>  You do not have any level 1 cards to enchant.  Please try again later when you have a level "
              "one card.",
         0xFFFF},
        {"6", "<Increase>  SP Increase Enabled.", 0xFFFF},
        {"7", "<Error>  Your command cannot be processed", 0xFF},
        {"8", "<Ticket>  Your ticket has been added", 0xFFFF},
        {"9", "<Popup>  Popup Cap has been met.", 0xFFFF},
        {"10", "<Skyscraper>  Skyscraper cap has been met.  Any award has been awarded to you.", 0xFFFF},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        lobby->chatin->setText(QString());
        serve({QStringLiteral("WORDCOMMAND ") + c.code});
        EXPECT_EQ(chatText(), QString::fromLatin1(c.expected) + " 12:00:00\r\n");
        EXPECT_EQ(colourAt(*lobby->chatin, 0), c.colour);
    }
}

TEST_F(LobbyNotices, EmptyingTheOwnedCardsSparesTheReservedCards)
{
    // Added to the end of the existing file, so the settings already there stay and the new key
    // falls into the file's last section.
    folder.write("settings.ini", folder.read("settings.ini") + "SpecialCard=Lorrel\r\n");
    // "Lorrel" is spared because the setting names it and "xxxxxx" without any setting. "lorrel"
    // is emptied, so the comparison minds the case.
    for (const char *name : {"Fire Imp", "xxxxxx", "Lorrel", "lorrel"}) {
        const int i = CardCollection.add(name);
        CardCollection[i].CardAmount = 3;
        CardCollection[i].GameAmount = 2;
    }
    lobby->cmbcards->addItem("Fire Imp");
    // Code 2 writes nothing in the chat. It clears the combo box and sets both amounts of the
    // cards that are not reserved to zero.
    serve({"WORDCOMMAND 2"});
    EXPECT_EQ(chatText(), "");
    EXPECT_EQ(lobby->cmbcards->count(), 0);
    const struct {
        const char *name;
        int amount;
    } expected[] = {{"Fire Imp", 0}, {"xxxxxx", 3}, {"Lorrel", 3}, {"lorrel", 0}};
    // The collection counts from 1 and the table from 0. The two line up only because the
    // collection starts empty and holds just the four cards added above.
    for (int i = 1; i <= CardCollection.UBound(); ++i) {
        SCOPED_TRACE(expected[i - 1].name);
        EXPECT_EQ(CardCollection[i].cardname, expected[i - 1].name);
        EXPECT_EQ(CardCollection[i].CardAmount, expected[i - 1].amount);
        EXPECT_EQ(CardCollection[i].GameAmount, expected[i - 1].amount ? 2 : 0);
    }
}

TEST_F(LobbyNotices, WhereAnswersSayWhereOrNotLoggedIn)
{
    // The place is decoded before it is shown. A missing place and an empty one after a trailing
    // blank both mean that the player is not logged in.
    serve({"WHERE bob the%20main%20lobby", "WHERE carol", "WHERE dave "});
    EXPECT_EQ(chatText(), "<Where>  bob is in the main lobby 12:00:00\r\n"
                          "<Where>  carol is currently not logged in. 12:00:00\r\n"
                          "<Where>  dave is currently not logged in. 12:00:00\r\n");
    EXPECT_EQ(colourAt(*lobby->chatin, 0), 0xFFFF);
}

TEST_F(LobbyNotices, ServerSoundPlaysOnlyItsOneKnownFile)
{
    setOptions("[Options]\r\nSounds=1\r\n");
    // The argument has to be exactly "1". The name of the very file that "1" plays is refused, and
    // so is "1x", which a reading of leading digits would accept.
    serve({"SOUNDWAV 2", "SOUNDWAV ../../secret.wav", "SOUNDWAV thereyago.wav", "SOUNDWAV 1x", "SOUNDWAV"});
    EXPECT_TRUE(sounds.isEmpty()) << sounds.join(",").toStdString();
    serve({"SOUNDWAV 1"});
    EXPECT_EQ(sounds, QStringList({"thereyago.wav"}));
}

TEST_F(LobbyNotices, AdvertisementIsWrittenInWhiteWithItsLinksMarked)
{
    lobby->chatin->setText("see www.before.example\r\n");
    // The position of the advertisement's first character, since the new text goes in behind what
    // is already there.
    const int start = lobby->chatin->Length();
    // The fields are shown in another order than they are sent: the third stands on top, then the
    // first and second joined by "-". Only the first is decoded, so "Big%20Sale" and the tags stay
    // as they are.
    serve({"TEXTAD Visit%20www.shop.example%20today <b>Sale</b> Big%20Sale"});
    const QString expected = QStringLiteral("see www.before.example\r\n"
                                            "--------------Advertisement--------------\r\n\r\n"
                                            "Big%20Sale\r\n\r\n"
                                            "Visit www.shop.example today-<b>Sale</b>\r\n"
                                            "--------------Advertisement--------------\r\n\r\n");
    ASSERT_EQ(chatText(), expected);
    const RichTextBox &d = *lobby->chatin;
    EXPECT_EQ(colourAt(d, start), vbWhite);
    EXPECT_EQ(colourAt(d, expected.indexOf("www.shop")), clrLightBlue);
    EXPECT_EQ(colourAt(d, expected.indexOf("today")), vbWhite);
    // The text before the advertisement is not searched again.
    EXPECT_NE(colourAt(d, 4), clrLightBlue);
}

TEST_F(LobbyNotices, ShortAndMalformedLinesNeitherCrashNorEndTheSession)
{
    fillList({"bob"});
    // The last line names " bob " with its blanks, which is not the entry "bob", so the list must
    // stay as it was.
    serve({"REMPLAYER", "MATCH", "MATCH a", "DECKCOMMAND", "ADDBLOCK", "ADDBLOCK a", "CHALLENGESTART a",
           "INVALIDCOMMAND", "WORDCOMMAND", "WHERE", "SOUNDWAV", "TEXTAD", "TEXTAD a", "REMPLAYER  bob "});
    EXPECT_FALSE(platform::programEnded());
    EXPECT_EQ(listed(), QStringList({"bob"}));
    // No message box may come up either; a malformed line is passed over in silence.
    EXPECT_TRUE(boxes.records().empty());
}

TEST_F(LobbyNotices, NoticesWithoutTheLobbyChangeNothingAndKeepTheSession)
{
    Forms::unload<frmchildchat>();
    // The form is gone, so the pointer is cleared. serve() and TearDown do not use it, and so
    // still work.
    lobby = nullptr;
    serve({"REMPLAYER bob", "MATCH a b 1 0 1", "WORDCOMMAND 1", "WORDCOMMAND 2", "INVALIDCOMMAND 1",
           "TEXTAD a b c", "WHERE bob x"});
    // Forms::loaded only looks, where Forms::get would create the form. A handler that used get
    // would bring the lobby back, and this line would show it.
    EXPECT_EQ(Forms::loaded<frmchildchat>(), nullptr);
    EXPECT_FALSE(platform::programEnded());
}

}  // namespace
