// The options window and the user options file it edits.
#include "lobby/frmconfig.h"

#include "core/forms.h"
#include "core/frmmain.h"
#include "core/globals.h"
#include "core/ini.h"
#include "core/session.h"
#include "core/sound.h"
#include "lobby/frmchildchat.h"
#include "lobby/options.h"
#include "platform/program.h"
#include "tests/core/frmcon_fixture.h"
#include "tests/support/testutil.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// SetUp fills the skin image with this colour, and the fixed-window test looks for it again in a
// pixel grabbed from the window.
const QColor kSkinColour(30, 160, 60);

// What a first opening leaves in a file that held nothing.
const QByteArray kDefaultsFile = "[Chat]\r\nShowJoinPart=1\r\n"
                                 "[Options]\r\nSounds=1\r\nChatlog=0\r\nAdminChatlog=0\r\nDecline=0\r\n";

// Each test runs as Alice in a temporary program folder with a sound player that only takes notes.
// The options file is found through gstrNick, so a test switches to another file simply by
// assigning a new nickname before open().
class OptionsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first so that the nickname and session state set below are not undone by it.
        ResetGlobals();
        gstrNick = QStringLiteral("Alice");
        gintSessionState = 1;  // in the lobby: sounds follow the option
        folder.write("skins/configuration.jpg", frmcontest::TinyJpeg(QSize(300, 260), kSkinColour));
        // Four bytes are enough: the recording player notes the file name and never decodes the
        // content.
        folder.write("wavs/" + SoundFileName(2), "RIFF");
        // The lambda holds this fixture's address, so TearDown has to put the previous player back
        // before the fixture is destroyed.
        previousPlayer = setSoundPlayer([this](const QString &path) { sounds << QFileInfo(path).fileName(); });
    }
    void TearDown() override
    {
        // The forms go before the player is restored, so a sound played while unloading would
        // still land in the list and not reach the real player.
        Forms::unload<frmconfig>();
        Forms::unload<frmchildchat>();
        Forms::unload<frmmain>();
        setSoundPlayer(previousPlayer);
        // The shut-down test leaves the ended mark set; without this reset it would carry over
        // into later tests of the same process.
        platform::resetProgramEnded();
        ResetGlobals();
    }

    // As the lobby's options button opens it.
    frmconfig &open()
    {
        // Save and Cancel unload the form, so a reference from here must not be used after
        // closed() turns true. Tests that look again call open() again.
        frmconfig &w = Forms::get<frmconfig>();
        w.show();
        w.loadoptions();
        return w;
    }
    // Returns the raw bytes, so comparisons cover line endings and the order of sections and keys
    // as well as the values.
    QByteArray optionsFile(const QString &nick = QStringLiteral("Alice")) const
    {
        return folder.read("config/" + nick + ".kvc");
    }
    // Static, so it can be handed to waitUntil directly as the condition.
    static bool closed() { return !Forms::isLoaded<frmconfig>(); }
    // Counts effect 2 only, the one whose file SetUp wrote; other recorded names do not disturb
    // the totals.
    int commandSounds() const { return static_cast<int>(sounds.count(SoundFileName(2))); }

    testutil::TempProgramFolder folder;
    QStringList sounds;
    std::function<void(const QString &)> previousPlayer;
};

// Ties a check box to the key it edits. The name is looked up with findChild, so it has to equal
// the widget's object name.
struct Binding {
    const char *box;
    options::Key key;
};
// Every key in options::kDefaults needs an entry here: the reopening check finds the box by its
// key, and a missing entry would leave it with a null name.
const Binding kBindings[] = {
    {"chklogchat", options::Chatlog},     {"chkadminlogin", options::AdminChatlog},
    {"showonoff", options::ShowJoinPart}, {"enablesounds", options::Sounds},
    {"decline", options::Decline},
};

// Notes when the watched window stops being the active one.
class LostFocusWatch : public QObject {
public:
    // Stays true once set, even after the window is active again, so a short loss of focus is not
    // missed between two polls.
    bool lost = false;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only observes: the base class returns false, so the event still reaches the window and
        // its own reaction runs.
        if (event->type() == QEvent::WindowDeactivate)
            lost = true;
        return QObject::eventFilter(watched, event);
    }
};

// Gives null when no check box has that name; the callers dereference the result at once, so a
// wrong name crashes the test.
QCheckBox *box(frmconfig &w, const char *name)
{
    return w.findChild<QCheckBox *>(QLatin1String(name));
}

}  // namespace

TEST_F(OptionsWindow, FirstOpeningWritesTheFiveDefaultsAndDisablesTheMainWindow)
{
    // Loaded before the options window, so that there is a main window for the opening to disable.
    frmmain &main = Forms::get<frmmain>();
    frmconfig &w = open();

    EXPECT_EQ(optionsFile(), kDefaultsFile) << "the other sections have no default to write";
    EXPECT_FALSE(main.isEnabled());
    EXPECT_EQ(w.showonoff->checkState(), Qt::Checked);
    EXPECT_EQ(w.enablesounds->checkState(), Qt::Checked);
    EXPECT_EQ(w.chklogchat->checkState(), Qt::Unchecked);
    EXPECT_EQ(w.chkadminlogin->checkState(), Qt::Unchecked);
    EXPECT_EQ(w.decline->checkState(), Qt::Unchecked);
    EXPECT_EQ(commandSounds(), 0) << "opening itself plays nothing";
}

TEST_F(OptionsWindow, UntilTheWindowOpensTheSwitchesReadEmptyAndSoundsStayOff)
{
    // This Decline belongs to the Challenge section. The one read below is in Options, so it must
    // still come back empty.
    WriteIni("Challenge", "Decline", "0", GetIniFile());  // what every login writes
    for (const Binding &b : kBindings)
        EXPECT_EQ(options::Read(b.key), "") << b.box;
    // The session state would allow sounds; it is the empty Sounds value that counts as off.
    PlaySoundEffect(2);
    EXPECT_EQ(commandSounds(), 0);
    EXPECT_EQ(optionsFile(), "[Challenge]\r\nDecline=0\r\n");
}

TEST_F(OptionsWindow, StoredValuesAreKeptAndShownAsNumbers)
{
    // Covers a number with a leading zero, an empty value, a 2 and a number no box state stands
    // for, beside keys the window has no box for.
    folder.write("config/Alice.kvc", "[Chat]\r\nShowJoinPart=01\r\nFont=Tahoma\r\n"
                                     "[Options]\r\nSounds=0\r\nChatlog=\r\nAdminChatlog=2\r\nDecline=7\r\n"
                                     "[Away]\r\nStatus=1\r\nReason=gone%20fishing\r\n"
                                     "[Ignore]\r\nbob=1\r\n");
    frmconfig &w = open();

    // The stored text and the shown state are listed apart because they can disagree until Save: 7
    // stays in the file while its box is unchecked.
    struct Row {
        const char *box;
        options::Key key;
        const char *stored;  // after opening
        Qt::CheckState shown;
    };
    const Row rows[] = {
        {"showonoff", options::ShowJoinPart, "01", Qt::Checked},      // taken as a number
        {"enablesounds", options::Sounds, "0", Qt::Unchecked},
        {"chklogchat", options::Chatlog, "0", Qt::Unchecked},         // empty: the default filled in
        {"chkadminlogin", options::AdminChatlog, "2", Qt::PartiallyChecked},
        {"decline", options::Decline, "7", Qt::Unchecked},            // no reader takes 7 as on
    };
    for (const Row &r : rows) {
        // Opening fills in only the empty Chatlog. The odd texts 01 and 7 are not tidied up at
        // this point.
        EXPECT_EQ(options::Read(r.key), QLatin1String(r.stored)) << r.box;
        EXPECT_EQ(box(w, r.box)->checkState(), r.shown) << r.box;
    }

    // Save writes every box back as it stands: a greyed box as "2".
    w.cmdsave_Click();
    ASSERT_TRUE(closed());
    for (const Row &r : rows) {
        // Derived from the state shown, not from the old text: 01 becomes 1, 7 becomes 0, and 2
        // stays 2.
        const char *saved = r.shown == Qt::Checked ? "1" : r.shown == Qt::PartiallyChecked ? "2" : "0";
        EXPECT_EQ(options::Read(r.key), QLatin1String(saved)) << r.box;
    }
    // The sections the window does not own are left as they were.
    EXPECT_EQ(options::Read(options::Font), "Tahoma");
    EXPECT_EQ(options::Read(options::AwayStatus), "1");
    EXPECT_EQ(options::Read(options::AwayReason), "gone%20fishing");
    EXPECT_EQ(ReadIni(options::kIgnoreSection, "bob", GetIniFile()), "1");

    // A greyed box leaves grey at the first click and cannot be greyed again.
    frmconfig &again = open();
    // The 2 that Save wrote above comes back as a grey box, which shows that the third state
    // survives a full round trip.
    ASSERT_EQ(again.chkadminlogin->checkState(), Qt::PartiallyChecked);
    QList<Qt::CheckState> states;
    // Three clicks are needed: a box that was still tristate would also go from grey to checked to
    // unchecked, and only the third click would turn it grey again.
    for (int i = 0; i < 3; ++i) {
        again.chkadminlogin->click();
        states << again.chkadminlogin->checkState();
    }
    EXPECT_EQ(states, (QList<Qt::CheckState>{Qt::Checked, Qt::Unchecked, Qt::Checked}));
}

TEST_F(OptionsWindow, EachBoxSavesItsOwnKeyAndReopeningShowsIt)
{
    // One nickname per box, so each file shows exactly what one click changed.
    for (const Binding &b : kBindings) {
        SCOPED_TRACE(b.box);
        // The box named decline, for example, works on config/p_decline.kvc, which starts out
        // missing and so receives all the defaults.
        gstrNick = QStringLiteral("p_") + QLatin1String(b.box);
        frmconfig &w = open();
        box(w, b.box)->click();
        // Goes through the button's signal instead of calling the handler, so the connection is
        // tested too. The window need not be gone when emit returns, hence the wait.
        emit w.cmdsave->Click();
        ASSERT_TRUE(testutil::waitUntil(closed));

        for (const options::Default &d : options::kDefaults) {
            // Section and key are both compared, because a key name alone is not unique: Decline
            // also occurs under Challenge.
            const bool changed = d.key.section == b.key.section && d.key.key == b.key.key;
            // One click flips the default, so Sounds goes from 1 to 0 and Chatlog from 0 to 1; the
            // other four keys must keep their defaults.
            const QString expected = changed ? (d.value == QLatin1String("1") ? "0" : "1") : QString(d.value);
            EXPECT_EQ(options::Read(d.key), expected) << d.key.key.data();
        }

        frmconfig &again = open();
        for (const options::Default &d : options::kDefaults) {
            const char *name = nullptr;
            for (const Binding &other : kBindings)
                if (other.key.section == d.key.section && other.key.key == d.key.key)
                    name = other.box;
            // The texts can be compared directly because Save has just written each value as a
            // plain 0 or 1.
            EXPECT_EQ(frmconfig::StateText(box(again, name)), options::Read(d.key)) << name;
        }
        // Closes the window before the next pass changes the nickname, so each pass starts with a
        // fresh opening.
        again.cmdcancel_Click();
        ASSERT_TRUE(closed());
    }
}

TEST_F(OptionsWindow, CancelKeepsTheDefaultsWrittenOnOpeningAndNothingElse)
{
    frmmain &main = Forms::get<frmmain>();
    gintBusy = -1;  // the options button took the lobby actions away
    frmconfig &w = open();
    // Changes every box, so a single value leaking into the file on Cancel would break the byte
    // comparison below.
    for (const Binding &b : kBindings)
        box(w, b.box)->click();
    emit w.cmdcancel->Click();
    ASSERT_TRUE(testutil::waitUntil(closed));

    EXPECT_EQ(optionsFile(), kDefaultsFile);
    EXPECT_EQ(commandSounds(), 1);
    EXPECT_TRUE(main.isEnabled());
    EXPECT_EQ(gintBusy, 0) << "the lobby actions are given back";
}

TEST_F(OptionsWindow, SaveGivesTheMainWindowAndTheLobbyActionsBack)
{
    frmmain &main = Forms::get<frmmain>();
    // Stands in for the lobby button, which is not involved here; Save has to bring the value back
    // to 0.
    gintBusy = -1;
    frmconfig &w = open();
    // Called directly, the handler unloads the window before it returns, so no waiting is needed.
    w.cmdsave_Click();
    EXPECT_TRUE(closed());
    EXPECT_TRUE(main.isEnabled());
    EXPECT_EQ(gintBusy, 0);
    EXPECT_EQ(commandSounds(), 1) << "played before the switches are written";
}

TEST_F(OptionsWindow, EveryReaderSeesTheFileAsItIsNow)
{
    frmconfig &w = open();
    w.cmdsave_Click();
    // Sounds is 1 by now, written as a default on opening and written again by Save.
    PlaySoundEffect(2);
    EXPECT_EQ(commandSounds(), 2) << "Save's own sound and this one";

    // Changed by hand behind the program's back: the next sound obeys.
    WriteIni("Options", "Sounds", "0", GetIniFile());
    EXPECT_EQ(options::Read(options::Sounds), "0");
    PlaySoundEffect(2);
    // Still 2: the value is read from the file for each sound, not remembered from the last Save.
    EXPECT_EQ(commandSounds(), 2);

    // The window reads the file again at every opening.
    WriteIni("Chat", "ShowJoinPart", "0", GetIniFile());
    WriteIni("Options", "Decline", "1", GetIniFile());
    frmconfig &again = open();
    EXPECT_EQ(again.enablesounds->checkState(), Qt::Unchecked);
    EXPECT_EQ(again.showonoff->checkState(), Qt::Unchecked);
    EXPECT_EQ(again.decline->checkState(), Qt::Checked);

    // A change made while the window is open is seen by readers until Save
    // writes the boxes as they stand.
    WriteIni("Options", "Chatlog", "1", GetIniFile());
    EXPECT_EQ(options::Read(options::Chatlog), "1");
    // The Chatlog box was set when the window opened, before the 1 was written, so its unchecked
    // state overwrites that 1 with 0.
    again.cmdsave_Click();
    EXPECT_EQ(options::Read(options::Chatlog), "0");
}

TEST_F(OptionsWindow, TheFileIsAlwaysTheOneOfTheNicknameLoggedInNow)
{
    frmconfig &w = open();
    // Turns Sounds off for Alice, so her file differs from the defaults and a mix-up with Bob's
    // would show.
    w.enablesounds->click();
    w.cmdsave_Click();
    const QByteArray alice = optionsFile("Alice");

    gstrNick = QStringLiteral("Bob");
    frmconfig &bob = open();
    EXPECT_EQ(bob.enablesounds->checkState(), Qt::Checked) << "Bob's own defaults";
    bob.cmdsave_Click();
    EXPECT_EQ(optionsFile("Bob"), kDefaultsFile);
    EXPECT_EQ(optionsFile("Alice"), alice);
    // The path is spelled out because GetIniFile() follows the nickname and would now name Bob's
    // file.
    EXPECT_EQ(ReadIni("Options", "Sounds", folder.path() + "/config/Alice.kvc"), "0");
}

TEST_F(OptionsWindow, ANicknameThatIsNoSafeFileNameWritesNowhere)
{
    frmmain &main = Forms::get<frmmain>();
    // Each name holds a path separator, the backslash being one on Windows only.
    for (const char *nick : {"../escape", "..\\escape", "a/b"}) {
        SCOPED_TRACE(nick);
        gstrNick = QString::fromLatin1(nick);
        frmconfig &w = open();
        // Sounds defaults to on, so an unchecked box shows that not even the default could be
        // written and read back.
        EXPECT_EQ(w.enablesounds->checkState(), Qt::Unchecked) << "nothing could be read";
        w.enablesounds->click();
        w.cmdsave_Click();
        EXPECT_TRUE(closed()) << "the window still closes";
        EXPECT_TRUE(main.isEnabled());
    }
    QStringList written;
    // Searches the whole program folder, not just config: ../escape would end up one level above
    // config, as escape.kvc in the program folder itself.
    for (QDirIterator it(folder.path(), {"*.kvc"}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        written << it.next();
    EXPECT_TRUE(written.isEmpty()) << written.join(' ').toStdString();
}

TEST_F(OptionsWindow, FixedWindowThatOnlyItsButtonsClose)
{
    frmconfig &w = open();
    EXPECT_EQ(w.windowTitle(), "Configuration");
    EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "fixed size";
    const Qt::WindowFlags flags = w.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    // Compares the buttons with each other and then with the plain arrow, so the test does not
    // depend on which hand shape is used.
    EXPECT_EQ(w.cmdsave->cursor().shape(), w.cmdcancel->cursor().shape());
    EXPECT_NE(w.cmdsave->cursor().shape(), Qt::ArrowCursor) << "the hand pointer";

    // The skin shows where no control lies.
    const QColor corner = w.grab().toImage().pixelColor(4, 4);
    // JPEG is lossy, so each channel may be off by 12: red passes from 18 to 42.
    EXPECT_NEAR(corner.red(), kSkinColour.red(), 12);
    EXPECT_NEAR(corner.green(), kSkinColour.green(), 12);
    EXPECT_NEAR(corner.blue(), kSkinColour.blue(), 12);

    // close() returns false when the window refuses the close event; the form must then still be
    // loaded and visible.
    EXPECT_FALSE(w.close());
    EXPECT_FALSE(closed());
    EXPECT_TRUE(w.isVisible());
}

TEST_F(OptionsWindow, WithoutItsSkinTheWindowStillOpensAndCloses)
{
    // SetUp has already written the skin, so it is taken away before the window is first created.
    QFile::remove(folder.path() + "/skins/configuration.jpg");
    frmconfig &w = open();
    EXPECT_EQ(optionsFile(), kDefaultsFile);
    w.cmdcancel_Click();
    EXPECT_TRUE(closed());
}

TEST_F(OptionsWindow, LosingTheFocusBringsItBackInFront)
{
    frmconfig &w = open();
    w.activateWindow();
    // Without activation the rest could prove nothing, so the test is skipped after a second
    // instead of failing.
    if (!testutil::waitUntil([&] { return w.isActiveWindow(); }, 1000))
        GTEST_SKIP() << "this platform plugin does not activate windows";
    // Installed only once the window is active, so that deactivations during start-up are not
    // counted.
    LostFocusWatch watch;
    w.installEventFilter(&watch);
    QWidget other;
    other.show();
    other.activateWindow();
    // Both conditions are needed: a window that never lost the focus would satisfy
    // isActiveWindow() at once.
    EXPECT_TRUE(testutil::waitUntil([&] { return watch.lost && w.isActiveWindow(); }));
    EXPECT_TRUE(watch.lost) << "the other window did take the focus";
}

TEST_F(OptionsWindow, ShutDownUnloadsIt)
{
    open();
    ShutDown();
    EXPECT_TRUE(closed());
    EXPECT_TRUE(platform::programEnded());
}

// --- the lobby's options button ------------------------------------------------------

TEST_F(OptionsWindow, TheLobbyButtonTakesTheActionsAwayAndOpensTheWindow)
{
    // Written before the forms are created, so that their images are on disk when they load.
    frmcontest::WriteSkins(folder);
    frmmain &main = Forms::get<frmmain>();
    frmchildchat &lobby = Forms::get<frmchildchat>();
    // No opening has filled in the defaults yet, and an empty Sounds value would keep the button
    // silent.
    WriteIni("Options", "Sounds", "1", GetIniFile());  // so the button's sound is heard
    gintSellOpen = -1;  // selling open, so Sell comes back with the actions

    emit lobby.trigger_config->Click();
    EXPECT_EQ(commandSounds(), 1);
    EXPECT_EQ(gintBusy, -1);
    EXPECT_FALSE(lobby.challenge->isEnabled());
    EXPECT_FALSE(lobby.cmdsell->isEnabled());
    ASSERT_FALSE(closed());
    // The window is fetched with loaded() and not with open(), because the button alone must have
    // created, shown and filled it.
    frmconfig *w = Forms::loaded<frmconfig>();
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(main.isEnabled());
    // Sounds was written by hand above, but with its default value, so the whole table still
    // applies.
    for (const options::Default &d : options::kDefaults)
        EXPECT_EQ(options::Read(d.key), QString(d.value)) << d.key.key.data();
    EXPECT_EQ(w->enablesounds->checkState(), Qt::Checked);

    emit w->cmdsave->Click();
    ASSERT_TRUE(testutil::waitUntil(closed));
    EXPECT_EQ(commandSounds(), 2);
    EXPECT_EQ(gintBusy, 0);
    EXPECT_TRUE(lobby.challenge->isEnabled());
    EXPECT_TRUE(lobby.cmdsell->isEnabled());
    EXPECT_TRUE(main.isEnabled());
}
