/*
 * Drives the lobby window through its public controls, globals and timers, without a server
 * connection. Each test starts from reset globals and a temporary program folder holding three
 * generated skin pictures, then loads the lobby on demand, because some tests must act before it
 * exists or make its loading fail. Time-dependent tests install a fake clock before loading, so
 * the window's timers run on it and advance only when told. Tests that also open the main window
 * unload both windows themselves and clear the program-ended state, since the shared teardown
 * unloads only the lobby.
 */
#include "lobby/frmchildchat.h"

#include "core/forms.h"
#include "core/frmmain.h"
#include "core/globals.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/program.h"
#include "tests/core/frmcon_fixture.h"
#include "tests/support/testutil.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMovie>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Fills the generated panel picture and is looked for again in a grab of the window, which proves
// that the skin really gets painted.
const QColor kSkinColour(200, 40, 40);

// Puts all three pictures back to a good state, overwriting what is there. The picture error test
// relies on this between cases, after it has deleted or spoiled one of them.
void WriteLobbySkins(const testutil::TempProgramFolder &folder)
{
    // The size matches the 779 x 582 window: 11685 / 15 and 8730 / 15 at 15 twips to the pixel.
    folder.write("skins/control-panel.jpg", frmcontest::TinyJpeg(QSize(779, 582), kSkinColour));
    folder.write("skins/progress-bar.gif", frmcontest::TinyGif());
    folder.write("skins/lorrel-laugh.gif", frmcontest::TinyGif());
}

// Every control the rest of the program writes or reads by name.
const char *const kControls[] = {
    "chatin", "chatout", "playerlist", "lstpending", "lblgp", "lblsp", "lbltokens", "lblexp", "lbllevel",
    "lblnextlvl", "imgbar", "lblmembers", "lblactive", "lblnick", "lblservername", "lblcash", "lbltime",
    "lbltimeon", "lbltimer", "accept_0", "accept_1", "challenge", "Image1", "imgspawn", "imgcash", "imgfloat",
    "imgladder", "imgmusic", "imglevelup", "imgfont", "trigger_help", "trigger_config", "trigger_mystats",
    "trigger_snapshot", "trigger_rooms", "trigger_view", "trigger_game", "imgavatar", "Frame1", "WebBrowser1",
    "Frame2", "WebBrowser2", "cmbcards", "cmbbuycards", "cardimage", "cardimagebuy", "txtcardshop_buy",
    "txtcardviewer_sell", "lblcardshop_level", "lblcardshop_price", "lblcardviewer_level", "lblcardviewer_inhand",
    "lblcardviewer_offense", "lblcardviewer_defense", "cmdsell", "buy",
};

class LobbyWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Globals are reset before the skins are written and before any lobby exists, so a test
        // can set nick or session state first and then load.
        ResetGlobals();
        WriteLobbySkins(folder);
    }
    void TearDown() override
    {
        // The lobby goes before the globals are reset, and before the folder member is destroyed,
        // which happens only after TearDown. The next test therefore builds a new window instead
        // of getting this one back.
        Forms::unload<frmchildchat>();
        ResetGlobals();
    }
    // Creates the lobby on the first call and throws platform::RuntimeError when a skin picture is
    // missing or unreadable.
    frmchildchat &load() { return Forms::get<frmchildchat>(); }

    testutil::TempProgramFolder folder;
};

}  // namespace

TEST_F(LobbyWindow, LoadsEveryControlInItsPlaceOnTheSkin)
{
    frmchildchat &w = load();
    EXPECT_EQ(w.size(), QSize(779, 582));  // 11685 x 8730 twips
    EXPECT_EQ(w.windowTitle(), "Corvanth Control Panel");

    const QRect inside = w.rect();
    for (const char *name : kControls) {
        SCOPED_TRACE(name);
        // findChild searches the whole tree by object name, so controls nested in a frame are
        // found as well.
        auto *c = w.findChild<QWidget *>(QLatin1String(name));
        ASSERT_NE(c, nullptr);
        // A nested control's geometry is relative to its parent, so its corner is mapped to the
        // window before it is compared with the window's rectangle.
        const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
        EXPECT_FALSE(r.isEmpty());
        EXPECT_TRUE(inside.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    }

    // No two visible controls (captions included) cover each other.
    QList<QWidget *> shown;
    // Only direct children are compared, as a control inside a frame necessarily overlaps that
    // frame. isHidden() is used because the window itself is never shown here, so isVisible()
    // would be false for every child. The hidden accept[1] drops out, which matters because it
    // shares its place with accept[0].
    for (QWidget *c : w.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!c->isHidden())
            shown << c;
    // Captions may have no object name, so a failure message identifies them by their text
    // instead.
    auto nameOf = [](QWidget *c) {
        const auto *l = qobject_cast<QLabel *>(c);
        return (c->objectName().isEmpty() && l ? l->text() : c->objectName()).toStdString();
    };
    // j starts after i, so each pair is checked once and no control is compared with itself.
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << nameOf(shown[i]) << " / " << nameOf(shown[j]);

    // Design values.
    EXPECT_EQ(w.lbllevel->text(), "1");
    EXPECT_EQ(w.lblactive->text(), "1");
    EXPECT_FALSE(w.chatout->isEnabled()) << "off until the player is in the lobby";
    EXPECT_EQ(w.lstpending->toolTip(), "Double Click to Open, Delete key to Remove");
    EXPECT_EQ(w.trigger_snapshot->toolTip(), "Press Cntrl-S in certain places to take a snapshot");
    EXPECT_EQ(w.accept[0]->Tag, "false");
    EXPECT_EQ(w.accept[1]->Tag, "true");
    EXPECT_FALSE(w.accept[0]->isHidden());
    EXPECT_TRUE(w.accept[1]->isHidden()) << "idle until a challenge comes in";
    EXPECT_EQ(w.accept[0]->geometry(), w.accept[1]->geometry());
    EXPECT_EQ(w.imgbar->width(), frmchildchat::kBarFullWidth) << "lblnextlvl is empty at load";
    EXPECT_FALSE(w.imgbar->pixmap().isNull());
    ASSERT_NE(w.imgavatar->movie(), nullptr);
    EXPECT_TRUE(w.imgavatar->movie()->isValid());

    // The skin is the window's background where no control lies.
    const QImage shot = w.grab().toImage();
    // A point near the left edge, free of controls. JPEG does not keep colours exactly, hence the
    // tolerance of 12: red 200 passes from 188 to 212.
    const QColor margin = shot.pixelColor(2, 300);
    EXPECT_NEAR(margin.red(), kSkinColour.red(), 12);
    EXPECT_NEAR(margin.green(), kSkinColour.green(), 12);
    EXPECT_NEAR(margin.blue(), kSkinColour.blue(), 12);
}

TEST_F(LobbyWindow, IsABorderlessInnerWindowOfTheMainWindowWhenThatIsLoaded)
{
    // The main window has to be loaded first here; a lobby loaded before it has no inner-window
    // frame until it is shown.
    frmmain &main = Forms::get<frmmain>();
    frmchildchat &w = load();
    // The MDI area wraps the lobby in a QMdiSubWindow, which becomes its parent widget. Both must
    // have the same size, as a frame would take up extra room.
    auto *sub = qobject_cast<QMdiSubWindow *>(w.parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(main.mdiArea->subWindowList(), QList<QMdiSubWindow *>{sub});
    EXPECT_TRUE(sub->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w.size(), QSize(779, 582));
    EXPECT_EQ(sub->size(), w.size()) << "no frame around the lobby";

    // A child counts as visible only when its ancestors are, so the main window is shown before
    // the lobby's own visibility is checked.
    main.show();
    EXPECT_FALSE(w.isVisible()) << "loaded hidden";
    w.show();
    EXPECT_TRUE(w.isVisible());
    w.hide();  // around matches the lobby is hidden and shown again
    // Hiding the lobby must hide its wrapper too, or an empty inner window would stay in the area.
    EXPECT_TRUE(sub->isHidden());
    w.show();
    EXPECT_TRUE(w.isVisible());

    Forms::unload<frmchildchat>();
    // Objects released with deleteLater() normally go when the event loop runs, and none runs in
    // this test. The pending deletions are flushed by hand before the window list is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.mdiArea->subWindowList().isEmpty()) << "the lobby's frame goes with it";
    Forms::unload<frmmain>();
    // The program-ended state outlives the test, so it is cleared for the tests that follow.
    platform::resetProgramEnded();
}

TEST_F(LobbyWindow, LoadedBeforeTheMainWindowItMovesIntoItWhenShown)
{
    // The login burst's player lines load the lobby before the main window
    // exists; a lobby left outside would cover every inner window.
    frmchildchat &w = load();
    // The cast gives null because no MDI area has wrapped the lobby yet. The same cast must
    // succeed after show(), without the lobby being loaded again.
    EXPECT_EQ(qobject_cast<QMdiSubWindow *>(w.parentWidget()), nullptr);
    frmmain &main = Forms::get<frmmain>();
    main.show();
    w.show();
    auto *sub = qobject_cast<QMdiSubWindow *>(w.parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(main.mdiArea->subWindowList(), QList<QMdiSubWindow *>{sub});
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(sub->size(), w.size());

    Forms::unload<frmchildchat>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Forms::unload<frmmain>();
    platform::resetProgramEnded();
}

// Each of the three pictures is tried once deleted and once overwritten with text, and the two
// faults must give different error numbers.
TEST_F(LobbyWindow, MissingOrUnreadablePictureIsARunTimeErrorForWhoeverLoadsIt)
{
    struct Case {
        const char *file;
        bool present;  // present but not a picture
        int error;
    };
    const Case cases[] = {
        {"skins/control-panel.jpg", false, platform::err::FileNotFound},
        {"skins/progress-bar.gif", false, platform::err::FileNotFound},
        {"skins/lorrel-laugh.gif", false, platform::err::FileNotFound},
        {"skins/control-panel.jpg", true, platform::err::InvalidPicture},
        {"skins/progress-bar.gif", true, platform::err::InvalidPicture},
        {"skins/lorrel-laugh.gif", true, platform::err::InvalidPicture},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.present ? " unreadable" : " missing"));
        WriteLobbySkins(folder);
        const QString path = folder.path() + "/" + QLatin1String(c.file);
        if (c.present)
            folder.write(QLatin1String(c.file), "not a picture");
        else
            ASSERT_TRUE(QFile::remove(path));
        // Stays empty if load() does not throw, so the comparison with the expected number then
        // fails instead of passing silently.
        std::optional<int> number;
        try {
            load();
        } catch (const platform::RuntimeError &e) {
            number = e.number();
            // The message has to name the file, so that the user can tell which picture is at
            // fault.
            EXPECT_TRUE(e.description().contains(QFileInfo(path).fileName())) << e.description().toStdString();
        }
        EXPECT_EQ(number, c.error);
        // Should a load succeed unexpectedly, the window must not stay loaded, or the next case
        // would get it back without reading any picture.
        Forms::unload<frmchildchat>();
    }
}

TEST_F(LobbyWindow, EveryLabelShowsItsTextAsPlainText)
{
    frmchildchat &w = load();
    const QList<QLabel *> labels = w.findChildren<QLabel *>();
    // Guards the loop below: with few or no labels found it would pass while checking next to
    // nothing.
    ASSERT_GT(labels.size(), 30);
    for (QLabel *l : labels)
        EXPECT_EQ(l->textFormat(), Qt::PlainText) << l->objectName().toStdString();

    // A nickname that looks like markup is shown as typed, wider than the
    // bold word markup would make of it.
    w.lblnick->setText("<b>x</b>");
    w.lblservername->setText("x");
    EXPECT_EQ(w.lblnick->text(), "<b>x</b>");
    // As plain text the nickname is eight characters against one. Rendered as markup it would be a
    // single bold x, well under three times the width.
    EXPECT_GT(w.lblnick->sizeHint().width(), 3 * w.lblservername->sizeHint().width());
}

TEST_F(LobbyWindow, ClockShowsTheTimeAndCountsTheTimeOnline)
{
    // Installed before the lobby is loaded, so that tmrchecktime runs on this clock.
    platform::FakeClockGuard clock(QDateTime(QDate(2026, 1, 5), QTime(12, 0, 0)));
    frmchildchat &w = load();
    EXPECT_TRUE(w.tmrchecktime->Enabled());
    EXPECT_EQ(w.tmrchecktime->Interval(), 1000);

    struct Step {
        qint64 advanceMs;
        const char *time;
        const char *online;
    };
    // The advances add up: 1000 ms after two steps, then 59, 60 and 67 seconds, then one hour,
    // then 3661 seconds more, giving 2:1:1 online. The time of day is padded with zeros, the time
    // online is not.
    const Step steps[] = {
        {999, "", ""},  // not a whole second yet
        {1, "12:00:01", "0:0:1"},
        {58000, "12:00:59", "0:0:59"},
        {1000, "12:01:00", "0:1:0"},
        {7000, "12:01:07", "0:1:7"},
        {3600000 - 67000, "13:00:00", "1:0:0"},
        {3600000 + 61000, "14:01:01", "2:1:1"},
    };
    for (const Step &s : steps) {
        clock->advance(s.advanceMs);
        SCOPED_TRACE(s.online);
        EXPECT_EQ(w.lbltime->text(), s.time);
        EXPECT_EQ(w.lbltimeon->text(), s.online);
    }
    EXPECT_TRUE(w.tmrchecktime->Enabled()) << "the clock never stops";
}

TEST_F(LobbyWindow, ClockRunsOverMidnight)
{
    platform::FakeClockGuard clock(QDateTime(QDate(2026, 1, 5), QTime(23, 59, 59)));
    frmchildchat &w = load();
    clock->advance(1000);
    EXPECT_EQ(w.lbltime->text(), "00:00:00");
    EXPECT_EQ(w.lbltimeon->text(), "0:0:1");
}

TEST_F(LobbyWindow, TimersOfTheWindow)
{
    // before sets a state that the timer is expected to change, and fired reports whether the
    // change has happened.
    struct Case {
        const char *timer;
        int interval;
        std::function<void(frmchildchat &)> before;
        std::function<bool(frmchildchat &)> fired;
    };
    const Case cases[] = {
        {"floodtimers", 20000, [](frmchildchat &) { gintFloodCount = 4; },
         [](frmchildchat &) { return gintFloodCount == 0; }},
        {"tmrcycle", 10000, [](frmchildchat &) { gintAdClickLock = 1; },
         [](frmchildchat &) { return gintAdClickLock == 0; }},
        {"tmradmin", 60000,
         [](frmchildchat &) {
             gintAdmin = -1;
             glngAdminMinutes = 3;
         },
         [](frmchildchat &) { return glngAdminMinutes == 4; }},
        {"tmrpopup", 60000, [](frmchildchat &w) { w.imgspawn->setEnabled(false); },
         [](frmchildchat &w) { return w.imgspawn->isEnabled(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.timer);
        ResetGlobals();
        // Every case gets its own clock and its own lobby, so its timer starts from zero and
        // earlier advances cannot count towards its interval.
        platform::FakeClockGuard clock;
        frmchildchat &w = load();
        auto *t = w.findChild<platform::Timer *>(QLatin1String(c.timer));
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->Enabled());
        EXPECT_EQ(t->Interval(), c.interval);
        c.before(w);
        // One millisecond short of the interval nothing may have happened; the next millisecond
        // must fire the timer.
        clock->advance(c.interval - 1);
        EXPECT_FALSE(c.fired(w)) << "too early";
        clock->advance(1);
        EXPECT_TRUE(c.fired(w));
        Forms::unload<frmchildchat>();
    }

    // An administrator's minutes count only while logged in as one.
    ResetGlobals();
    platform::FakeClockGuard clock;
    frmchildchat &w = load();
    gintAdmin = 0;
    // Two full minutes pass, so tmradmin comes due twice, yet the count must stay at 0.
    clock->advance(120000);
    EXPECT_EQ(glngAdminMinutes, 0);

    // The sponsor timer keeps running; the challenge countdown and the
    // avatar's laugh wait for their start.
    EXPECT_TRUE(w.Timer2->Enabled());
    // The 120 seconds above already covered four of these 25-second intervals, so being enabled
    // here shows that the timer repeats.
    EXPECT_EQ(w.Timer2->Interval(), 25000);
    EXPECT_FALSE(w.Timer1->Enabled());
    EXPECT_FALSE(w.tmrlorrel->Enabled());
    EXPECT_EQ(w.tmrlorrel->Interval(), 0);
}

TEST_F(LobbyWindow, LobbyActionsSwitchOnlyTheThreeButtonsOfALoadedLobby)
{
    // The flag and gintBusy run opposite ways: 0 switches the actions off and sets busy to -1, 1
    // switches them on and sets it to 0. This holds with no lobby loaded.
    SetLobbyActionsEnabled(0);
    EXPECT_FALSE(Forms::isLoaded<frmchildchat>()) << "switching the actions never opens the lobby";
    EXPECT_EQ(gintBusy, -1);
    SetLobbyActionsEnabled(1);
    EXPECT_FALSE(Forms::isLoaded<frmchildchat>());
    EXPECT_EQ(gintBusy, 0);

    frmchildchat &w = load();
    // Both desks open: a closed one stays off (the economy's tests).
    gintShopOpen = -1;
    gintSellOpen = -1;
    const QList<QWidget *> switched{w.challenge, w.cmdsell, w.buy};
    const QList<QWidget *> untouched{w.imgspawn, w.trigger_config, w.playerlist, w.accept[0], w.cmbcards};
    // Two rounds, so that switching off is also checked on buttons that this function has just
    // switched on.
    for (int flag : {0, 1, 0, 1}) {
        SCOPED_TRACE(flag);
        SetLobbyActionsEnabled(flag);
        for (QWidget *c : switched)
            EXPECT_EQ(c->isEnabled(), flag == 1) << c->objectName().toStdString();
        for (QWidget *c : untouched)
            EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
    }
}

TEST_F(LobbyWindow, SoundsInTheLobbyPutTheInputCaretAtTheEndOfALoadedLobbyOnly)
{
    gintSessionState = 1;
    PlaySoundEffect(6);  // silent, yet it reaches for the caret
    EXPECT_FALSE(Forms::isLoaded<frmchildchat>()) << "a sound never opens the lobby";

    frmchildchat &w = load();
    // The input line is disabled after loading, so it is enabled here as it would be for a player
    // in the lobby.
    w.chatout->setEnabled(true);
    w.chatout->setText("half a line");
    w.chatout->setCursorPosition(0);
    PlaySoundEffect(6);
    // "half a line" has 11 characters, so position 11 is the end of the text.
    EXPECT_EQ(w.chatout->cursorPosition(), 11);

    gintSessionState = 0;  // logging in: the caret is left alone
    w.chatout->setCursorPosition(0);
    PlaySoundEffect(6);
    EXPECT_EQ(w.chatout->cursorPosition(), 0);
}

TEST_F(LobbyWindow, AddmsgTrimsAFullDisplayFirstAndWritesInTheUsersFont)
{
    // The nick selects the settings file, config/tester.kvc, which does not exist until later in
    // this test.
    gstrNick = "tester";
    frmchildchat &w = load();
    platform::RichTextBox *d = w.chatin;
    // The first line with its line break takes 7 characters, hence length - 7 for the second. Only
    // length 15001 passes the limit.
    auto filled = [](int length) {
        // "first\r\n" then one long second line, length characters in all.
        return QStringLiteral("first\r\n") + QString(length - 7, u'x');
    };

    d->setText(filled(15000));
    // Colours carry red in the lowest byte, so 0x0000FF is pure red, as the check of the character
    // format below confirms.
    w.addmsg("new", 0x0000FF);
    EXPECT_EQ(d->Text(), filled(15000) + "new\r\n") << "15000 characters are not trimmed";

    d->setText(filled(15001));
    w.addmsg("new", 0x0000FF);
    // Trimming replaces the whole first line, line break included, with a single space: 15001
    // characters become 1 + 14994 before the new line is added.
    EXPECT_EQ(d->Text(), " " + QString(15001 - 7, u'x') + "new\r\n") << "the first line goes before the new one";
    QTextCursor c = d->document()->find("new");
    ASSERT_FALSE(c.isNull());
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(255, 0, 0));
    // Kept from a line written without a settings file, to show later that size 12 came from the
    // file and was not the default.
    const QFont before = c.charFormat().font();

    // The user's chat font, read again for every line.
    folder.write("config/tester.kvc", "[Chat]\r\nFont=Verdana\r\nFontSize=12\r\n");
    w.addmsg("big", 0xFFFFFF);
    c = d->document()->find("big");
    ASSERT_FALSE(c.isNull());
    EXPECT_EQ(c.charFormat().fontPointSize(), 12);
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(255, 255, 255));
    EXPECT_NE(before.pointSizeF(), 12) << "without the keys the display kept its own size";
    EXPECT_EQ(d->SelStart(), d->Length()) << "the caret ends at the end";
}

TEST_F(LobbyWindow, CtrlAEmptiesTheChatDisplayNotTheInputLine)
{
    frmchildchat &w = load();
    w.chatout->setEnabled(true);
    w.chatin->setText("line one\r\nline two");
    w.chatout->setText("typing");

    // With Ctrl held, a letter key carries a control character as its text: 1 for A, and 19 for S
    // further down.
    QKeyEvent inInput(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
    // sendEvent delivers the key at once, so the result can be checked on the next line and the
    // event can live on the stack.
    QApplication::sendEvent(w.chatout, &inInput);
    EXPECT_EQ(w.chatout->text(), "typing");
    EXPECT_EQ(w.chatin->Text(), QString()) << "Ctrl+A in the input line empties the display too";

    w.chatin->setText("line one\r\nline two");
    QKeyEvent inDisplay(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
    QApplication::sendEvent(w.chatin, &inDisplay);
    EXPECT_EQ(w.chatin->Text(), QString());
    EXPECT_EQ(w.chatout->text(), "typing");

    // Ctrl+S plays the snapshot sound, wherever it is pressed in the window.
    QStringList played;
    const auto previous = setSoundPlayer([&](const QString &p) { played << QFileInfo(p).fileName(); });
    folder.write("wavs/snapshot.wav", "RIFF");
    QKeyEvent save(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, QString(QChar(19)));
    QApplication::sendEvent(w.chatin, &save);
    QKeyEvent saveOnWindow(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, QString(QChar(19)));
    QApplication::sendEvent(&w, &saveOnWindow);
    // Must be put back before the test ends, because the lambda holds a reference to the local
    // list.
    setSoundPlayer(previous);
    // Exactly two entries: one for each key press, so a press in the chat display is not handled a
    // second time by the window around it.
    EXPECT_EQ(played, (QStringList{"snapshot.wav", "snapshot.wav"}));
}
