// Hosting a trivia in the public chat: the question file, Begin and its
// refusals, the questions on their timers, answers judged by the chat handler
// (paid or scored), time-outs, Stop and the end of the trivia.
#include "tests/core/frmcon_fixture.h"

#include "core/frmmenu.h"
#include "core/ini.h"
#include "lobby/frmtrivia.h"
#include "lobby/trivia.h"
#include "platform/clock.h"
#include "platform/richtextbox.h"
#include "platform/timer.h"

#include <QSet>

using testsupport::ScriptedServer;

namespace {

// Plays a whole trivia from the host's side, with a scripted server as the chat and a fake clock
// in place of waiting. The fixture prepares the language and question files, the host's rights and
// 100 GP, then connects; its helpers open the window through the menu, answer the file dialog and
// fill in the form. After Begin, control passes to the timers: moving the clock on brings out the
// next question or a time-out, and chat lines sent by the server are judged as answers. Because a
// question is picked at random, expected texts are worked out from the question that was received.
// The last two tests check value parsing and the shipped question file without the fixture.
const char *kTriviaLanguage =
    "[Main]\r\n"
    "fixedgperror=Fixed GP must be above 0.\r\n"
    "matherror=Not enough GP for every question.\r\n"
    "toomanyquestions=Wrong number of questions.\r\n"
    "[Blocks]\r\n"
    "error=Error\r\n"
    "matherror=GP Error\r\n";

// Two questions: each asked once, in either order.
const char *kRivers =
    "[Data]\r\nQuestions=2\r\nTitle=Rivers\r\n"
    "[1]\r\nQuestion=Longest river in Egypt?\r\nAnswer=Nile\r\nGP=40\r\nPoints=2.5\r\n"
    "[2]\r\nQuestion=River through Paris?\r\nAnswer=Seine\r\nGP=50\r\nPoints=11\r\n";

// Start announcements share this text and differ only in the amount after it, which is 0GP unless
// the trivia has a fixed prize. The comparison is exact, so the double spaces count.
const QString kAnnounceTail = QStringLiteral(
    ". Typing the answers in the chat is okay, must be spelled correctly with proper spacing for it to count.  Each "
    "correct answer is worth ");

class Trivia : public frmcontest::FrmConTest {
protected:
    void SetUp() override
    {
        FrmConTest::SetUp();
        folder.write("data/english.clt", kTriviaLanguage);
        folder.write("skins/trivia-bot.jpg", frmcontest::TinyJpeg());
        folder.write("bottxt/rivers.txt", kRivers);
        folder.write("bottxt/broken.txt", "[Data]\r\nQuestions=4\r\n");
        gstrNick = QStringLiteral("host");
        lobby = &Forms::get<frmchildchat>();
        // This label holds the host's GP: Begin compares the total prize with it, and each payment
        // is taken off it.
        lobby->lblgp->setText(QStringLiteral("100"));
        gintSessionState = 1;
        // The menu item opens the trivia window only with this right; at 0 a click on it does
        // nothing.
        gintTriviaAccess = -1;
        con = &connectTo(server);
    }

    void TearDown() override
    {
        // The windows are unloaded here so that the next test starts with a fresh panel and no
        // timer still running from this one.
        Forms::unload<frmtrivia>();
        Forms::unload<frmmenu>();
        FrmConTest::TearDown();
    }

    frmtrivia &openWindow()
    {
        // Going through the menu also sets gintBusy, which a directly created window would not
        // show. The trivia right must be set first, or there is no window to return.
        Forms::get<frmmenu>().mnutriviabot_Click();
        frmtrivia *w = Forms::loaded<frmtrivia>();
        EXPECT_NE(w, nullptr);
        return *w;
    }

    void loadFile(frmtrivia &w, const QString &name)
    {
        platform::DialogAnswer a;
        a.text = folder.path() + QStringLiteral("/bottxt/") + name;
        // The answer has to be queued before the click, because the click runs the file dialog to
        // its end and takes the answer from this queue.
        boxes.queue(a);
        w.command1_Click();
    }

    // A window with the rivers file loaded and the kind, GP mode and count set.
    frmtrivia &ready(const QString &kind, const QString &mode, const QString &count, const QString &fixed = {})
    {
        frmtrivia &w = openWindow();
        // The file comes first: the kind and the question count stay disabled until a valid file
        // is loaded.
        loadFile(w, QStringLiteral("rivers.txt"));
        w.cmbtype->setCurrentText(kind);
        if (!mode.isEmpty())
            w.cmbgptype->setCurrentText(mode);
        w.txtfixed->setText(fixed);
        w.txtquestions->setText(count);
        return w;
    }

    // Sends the lines, then a PING: once its answer is back, every line before
    // it has been handled and the client sent nothing else meanwhile.
    void serve(const QStringList &lines)
    {
        ASSERT_TRUE(frmcontest::ServeLines(server, lines));
    }

    // Moves the clock on and checks the client said nothing meanwhile.
    void advanceQuietly(qint64 ms)
    {
        // Timers that fall due in this step fire on the fake clock, and the empty serve then fails
        // if one of them made the client send a line.
        clock->advance(ms);
        serve({});
    }

    QString lastBoxText() const { return boxes.records().empty() ? QString() : boxes.records().back().text; }

    // As a member the guard is in place before SetUp creates any form or timer, and it outlasts
    // TearDown.
    platform::FakeClockGuard clock;
    ScriptedServer server;
    frmchildchat *lobby = nullptr;
    frmCon *con = nullptr;
};

// "CHAT Trivia Question (... - Question #n): <question>" -> the question's answer.
QString answerFor(const QString &line)
{
    // Only the end of the line is compared, since the text before the question changes with the
    // kind, the prize and the question number.
    if (line.endsWith(QStringLiteral("Longest river in Egypt?")))
        return QStringLiteral("Nile");
    if (line.endsWith(QStringLiteral("River through Paris?")))
        return QStringLiteral("Seine");
    return QString();
}

}  // namespace

TEST_F(Trivia, MenuItemOpensTheWindowOnlyWithTriviaRightsAndTakesTheLobbyActions)
{
    gintTriviaAccess = 0;
    Forms::get<frmmenu>().mnutriviabot_Click();
    EXPECT_EQ(Forms::loaded<frmtrivia>(), nullptr);
    // A refused click must leave the lobby actions alone; they are taken only while the panel is
    // open.
    EXPECT_EQ(gintBusy, 0);

    gintTriviaAccess = -1;
    frmtrivia &w = openWindow();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "Trivia Panel");
    EXPECT_EQ(gintBusy, -1);

    w.cmdexit_Click();
    EXPECT_EQ(Forms::loaded<frmtrivia>(), nullptr);
    EXPECT_EQ(gintBusy, 0);
}

TEST_F(Trivia, QuestionFileIsCheckedAndAnInvalidOneKeepsThePreviousFile)
{
    frmtrivia &w = openWindow();
    EXPECT_FALSE(w.cmbtype->isEnabled());
    EXPECT_FALSE(w.txtquestions->isEnabled());

    loadFile(w, QStringLiteral("rivers.txt"));
    // The reference points into the recorded dialogs, so it is read before the next loadFile adds
    // another record.
    const platform::DialogRecord &dialog = boxes.records().back();
    EXPECT_EQ(dialog.kind, platform::DialogKind::OpenFile);
    EXPECT_EQ(dialog.title, "Find Trivia Bot File");
    EXPECT_TRUE(dialog.text.endsWith("bottxt")) << dialog.text.toStdString();
    EXPECT_EQ(w.lblquestion->text(), "2");
    EXPECT_EQ(w.lbltopic->text(), "Rivers");
    EXPECT_TRUE(w.cmbtype->isEnabled());
    EXPECT_TRUE(w.txtquestions->isEnabled());
    EXPECT_TRUE(w.command1->isEnabled());

    loadFile(w, QStringLiteral("broken.txt"));  // no Title
    EXPECT_EQ(lastBoxText(), "Not a valid trivia bot file");
    EXPECT_TRUE(w.lbllocation->text().endsWith("rivers.txt"));
    EXPECT_EQ(w.lbltopic->text(), "Rivers");

    // A default DialogAnswer stands for a cancelled dialog, which must leave the loaded file and
    // the button as they were.
    boxes.queue(platform::DialogAnswer{});  // cancelled
    w.command1_Click();
    EXPECT_TRUE(w.command1->isEnabled());
    EXPECT_TRUE(w.lbllocation->text().endsWith("rivers.txt"));
}

TEST_F(Trivia, BeginIsOfferedOnlyForATriviaThatCanAskQuestions)
{
    frmtrivia &w = openWindow();
    loadFile(w, QStringLiteral("rivers.txt"));
    EXPECT_EQ(frmtrivia::Kinds(), (QStringList{"GP Trivia", "Free Trivia", "Competition Trivia"}));
    ASSERT_EQ(w.cmbtype->count(), 3);
    EXPECT_EQ(w.cmbtype->findText("Card Trivia"), -1);

    EXPECT_FALSE(w.cmdbegin->isEnabled()) << "no kind chosen";
    // GP Trivia needs a GP mode before Begin is enabled, while the other two kinds do without one.
    // The fixed amount follows the mode alone: in the last row it shows even for Free Trivia, as
    // mode 0 is still selected.
    struct Case {
        const char *kind;
        int mode;  // index of the GP mode, -1 none
        bool begin;
        bool fixedShown;
    } cases[] = {
        {"GP Trivia", -1, false, false},      {"GP Trivia", 0, true, true},       {"GP Trivia", 1, true, false},
        {"Free Trivia", -1, true, false},     {"Competition Trivia", -1, true, false},
        {"Free Trivia", 0, true, true},
    };
    for (const Case &c : cases) {
        w.cmbgptype->setCurrentIndex(c.mode);
        w.cmbtype->setCurrentText(c.kind);
        EXPECT_EQ(w.cmdbegin->isEnabled(), c.begin) << c.kind << " " << c.mode;
        // isVisibleTo asks whether the field would show inside its window, so the result does not
        // depend on the window being on screen.
        EXPECT_EQ(w.txtfixed->isVisibleTo(&w), c.fixedShown) << c.kind << " " << c.mode;
    }

    // A click that reaches a disabled Begin starts nothing and sends nothing.
    w.cmbgptype->setCurrentIndex(-1);
    w.cmbtype->setCurrentText("GP Trivia");
    w.txtquestions->setText("1");
    // Calling the handler directly gets past the disabled button, so the handler has to check the
    // conditions itself.
    w.cmdbegin_Click();
    EXPECT_FALSE(w.running());
    EXPECT_FALSE(w.timer_next->Enabled());
    serve({});
}

TEST_F(Trivia, BeginRefusalsUnlockAndSendNothing)
{
    // The file holds two questions, so counts of 3, 0 and a word are refused. In the last row two
    // questions at 60 GP need 120, more than the 100 the host has.
    struct Case {
        const char *kind;
        const char *mode;
        const char *fixed;
        const char *count;
        const char *gp;
        const char *box;
    } cases[] = {
        {"Free Trivia", "", "", "3", "100", "Wrong number of questions."},
        {"Free Trivia", "", "", "0", "100", "Wrong number of questions."},
        {"Free Trivia", "", "", "two", "100", "Wrong number of questions."},
        {"GP Trivia", "Fixed", "0", "2", "100", "Fixed GP must be above 0."},
        {"GP Trivia", "Fixed", "60", "2", "100", "Not enough GP for every question."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.fixed + " x " + c.count);
        lobby->lblgp->setText(c.gp);
        frmtrivia &w = ready(c.kind, c.mode, c.count, c.fixed);
        // Clearing drops the record of the file dialog, so the text read after Begin can only come
        // from the refusal.
        boxes.clear();
        w.cmdbegin_Click();
        EXPECT_EQ(lastBoxText(), c.box);
        EXPECT_FALSE(w.running());
        EXPECT_TRUE(w.cmdbegin->isEnabled());
        EXPECT_TRUE(w.cmdexit->isEnabled());
        EXPECT_FALSE(w.cmdstop->isEnabled());
        EXPECT_FALSE(w.timer_next->Enabled());
        serve({});
        // Each case needs a new panel, because values typed for one would carry over into the
        // next.
        Forms::unload<frmtrivia>();
    }
}

TEST_F(Trivia, FixedGpTriviaAnnouncesItsPrizeAndPaysItPerQuestion)
{
    // The amount is cut to whole GP, not rounded: 25.9 is announced and paid as 25.
    frmtrivia &w = ready("GP Trivia", "Fixed", "1", "25.9");
    w.cmdbegin_Click();
    EXPECT_TRUE(server.expectLine("CHAT host has enabled the Trivia Tech Bot (Powered by Quillsark).  The upcoming "
                                  "trivia is a: GP Trivia and is based on Rivers" +
                                  kAnnounceTail + "25GP"));
    EXPECT_TRUE(w.running());
    clock->advance(25000);
    const QString question = server.nextLine();
    EXPECT_TRUE(question.startsWith("CHAT Trivia Question (GP Trivia [Fixed: 25] - Question #1): "))
        << question.toStdString();
    // Case does not matter in an answer, and the reply repeats the winner's own spelling, here in
    // capitals.
    server.sendLine("CHAT bob " + answerFor(question).toUpper());
    EXPECT_TRUE(server.expectLine("CHAT (Trivia): bob got it.  Answer: " + answerFor(question).toUpper() +
                                  " [Player received 25GP]"));
    EXPECT_TRUE(server.expectLine("TRIVIAGP bob 25"));
    serve({});
    // The prize comes out of the host's GP: 100 - 25 = 75.
    EXPECT_EQ(lobby->lblgp->text(), "75");
}

TEST_F(Trivia, VariableGpRoundAsksEachQuestionOncePaysTheWinnerAndTimesOut)
{
    frmtrivia &w = ready("GP Trivia", "Variable", "2");
    w.cmdbegin_Click();
    EXPECT_TRUE(server.expectLine("CHAT host has enabled the Trivia Tech Bot (Powered by Quillsark).  The upcoming "
                                  "trivia is a: GP Trivia and is based on Rivers" +
                                  kAnnounceTail + "0GP"));
    EXPECT_TRUE(lobby->chatin->Text().contains("You have enabled the Trivia Tech Bot"));
    EXPECT_FALSE(w.cmdexit->isEnabled());
    EXPECT_TRUE(w.cmdstop->isEnabled());

    // Nothing is asked before the pause is over; a right answer before that
    // wins nothing.
    clock->advance(24000);
    // Both possible answers are sent because the question is not yet known; serve passes only if
    // neither gets a reply.
    serve({"CHAT bob Nile", "CHAT bob Seine"});

    QSet<QString> asked;
    clock->advance(1000);
    const QString first = server.nextLine();
    ASSERT_TRUE(first.startsWith("CHAT Trivia Question (GP Trivia [Fixed: ")) << first.toStdString();
    EXPECT_TRUE(first.contains("- Question #1): ")) << first.toStdString();
    asked << answerFor(first);
    // In Variable mode the prize is the GP value of the question itself, 40 for the Nile and 50
    // for the Seine, although the text still says Fixed.
    const QString prize = answerFor(first) == "Nile" ? "40" : "50";
    EXPECT_TRUE(first.contains("[Fixed: " + prize + "]")) << first.toStdString();

    // Near misses are not answers; the first right line wins, the second finds
    // the question closed.
    const QString right = answerFor(first);
    // An extra leading space, a full stop and a literal %20 each spoil the match, so answers are
    // not trimmed or decoded.
    serve({"CHAT carol  " + right, "CHAT carol " + right + ".", "CHAT carol " + right + "%20"});
    server.sendLine("CHAT bob " + right.toLower());
    server.sendLine("CHAT carol " + right);
    EXPECT_TRUE(server.expectLine("CHAT (Trivia): bob got it.  Answer: " + right.toLower() + " [Player received " +
                                  prize + "GP]"));
    EXPECT_TRUE(server.expectLine("TRIVIAGP bob " + prize));
    serve({});
    EXPECT_EQ(lobby->lblgp->text(), QString::number(100 - prize.toInt()));
    EXPECT_TRUE(lobby->chatin->Text().contains("(Trivia): bob got it.  Answer: " + right.toLower()));
    // An empty answer marks the question as closed, which is why carol's correct line right after
    // bob's wins nothing.
    EXPECT_TRUE(w.answer.isEmpty());

    // The next question 25 seconds later; nobody answers it in time.
    advanceQuietly(24000);
    clock->advance(1000);
    const QString second = server.nextLine();
    EXPECT_TRUE(second.contains("- Question #2): ")) << second.toStdString();
    asked << answerFor(second);
    // A question is not repeated within a round, so with two in the file both must have come up.
    EXPECT_EQ(asked, (QSet<QString>{"Nile", "Seine"}));
    // A question stays open for 60 seconds: silence at 59, and the time-out comes with the last
    // one.
    advanceQuietly(59000);
    clock->advance(1000);
    EXPECT_TRUE(server.expectLine("CHAT (Trivia): No one got the correct answer.  Time is up."));
    serve({"CHAT bob " + answerFor(second)});  // too late

    // The end is announced only after one more 25-second pause, at the moment when a third
    // question would have been due.
    advanceQuietly(24000);
    clock->advance(1000);
    EXPECT_TRUE(server.expectLine("CHAT Trivia has ended.  Number of requested asked questions has been met."));
    serve({});
    EXPECT_FALSE(w.running());
    EXPECT_TRUE(w.cmdbegin->isEnabled());
    EXPECT_TRUE(w.cmdexit->isEnabled());
    EXPECT_FALSE(w.timer_next->Enabled());
    EXPECT_FALSE(w.timer_left->Enabled());
    // Two more minutes are longer than the pause and the answer time together, so a timer left
    // running would give itself away.
    advanceQuietly(120000);
}

TEST_F(Trivia, CompetitionScoresPointsAndAnnouncesTheWinner)
{
    frmtrivia &w = ready("Competition Trivia", "", "2");
    // The click switches intreveal to 1, which makes the time-out message further down end with
    // the answer.
    w.imganswers_Click();  // reveal the answer on a time-out
    EXPECT_EQ(w.intreveal, 1);
    w.cmdbegin_Click();
    EXPECT_TRUE(server.nextLine().endsWith(kAnnounceTail + "0GP"));

    clock->advance(25000);
    // The scores below depend on which question came first: al gets 2 points for the Nile or 0 for
    // the Seine.
    const QString first = server.nextLine();
    // Points "2.5" round to 2; "11" is out of range and counts 0.
    const QString points = answerFor(first) == "Nile" ? "2" : "0";
    EXPECT_TRUE(first.startsWith("CHAT Trivia Question (Competition Trivia [Fixed: " + points + "] - Question #1): "))
        << first.toStdString();
    server.sendLine("CHAT al " + answerFor(first));
    EXPECT_TRUE(server.expectLine("CHAT (Trivia): al got it.  Answer: " + answerFor(first)));
    // A competition pays no GP, so no TRIVIAGP line may follow the reply.
    serve({});
    ASSERT_EQ(w.lstcomp->count(), 1);
    EXPECT_EQ(w.lstcomp->item(0)->text(), points + " al");

    clock->advance(25000);
    const QString second = server.nextLine();
    // Nobody answers the second question, so al's score from the first is also the final one.
    clock->advance(60000);
    EXPECT_TRUE(server.expectLine("CHAT (Trivia): No one got the correct answer.  Time is up.  Answer: " +
                                  answerFor(second)));
    clock->advance(25000);
    EXPECT_TRUE(server.expectLine("CHAT Trivia has ended.  Number of requested asked questions has been met."));
    EXPECT_TRUE(server.expectLine("CHAT Here are the ending scores: "));
    EXPECT_TRUE(server.expectLine("CHAT al -> " + points));
    // A score of 0 never wins: the winner line is then empty around " wins with ".
    EXPECT_TRUE(server.expectLine(points == "0" ? QString("CHAT  wins with ") : "CHAT al wins with " + points));
    serve({});
    EXPECT_TRUE(lobby->chatin->Text().endsWith(
        "(Trivia): Trivia has ended.  Number of requested asked questions has been met. \r\n"));
}

TEST_F(Trivia, ScoresAddUpInPlaceAndNewPlayersGoToTheirSortedPlace)
{
    frmtrivia &w = openWindow();
    // The names al and alice share a beginning, so a search that compared only the start of a name
    // could add to the wrong entry.
    w.lstcomp->addItems({"3 al", "7 alice"});
    // al goes from 3 to 5 in place; bob is new and lands before it with 4, and Al counts as
    // another player and comes first with 1.
    AddTriviaScore("al", 2);
    AddTriviaScore("bob", 4);
    AddTriviaScore("Al", 1);  // nicknames are case-sensitive
    QStringList entries;
    for (int i = 0; i < w.lstcomp->count(); ++i)
        entries << w.lstcomp->item(i)->text();
    EXPECT_EQ(entries, (QStringList{"1 Al", "4 bob", "5 al", "7 alice"}));
}

TEST_F(Trivia, StopClosesTheOpenQuestionAndAsksNothingMore)
{
    frmtrivia &w = ready("Free Trivia", "", "2");
    w.cmdbegin_Click();
    // The start announcement is taken off the queue here, so that the next line read is the
    // question.
    server.nextLine();
    clock->advance(25000);
    const QString question = server.nextLine();
    EXPECT_TRUE(question.startsWith("CHAT Trivia Question (Free Trivia - Question #1): ")) << question.toStdString();

    w.cmdstop_Click();
    EXPECT_TRUE(server.expectLine("CHAT host has ended the trivia."));
    EXPECT_TRUE(lobby->chatin->Text().endsWith("(Trivia): Trivia has ended.  \r\n"));
    // Even the right answer gets no reply once Stop has closed the question.
    serve({"CHAT bob " + answerFor(question)});
    advanceQuietly(200000);
    EXPECT_FALSE(w.running());
    EXPECT_TRUE(w.cmdbegin->isEnabled());
}

TEST(TriviaValues, PointsAndVariableGpFromTheFile)
{
    // Points round to the nearest whole number, with halves going to the even one (2.5 gives 2,
    // 3.5 gives 4), and count 0 outside 0 to 10. GP drops the fraction instead, so 7.9 gives 8
    // points but 7 GP; it has no limit at 10, and negative values become 0.
    struct Case {
        const char *value;
        int points;
        qint64 gp;
    } cases[] = {
        {"", 0, 0},      {"abc", 0, 0},  {"2.5", 2, 2},   {"3.5", 4, 3},   {"10", 10, 10},
        {"11", 0, 11},   {"-1", 0, 0},   {"-0.4", 0, 0},  {"7.9", 8, 7},   {"0", 0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TriviaPoints(c.value), c.points) << c.value;
        EXPECT_EQ(TriviaGp(c.value), c.gp) << c.value;
    }
}

TEST(TriviaFile, TheShippedQuestionFileIsComplete)
{
    const QString programFolder = testutil::builtProgramFolder();
    if (programFolder.isEmpty())
        GTEST_SKIP() << "outside the build";
    const QString file = programFolder + QStringLiteral("/bottxt/general.txt");
    const int questions = ReadIni("Data", "Questions", file).toInt();
    // A missing or unreadable count becomes 0, and without this stop the loop would check nothing
    // and the test would pass.
    ASSERT_GT(questions, 0);
    EXPECT_FALSE(ReadIni("Data", "Title", file).isEmpty());
    // Question sections are named by number from 1 up to the count, with no gap allowed.
    for (int k = 1; k <= questions; ++k) {
        const QString section = QString::number(k);
        EXPECT_FALSE(ReadIni(section, "Question", file).isEmpty()) << k;
        EXPECT_FALSE(ReadIni(section, "Answer", file).isEmpty()) << k;
        // A value that reads as 0 would make a question worth nothing, so both the GP and the
        // points must come out above 0 after parsing.
        EXPECT_GT(TriviaGp(ReadIni(section, "GP", file)), 0) << k;
        EXPECT_GT(TriviaPoints(ReadIni(section, "Points", file)), 0) << k;
    }
    EXPECT_TRUE(ReadIni(QString::number(questions + 1), "Question", file).isEmpty()) << "no question beyond the count";
}
