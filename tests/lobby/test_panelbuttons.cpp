// The lobby's panel buttons: cashing out, the ladder, the player's own
// statistics, the level-up reward, the chat font, the window's border, help,
// the music player and the avatar.
#include "challenges/frmchallenge.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmmain.h"
#include "core/globals.h"
#include "core/ini.h"
#include "core/session.h"
#include "core/sound.h"
#include "economy/frmlevelup.h"
#include "economy/frmplayerstats.h"
#include "lobby/frmchildchat.h"
#include "pastimes/frmmp3.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/program.h"
#include "platform/shell.h"
#include "tests/core/frmcon_fixture.h"
#include "tests/support/scriptedserver.h"
#include "tests/support/testutil.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMovie>
#include <QPushButton>
#include <gtest/gtest.h>

#include <optional>

using testsupport::ScriptedServer;

namespace {

// Looked for inside the chat text and not compared whole, because the line also carries its "No
// cash" tag.
const QString kNoCash = QStringLiteral("What?! Do we look like a bank? You have to EARN money to cash out!");

// Two pictures, so a test can tell the first from the others.
QByteArray TwoFrameGif()
{
    static const unsigned char gif[] = {
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00,  // header, screen
        0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00,                                            // colours
        0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00,                                // frame 1
        0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00,
        0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00,                                // frame 2
        0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00,
        0x3B};
    // The length is given explicitly because the data contains zero bytes; without it the array
    // would end at the first one.
    return QByteArray(reinterpret_cast<const char *>(gif), sizeof gif);
}

// An accepted font dialog. The size is set as a fraction, since a whole point size could not hold
// the 8.25 used below.
platform::DialogAnswer Chosen(const QString &family, double points)
{
    platform::DialogAnswer answer;
    answer.accepted = true;
    answer.font = QFont(family);
    answer.font.setPointSizeF(points);
    return answer;
}

// Carries a font all the same, so that a handler that ignores accepted would write "Never Used"
// and be noticed.
platform::DialogAnswer Cancelled()
{
    platform::DialogAnswer answer;
    answer.accepted = false;
    answer.font = QFont(QStringLiteral("Never Used"), 30);  // a cancelled dialog's font is no choice
    return answer;
}

// Runs the lobby's buttons without real dialogs, browser or sound. A test queues the dialog
// answers it needs, emits a button's Click signal, and then looks at the opened forms, the options
// file, the recorded sounds and addresses, or the lines that reached a scripted server.
class PanelButtons : public frmcontest::FrmConTest {
protected:
    void SetUp() override
    {
        FrmConTest::SetUp();
        // These are the sounds the tests below listen for, as stub files, written before a test
        // creates the lobby.
        for (int id : {2, 3, 42, 46, 47, 48, 50, 51, 52})
            folder.write("wavs/" + SoundFileName(id), "RIFF");
        // The name that "STATS me" must carry when the player asks for his own figures.
        gstrNick = QStringLiteral("me");
        // Records the address instead of opening a browser, and reports success to the caller. The
        // function captures this fixture, so it must not stay installed longer than the fixture
        // lives.
        previousOpener = platform::setShellOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }
    // The panel's windows go before the base fixture is taken down and the main window after it.
    // Deletions that were only posted are carried out at the end, so that no window reaches the
    // next test.
    void TearDown() override
    {
        platform::setShellOpener(previousOpener);
        Forms::unload<frmplayerstats>();
        Forms::unload<frmlevelup>();
        Forms::unload<frmMp3>();
        Forms::unload<frmchallenge>();
        FrmConTest::TearDown();
        Forms::unload<frmmain>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The shutdown test leaves the program marked as ended, which would otherwise carry over
        // to the next test.
        platform::resetProgramEnded();
    }

    // Creates the form on first use. Whatever has to exist before the lobby, such as a skin file
    // or a fake clock, must be set up before the first call, and chat() counts as one.
    frmchildchat &lobby() { return Forms::get<frmchildchat>(); }
    QString chat() { return lobby().chatin->Text(); }
    // Reads the file anew at each call, so it shows what was really written and not what the form
    // remembers. The tests expect an empty string for a key not yet written.
    QString option(const QString &key) { return ReadIni(QStringLiteral("Chat"), key, GetIniFile()); }

    // Whether the client sent `line` next: a marker follows every click, so
    // "nothing sent" is the marker coming first.
    bool sentNext(ScriptedServer &server, frmCon &con, const QString &line)
    {
        // Sent even when a line is expected, so that an extra line after it is noticed as well. On
        // an early failure the marker stays unread, and the next call on the same server may then
        // fail too.
        con.SendToServer(QStringLiteral("MARK"));
        if (!line.isEmpty() && !server.expectLine(line))
            return false;
        return server.expectLine(QStringLiteral("MARK"));
    }

    QList<QUrl> opened;
    std::function<bool(const QUrl &)> previousOpener;
};

// --- Cash -------------------------------------------------------------------------

TEST_F(PanelButtons, CashOutAsksTheServerFromTenDollarsOnAndOtherwiseSaysNo)
{
    ScriptedServer server;
    frmCon &con = connectTo(server);
    // The limit is 10, compared with its fraction: 9.99 is too little and 10.50 enough. "$12.3.4"
    // passes on the number it begins with, while "$abc" and a bare "$" count as nothing.
    const struct {
        const char *caption;
        bool cashCheck;
    } rows[] = {
        {"$9.99", false}, {"", false},   {"$", false},        {"$10", true},    {"$10.50", true},
        {"$abc", false},  {"$9", false}, {"$-20.00", false},  {"$1000", true},  {"$12.3.4", true},
        {"10", false},  // the first character is taken as the "$": "0"
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.caption);
        // Emptied for each row, or a refusal from an earlier one would still be found below.
        lobby().chatin->setText(QString());
        lobby().lblcash->setText(QString::fromLatin1(row.caption));
        emit lobby().imgcash->Click();
        EXPECT_TRUE(sentNext(server, con, row.cashCheck ? QStringLiteral("CASHCHECK") : QString()))
            << server.lastError().toStdString();
        // Each click has one of two results, the request or the refusal, and never both.
        EXPECT_EQ(chat().contains(kNoCash), !row.cashCheck);
        if (!row.cashCheck) {
            EXPECT_TRUE(chat().contains(QStringLiteral("No cash")));
        }
    }
}

// --- Ladder and statistics ----------------------------------------------------------

TEST_F(PanelButtons, LadderIsAskedForOnceUntilItsWindowGivesTheButtonBack)
{
    ScriptedServer server;
    frmCon &con = connectTo(server);
    // Checked first, so that the disabled button below is known to come from the click.
    ASSERT_TRUE(lobby().imgladder->isEnabled());
    emit lobby().imgladder->Click();
    EXPECT_TRUE(sentNext(server, con, QStringLiteral("GETLADDER"))) << server.lastError().toStdString();
    // No answer is served here and no ladder window opens, so nothing gives the button back and a
    // second request cannot be made.
    EXPECT_FALSE(lobby().imgladder->isEnabled());
}

TEST_F(PanelButtons, MyStatsAsksForOwnFiguresAndKeepsTheLobbyBusyUntilOk)
{
    ScriptedServer server;
    frmCon &con = connectTo(server);
    emit lobby().trigger_mystats->Click();

    EXPECT_TRUE(sentNext(server, con, QStringLiteral("STATS me"))) << server.lastError().toStdString();
    EXPECT_TRUE(played(2));
    // The lobby counts as busy while the statistics are open, and the challenge button is off for
    // the same time. Both have to be undone together when the window closes.
    EXPECT_EQ(gintBusy, -1);
    EXPECT_FALSE(lobby().challenge->isEnabled());
    frmplayerstats *stats = Forms::loaded<frmplayerstats>();
    ASSERT_NE(stats, nullptr);
    EXPECT_TRUE(stats->isVisible());
    EXPECT_EQ(stats->windowTitle(), "Player Statistics");
    EXPECT_EQ(stats->size(), QSize(406, 326));

    emit stats->okay->Click();
    // The form is not gone at once after the click, so the test waits for it. From here on the
    // stats pointer must not be used.
    ASSERT_TRUE(testutil::waitUntil([] { return !Forms::isLoaded<frmplayerstats>(); }));
    EXPECT_EQ(gintBusy, 0);
    EXPECT_TRUE(lobby().challenge->isEnabled());
}

TEST_F(PanelButtons, StatsWindowClosedByTheWindowSystemGivesTheLobbyBack)
{
    // Closing the window in either form, without the OK button, has to free the lobby just as OK
    // does. The round without a main window must come first, because the second one creates it and
    // it stays until TearDown.
    for (const bool inMainWindow : {false, true}) {
        SCOPED_TRACE(inMainWindow ? "inner window of the main window" : "window of its own");
        if (inMainWindow)
            Forms::get<frmmain>().show();
        // Taken as a starting value, so that the check at the end does not depend on how many
        // other inner windows there are.
        const qsizetype framesBefore = inMainWindow ? Forms::get<frmmain>().mdiArea->subWindowList().size() : 0;
        emit lobby().trigger_mystats->Click();
        frmplayerstats *stats = Forms::loaded<frmplayerstats>();
        ASSERT_NE(stats, nullptr);
        ASSERT_EQ(gintBusy, -1);
        // Inside the main window the form sits in a frame of its own, which is its parent; as a
        // separate window it has none and the cast gives null.
        auto *sub = qobject_cast<QMdiSubWindow *>(stats->parentWidget());
        EXPECT_EQ(sub != nullptr, inMainWindow);
        if (sub) {
            EXPECT_TRUE(sub->isVisible());
            EXPECT_EQ(sub->windowTitle(), "Player Statistics");
            // The user closes the frame and not the form inside it, so the form has to learn of it
            // from there.
            sub->close();
        } else {
            stats->close();
        }
        ASSERT_TRUE(testutil::waitUntil([] { return !Forms::isLoaded<frmplayerstats>(); }));
        EXPECT_EQ(gintBusy, 0);
        if (inMainWindow) {
            // The frame may be waiting for its posted deletion; without this step it could still
            // be counted.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(Forms::get<frmmain>().mdiArea->subWindowList().size(), framesBefore) << "its frame went with it";
        }
    }
}

TEST_F(PanelButtons, StatsOpenedFromAChallengeBoxGoBackToTheBoxAndStayBusy)
{
    emit lobby().trigger_mystats->Click();
    frmchallenge &box = Forms::get<frmchallenge>();
    // Hidden first, so that a visible box at the end can only be the work of the OK button.
    box.hide();
    // The tag decides where OK leads. Without it the lobby is set free, as in the tests above;
    // with it the challenge box comes back and gintBusy stays -1.
    Forms::get<frmplayerstats>().Tag = QStringLiteral("challenged");
    emit Forms::get<frmplayerstats>().okay->Click();
    ASSERT_TRUE(testutil::waitUntil([] { return !Forms::isLoaded<frmplayerstats>(); }));
    EXPECT_EQ(gintBusy, -1) << "the challenge still holds the lobby";
    EXPECT_TRUE(box.isVisible());
}

// --- Level up -----------------------------------------------------------------------

TEST_F(PanelButtons, LevelUpOpensOnlyWhileARewardWaits)
{
    frmchildchat &w = lobby();
    // Three different values, so that a mix-up shows: the level-up window has to take over each
    // one, and lblnextlvl arrives there as lbllevelup.
    w.lblexp->setText(QStringLiteral("2500"));
    w.lbllevel->setText(QStringLiteral("7"));
    w.lblnextlvl->setText(QStringLiteral("3200"));

    emit w.imglevelup->Click();
    EXPECT_FALSE(Forms::isLoaded<frmlevelup>()) << "no level-up waiting";

    // Between the two clicks only the tool tip changes, so its text is what marks a waiting
    // reward. Changing the wording in one place would keep the window shut.
    w.imglevelup->setToolTip(QStringLiteral("Level Up!"));
    emit w.imglevelup->Click();
    frmlevelup *levelup = Forms::loaded<frmlevelup>();
    ASSERT_NE(levelup, nullptr);
    EXPECT_TRUE(levelup->isVisible());
    EXPECT_EQ(levelup->lblexp->text(), "2500");
    EXPECT_EQ(levelup->lbllevel->text(), "7");
    EXPECT_EQ(levelup->lbllevelup->text(), "3200");
    EXPECT_EQ(levelup->lbldetails->text(),
              "Because you leveled up, you can choose any of the following statistics to your left.  You must use "
              "it now because if you level up again, you will lose the opportunity to do this for this particular "
              "level up.");
}

// --- Chat font ------------------------------------------------------------------------

TEST_F(PanelButtons, FontChoiceIsWrittenAndACancelRepeatsThePreviousChoice)
{
    frmchildchat &w = lobby();

    // The answer has to be queued before the click, since the dialog is answered while the click
    // is being handled.
    boxes.queue(Cancelled());
    emit w.imgfont->Click();
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_EQ(boxes.records()[0].kind, platform::DialogKind::Font);
    EXPECT_TRUE(played(3));
    EXPECT_EQ(option("Font"), "") << "a first cancel writes nothing";
    EXPECT_EQ(option("FontSize"), "");

    // The size keeps its fraction in the file as "8.25", and a whole size is written without one,
    // as "9" further down.
    boxes.queue(Chosen(QStringLiteral("Tahoma"), 8.25));
    emit w.imgfont->Click();
    EXPECT_EQ(option("Font"), "Tahoma");
    EXPECT_EQ(option("FontSize"), "8.25");
    // The choice also takes effect in the chat box at once, not only at the next start.
    EXPECT_EQ(w.chatin->SelFontName(), "Tahoma");
    EXPECT_DOUBLE_EQ(w.chatin->SelFontSize(), 8.25);

    // Something else wrote the keys since: a cancel writes the last choice again.
    WriteIni("Chat", "Font", "Courier", GetIniFile());
    WriteIni("Chat", "FontSize", "12", GetIniFile());
    boxes.queue(Cancelled());
    emit w.imgfont->Click();
    // For a font dialog the record's text is the name of the font it opened with. It is the form's
    // own last choice, although the file said "Courier" by then.
    EXPECT_EQ(boxes.records().back().text, "Tahoma") << "the dialog opens on the last choice";
    EXPECT_EQ(option("Font"), "Tahoma");
    EXPECT_EQ(option("FontSize"), "8.25");

    boxes.queue(Chosen(QStringLiteral("Verdana"), 9));
    emit w.imgfont->Click();
    EXPECT_EQ(option("Font"), "Verdana");
    EXPECT_EQ(option("FontSize"), "9");
}

// --- Border -----------------------------------------------------------------------------

TEST_F(PanelButtons, FloatTogglesBetweenNoBorderAndACaptionedFrameAtTheSameSize)
{
    // Each round builds its windows anew. The main window has to exist before the lobby does, for
    // the lobby to become an inner window of it.
    for (const bool inMainWindow : {true, false}) {
        SCOPED_TRACE(inMainWindow ? "inner window of the main window" : "window of its own");
        frmmain *main = inMainWindow ? &Forms::get<frmmain>() : nullptr;
        frmchildchat &w = lobby();
        if (main)
            main->show();
        w.show();
        auto *sub = qobject_cast<QMdiSubWindow *>(w.parentWidget());
        ASSERT_EQ(sub != nullptr, inMainWindow);
        // Window flags belong to the outermost widget: the frame if there is one, otherwise the
        // lobby itself. The checks below go through this pointer to cover both cases.
        QWidget *frame = sub ? static_cast<QWidget *>(sub) : &w;
        // Neither click may change the size of the panel's contents; only the frame around them
        // grows or shrinks.
        const QSize inner = w.size();
        EXPECT_EQ(w.BorderStyle(), 0) << "no border at the start";

        emit w.imgfloat->Click();
        EXPECT_EQ(w.BorderStyle(), 1);
        EXPECT_FALSE(frame->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(w.windowTitle(), "Corvanth Control Panel");
        EXPECT_EQ(frame->windowTitle(), "Corvanth Control Panel");
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.size(), inner);
        if (sub) {
            EXPECT_GT(sub->height(), inner.height()) << "the frame has its title bar";
            // The caption comes without buttons to minimise or maximise.
            EXPECT_FALSE(sub->windowFlags() & Qt::WindowMinMaxButtonsHint);
        }

        // The second click undoes the first completely, the title included. The window must still
        // be visible, because changing window flags hides a widget in Qt until it is shown again.
        emit w.imgfloat->Click();
        EXPECT_EQ(w.BorderStyle(), 0);
        EXPECT_TRUE(frame->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(w.windowTitle(), "");
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.size(), inner);
        if (sub) {
            // Without a border the frame adds nothing, so its size is exactly that of the panel.
            EXPECT_EQ(sub->size(), inner);
        }

        // The next round needs a lobby that starts without a border and has no main window, so
        // both are removed and their posted deletions carried out.
        Forms::unload<frmchildchat>();
        Forms::unload<frmmain>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// --- Help and music -------------------------------------------------------------------------

TEST_F(PanelButtons, HelpOpensTheQuestionsPageAndMusicShowsThePlayer)
{
    emit lobby().trigger_help->Click();
    EXPECT_TRUE(played(2));
    ASSERT_EQ(opened.size(), 1);
    // The address is made from the base of the fixture's own web server, so only the path and the
    // query are fixed.
    EXPECT_EQ(opened[0], QUrl(web.baseUrl() + "/faq.php?area=list"));

    emit lobby().imgmusic->Click();
    frmMp3 *player = Forms::loaded<frmMp3>();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->isVisible());
    EXPECT_EQ(player->windowTitle(), "MP3 Player");
    // The player must not block the other windows while it is open.
    EXPECT_FALSE(player->isModal());
}

// --- Avatar ------------------------------------------------------------------------------------

TEST_F(PanelButtons, AvatarGreetsFirstThenReactsByTheDraw)
{
    // Written before lobby() creates the form, so that the avatar has an animation with a second
    // picture to stop on.
    folder.write("skins/lorrel-laugh.gif", TwoFrameGif());
    platform::FakeClockGuard clock;  // before the lobby, so its timers run on it
    frmchildchat &w = lobby();
    // A draw from 0 up to 1 is multiplied by 6, cut to a whole number and raised by 1: 2.5 / 6
    // gives 2, then 3, the laugh. The lambda refers to this variable, so later assignments change
    // the next draw.
    std::optional<double> draw = 2.5 / 6;  // would laugh
    w.avatarRnd = [&draw] { return *draw; };

    emit w.imgavatar->Click();
    EXPECT_EQ(sounds, QStringList{SoundFileName(42)}) << "the first click greets, whatever the draw";
    // From now on the greeting counts as given, and the following clicks go by the draw.
    EXPECT_EQ(w.intAvatarClicked, -1);
    EXPECT_EQ(w.intAvatarLaughing, 0);
    EXPECT_FALSE(w.tmrlorrel->Enabled());

    // The laugh stands last on purpose, because the checks after the loop need its animation still
    // running.
    const struct {
        int r;
        int sound;
    } reactions[] = {{1, 46}, {2, 47}, {4, 50}, {5, 51}, {6, 52}, {3, 48}};
    for (const auto &row : reactions) {
        SCOPED_TRACE(row.r);
        // Both ends of each sixth are tried. For 3 that is 2 / 6 and 2.999 / 6, which must give
        // the same reaction.
        for (const double within : {0.0, 0.999}) {
            sounds.clear();
            draw = (row.r - 1 + within) / 6;
            emit w.imgavatar->Click();
            EXPECT_EQ(sounds, QStringList{SoundFileName(row.sound)});
            EXPECT_EQ(w.tmrlorrel->Enabled(), row.r == 3);
        }
    }

    // The last reaction was the laugh: the animation plays for ten seconds.
    QMovie *movie = w.imgavatar->movie();
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(w.intAvatarLaughing, 1);
    EXPECT_EQ(w.tmrlorrel->Interval(), 10000);
    EXPECT_EQ(movie->state(), QMovie::Running);
    // Moved to the second picture, so that the return to the first at the end can be seen.
    ASSERT_TRUE(movie->jumpToFrame(1));
    // One millisecond before the end it still runs, and the next one stops it, which fixes the
    // time at exactly ten seconds.
    clock->advance(9999);
    EXPECT_EQ(movie->state(), QMovie::Running);
    clock->advance(1);
    EXPECT_FALSE(w.tmrlorrel->Enabled());
    EXPECT_EQ(movie->state(), QMovie::NotRunning);
    EXPECT_EQ(movie->currentFrameNumber(), 0) << "back on its first picture";
    EXPECT_EQ(w.intAvatarLaughing, 1) << "never reset";
}

TEST_F(PanelButtons, LaughTimerDoesNothingBeforeALaugh)
{
    folder.write("skins/lorrel-laugh.gif", TwoFrameGif());
    frmchildchat &w = lobby();
    QMovie *movie = w.imgavatar->movie();
    ASSERT_TRUE(movie->jumpToFrame(1));
    // Switched on by hand and the handler called directly, a state that clicks alone do not lead
    // to. Without a laugh before it the handler leaves the timer on and the picture where it is.
    w.tmrlorrel->setEnabled(true);
    w.tmrlorrel_Timer();
    EXPECT_TRUE(w.tmrlorrel->Enabled());
    EXPECT_EQ(movie->currentFrameNumber(), 1);
}

// --- The end of the program -------------------------------------------------------------------

TEST_F(PanelButtons, ShutDownWithThePanelsWindowsOpenEndsCleanlyAndSendsNothing)
{
    ScriptedServer server;
    connectTo(server);
    // Shown before the others are opened, so that they become its inner windows and have to go
    // down with it.
    Forms::get<frmmain>().show();
    lobby().show();
    emit lobby().trigger_mystats->Click();
    // Takes the one expected line off the server's queue; otherwise it would still be pending at
    // the end and spoil the last check.
    ASSERT_TRUE(server.expectLine(QStringLiteral("STATS me")));
    lobby().imglevelup->setToolTip(QStringLiteral("Level Up!"));
    emit lobby().imglevelup->Click();
    emit lobby().imgmusic->Click();
    ASSERT_TRUE(Forms::isLoaded<frmplayerstats>() && Forms::isLoaded<frmlevelup>() && Forms::isLoaded<frmMp3>());

    ShutDown();
    // Closing only posts some of the deletions. They are carried out first, and then the remaining
    // events are handled, before anything is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(platform::programEnded());
    EXPECT_FALSE(Forms::isLoaded<frmplayerstats>()) << "went with the main window";
    EXPECT_FALSE(Forms::isLoaded<frmlevelup>());
    // Has to come before the check for pending lines: once the connection has ended no further
    // line can arrive.
    EXPECT_TRUE(server.waitForDisconnect()) << "the connection went with the connection window";
    EXPECT_TRUE(server.pending().isEmpty()) << "no window said anything on its way out";
}

}  // namespace
