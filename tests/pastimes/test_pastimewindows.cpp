// The single-player games' windows as a player meets them: the Games menu's
// entries, the minesweeper window with its levels and custom field dialog,
// and the falling-blocks window with its keys, pause, modes, high scores and
// colours. Each window's texts are checked readable.
#include "core/forms.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "core/sound.h"
#include "lobby/frmchildchat.h"
#include "pastimes/frmcustomdlg.h"
#include "pastimes/frmmine.h"
#include "pastimes/frmtetris.h"
#include "pastimes/highscores.h"
#include "pastimes/singleplayermenu.h"
#include "pastimes/virtualkeys.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/timer.h"
#include "tests/support/choose.h"
#include "tests/support/readability.h"
#include "tests/support/testutil.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <gtest/gtest.h>

using pastimes::clsWinMine;

namespace {

// The fixture gives each test a temporary program folder with key, colour and score files, a fake
// clock, a recorder in place of message boxes, and a list in place of the sound channels. Tests
// then drive the real windows through their menu actions, handlers and sent events, and read the
// results from labels, engine state, files and those recorders.
class PastimeWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobals();
        gstrNick = QStringLiteral("Wanderer");
        // Without a built program folder the pictures and the ctetris folder are left out and the
        // tests still run. Tests whose outcome depends on them ask builtProgramFolder() again and
        // skip or change what they expect.
        const QString built = testutil::builtProgramFolder();
        if (!built.isEmpty()) {
            // Only the games' own pictures: copying every skin would cost each test a second.
            testutil::copyTree(built + "/skins/mine", folder.path() + "/skins/mine");
            for (const char *picture : {"skins/tetris.jpg", "skins/custommine.jpg"}) {
                QFile file(built + "/" + picture);
                if (file.open(QIODevice::ReadOnly))
                    folder.write(picture, file.readAll());
            }
            testutil::copyTree(built + "/ctetris", folder.path() + "/ctetris");
        }
        // The values are virtual key codes, not Qt ones: 37 is the left arrow and 80 is P. A test
        // that wants other keys must rewrite this file before it first asks for the Tetris window.
        folder.write("key.ini", "[key]\r\nleft=37\r\nright=39\r\ndown=40\r\nrotate=38\r\npause=80\r\n");
        // The seven entries are numbered from 0 but the game's kinds from 1, so FCOL0 colours kind
        // 1 and FCOL6 kind 7. Decimal and &H forms are mixed on purpose, as both must be read.
        folder.write("color.ini", "[Colors]\r\nFCOL0=255\r\nFCOL1=&HFF0000\r\nFCOL2=16711680\r\nFCOL3=65535\r\n"
                                  "FCOL4=16711935\r\nFCOL5=16776960\r\nFCOL6=8421504\r\n");
        // Both lists are full at eight places. The game's default mode, all levels, writes
        // plylist2.sop, so plylist1.sop serves to show that the other mode's list stays as it was.
        writeScores("plylist1.sop", {800, 700, 600, 500, 400, 300, 200, 100});
        writeScores("plylist2.sop", {1600, 1400, 1200, 1000, 800, 600, 400, 200});
        // An empty path means stop. Otherwise the last two parts of the path are kept, so drop.wav
        // in the temporary ctetris folder on channel 2 is noted as "2:ctetris/drop.wav", whatever
        // the folder is called. The lambda holds this fixture's address, so TearDown has to put
        // the previous player back.
        previousChannels = setChannelPlayer([this](int channel, const QString &path) {
            played << QString::number(channel) + ":" + (path.isEmpty() ? QString("stop") : path.section('/', -2));
        });
    }
    void TearDown() override
    {
        // The runner set by the custom field test refers to that test's local variables, which are
        // gone by now, so it is dropped before anything else is taken down.
        frmCustomDlg::setModalRunner({});
        // The windows go while the recording player is still in place, because leaving the falling
        // blocks sends a stop to channel 1. A test may have unloaded its window already; unloading
        // it again here has to be harmless.
        Forms::unload<Tetris>();
        Forms::unload<frmCustomDlg>();
        Forms::unload<frmmine>();
        Forms::unload<frmmenu>();
        setChannelPlayer(previousChannels);
        ResetGlobals();
    }
    // Names are numbered in the order given, so {800, 700} becomes the lines "P1",800 and
    // "P2",700. Scores should be passed highest first, as nothing here sorts them.
    void writeScores(const char *file, std::initializer_list<int> scores)
    {
        QByteArray text;
        int n = 0;
        for (int s : scores)
            text += "\"P" + QByteArray::number(++n) + "\"," + QByteArray::number(s) + "\r\n";
        folder.write(file, text);
    }
    static void key(QWidget *w, int qtKey)
    {
        // sendEvent handles the event before it returns, so a test can check the result on its
        // next line, and the event may live on the stack.
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
    static void click(QWidget *w, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent down(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(w, &down);
        // The buttons argument is the state after the event: the pressed button is held during the
        // press, and none is held once it is released.
        QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &up);
    }
    static platform::DialogAnswer typed(const char *text)
    {
        platform::DialogAnswer answer;
        answer.text = QString::fromLatin1(text);
        return answer;
    }
    static int minesOn(const clsWinMine &e)
    {
        int mines = 0;
        // The comparison is for equality with kMine, so a cell whose value has something added to
        // it, as an opened one has kOpened, does not count.
        for (int r = 0; r < e.rows(); ++r)
            for (int c = 0; c < e.columns(); ++c)
                mines += e.cell(r, c) == clsWinMine::kMine;
        return mines;
    }
    // A running game whose falling piece is a square at columns 5 and 6.
    Tetris &runningGame()
    {
        Tetris &t = Forms::get<Tetris>();
        // The order matters: a new game brings its own piece and settings, so the known piece is
        // written over them afterwards. A kind other than 0 means a piece is falling; it turns 0
        // once the piece has landed, which is what the drop tests look for.
        t.StartNewGame();
        t.Timer1->setEnabled(true);
        t.game().gvarKind = 1;
        t.game().gintPiece = pastimes::TetrisGame::shape(1, 1);
        t.game().gvarColumn = 4;
        t.game().gvarRow = 20;
        t.game().gvarPieceColour = 255;
        return t;
    }

    // These members are built before SetUp and destroyed after TearDown, so the folder, the clock
    // and the recorder outlast every window that TearDown unloads.
    testutil::TempProgramFolder folder;
    platform::FakeClockGuard clock;
    platform::DialogRecorder boxes;
    QStringList played;
    ChannelPlayer previousChannels;
};

}  // namespace

// --- The Games menu --------------------------------------------------------------

TEST_F(PastimeWindows, TheGamesMenuOpensBothGames)
{
    auto &items = MenuItems<pastimes::SinglePlayerMenu>();
    EXPECT_FALSE(items.mnusingleplayer->isEnabled());

    // trigger() does nothing on a disabled action, so the window appearing also proves that the
    // entry is enabled.
    items.mnuminesweeper->trigger();
    // loaded() just looks a window up and gives null when there is none, whereas get() would
    // create it and hide an entry that opened nothing.
    frmmine *mine = Forms::loaded<frmmine>();
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->isVisible());
    items.mnuminesweeper->trigger();  // an open window only comes forward
    EXPECT_EQ(Forms::loaded<frmmine>(), mine);

    items.mnutetris->trigger();
    Tetris *game = Forms::loaded<Tetris>();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isVisible());
    // The busy mark is -1 from the opening of the falling blocks until its Exit, which must put it
    // back to 0.
    EXPECT_EQ(gintBusy, -1) << "incoming challenges are refused while the game is open";
    game->mnuExit_Click();
    EXPECT_FALSE(Forms::isLoaded<Tetris>());
    EXPECT_EQ(gintBusy, 0);
    EXPECT_TRUE(played.contains("1:stop"));
}

// Leaving by the games' own Exit, as a player does: the window goes from
// inside the Exit's own event, which Qt goes on handling afterwards.
TEST_F(PastimeWindows, TheGamesLeaveByTheirOwnExit)
{
    for (const testutil::By by : {testutil::By::Mouse, testutil::By::Keyboard}) {
        SCOPED_TRACE(by == testutil::By::Mouse ? "by mouse" : "by keyboard");
        frmmine &mine = Forms::get<frmmine>();
        mine.show();
        ASSERT_TRUE(testutil::chooseMenuItem(mine.mnuExit, by));
        EXPECT_FALSE(Forms::isLoaded<frmmine>());
        // The closed window is destroyed here, after chooseMenuItem has returned and Qt has
        // finished with the event. The second round then gets a newly made window for the
        // keyboard.
        Forms::DestroyUnloaded();
    }

    Tetris &game = Forms::get<Tetris>();
    game.show();
    testutil::click(game.mnuexit);
    EXPECT_FALSE(Forms::isLoaded<Tetris>());
    Forms::DestroyUnloaded();
}

// --- Minesweeper -----------------------------------------------------------------

TEST_F(PastimeWindows, MinesweeperLevelsResizeTheFieldAtOnce)
{
    frmmine &w = Forms::get<frmmine>();
    EXPECT_TRUE(w.mnuBeginner->isChecked());
    EXPECT_EQ(w.lblMinesLeft->text(), "Mines Left : 10");
    // The surface takes 16 points a cell: 8 by 8 cells make 128 by 128, and the expert field of 30
    // columns and 16 rows makes 480 by 256.
    EXPECT_EQ(w.surface->size(), QSize(128, 128));
    EXPECT_EQ(minesOn(*w.engine()), 10) << "the first game needs no New";

    w.mnuExpert->trigger();
    EXPECT_TRUE(w.mnuExpert->isChecked());
    EXPECT_FALSE(w.mnuBeginner->isChecked());
    EXPECT_EQ(w.surface->size(), QSize(480, 256));
    EXPECT_EQ(w.lblMinesLeft->text(), "Mines Left : 99");
    // The point lies in the last cell, column 470 / 16 = 29 and row 250 / 16 = 15, so this also
    // shows that clicks reach the far corner of the enlarged field. Marking lowers the count on
    // the label from 99 to 98 but leaves the 99 mines laid.
    click(w.surface, QPoint(470, 250), Qt::RightButton);
    EXPECT_EQ(minesOn(*w.engine()), 99);
    EXPECT_EQ(w.lblMinesLeft->text(), "Mines Left : 98");

    w.mnuIntermediate->trigger();
    w.mnuNew->trigger();  // New lays the mines at once
    EXPECT_EQ(minesOn(*w.engine()), 40);
    EXPECT_EQ(w.lblMinesLeft->text(), "Mines Left : 40");

    // Exit and reopening: a fresh beginner field whatever was played before.
    w.mnuExit->trigger();
    EXPECT_FALSE(Forms::isLoaded<frmmine>());
    frmmine &again = Forms::get<frmmine>();
    EXPECT_TRUE(again.mnuBeginner->isChecked());
    EXPECT_FALSE(again.mnuIntermediate->isChecked());
    EXPECT_EQ(again.engine()->rows(), 8);
}

TEST_F(PastimeWindows, MinesweeperClicksOnTheSurfaceReachTheEngine)
{
    frmmine &w = Forms::get<frmmine>();
    // A known field replaces the random one. With the single mine at (3, 3), the cell at (2, 2)
    // touches exactly one mine, so opening it must give 1 + kOpened.
    w.engine()->layMines({{3, 3}});
    QWidget *surface = w.surface;
    const QImage before = w.canvas().toImage();
    click(surface, QPoint(2 * 16 + 8, 2 * 16 + 8));
    EXPECT_EQ(w.engine()->cell(2, 2), 1 + clsWinMine::kOpened);
    EXPECT_NE(w.canvas().toImage(), before);
    // Marking the one mine wins the game although no cell but (2, 2) was clicked open: the win is
    // reached through the mark, not by opening the rest of the field.
    click(surface, QPoint(3 * 16 + 8, 3 * 16 + 8), Qt::RightButton);
    // The message may come after the click has returned, so the test waits for it, and then checks
    // that there was one box and no more.
    ASSERT_TRUE(testutil::waitUntil([&] { return !boxes.records().empty(); }));
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_EQ(boxes.records()[0].text, "Congratulations!\r\nYou have won.\r\n");
    EXPECT_EQ(boxes.records()[0].title, "Corvanth");
}

TEST_F(PastimeWindows, CustomFieldDialog)
{
    // The mine count is held between bounds that depend on the field. In 20 by 20 cells, 10 mines
    // are raised to 80, a fifth of 400; in 8 by 8, 99999 comes down to 16, a quarter of 64; empty
    // boxes give 12, a fifth of 64 rounded down. Sides below 8 or not numeric become 8.
    const struct {
        const char *name;
        QString rows, columns, mines;
        bool ok;
        int wantRows, wantColumns, wantMines;
    } cases[] = {
        {"twenty by twenty, ten mines asked", "20", "20", "10", true, 20, 20, 80},
        {"three empty boxes", "", "", "", true, 8, 8, 12},
        {"Esc keeps the field", "20", "20", "10", false, 16, 30, 99},
        {"typed past every limit", "-5", "abc", "99999", true, 8, 8, 16},
        {"halves round to even", "12.5", "9.5", "20", true, 12, 10, 24},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frmmine &w = Forms::get<frmmine>();
        w.mnuExpert->trigger();
        QStringList shown;
        // The runner stands in for the dialog's modal loop, which would otherwise wait for a user.
        // It has to read the boxes before it fills them, since the texts first shown are part of
        // the test.
        frmCustomDlg::setModalRunner([&](frmCustomDlg &d) {
            shown = {d.txtRows->text(), d.txtColumns->text(), d.txtMines->text()};
            // The rows come up fully selected, so that typing replaces the old value instead of
            // adding to it.
            EXPECT_EQ(d.txtRows->selectedText(), d.txtRows->text());
            d.txtRows->setText(c.rows);
            d.txtColumns->setText(c.columns);
            d.txtMines->setText(c.mines);
            if (c.ok)
                d.cmdOk_Click();
            else
                d.cmdEscape_Click();
        });
        w.mnuCustom->trigger();
        // The boxes start from the field in play, here the expert one of 16 rows, 30 columns and
        // 99 mines. Custom becomes the checked level in every round, the one left by Esc included,
        // though there the field keeps its size.
        EXPECT_EQ(shown, (QStringList{"16", "30", "99"}));
        EXPECT_TRUE(w.mnuCustom->isChecked());
        EXPECT_FALSE(w.mnuExpert->isChecked());
        EXPECT_FALSE(Forms::isLoaded<frmCustomDlg>());
        EXPECT_EQ(w.engine()->rows(), c.wantRows);
        EXPECT_EQ(w.engine()->columns(), c.wantColumns);
        EXPECT_EQ(w.engine()->mineCount(), c.wantMines);
        EXPECT_EQ(w.surface->size(), QSize(c.wantColumns * 16, c.wantRows * 16));
        // Each round needs a new window, or the next case would start from this one's custom
        // field.
        Forms::unload<frmmine>();
    }
}

TEST_F(PastimeWindows, CustomFieldBoxesCapWhatIsTyped)
{
    frmCustomDlg &d = Forms::get<frmCustomDlg>();
    // The cap acts while typing and goes by the leading number: "41x" reads as 41 and becomes 40.
    // Values at the limit stay, and so does text that is no number, such as "abc"; it is turned
    // into a number when OK is clicked.
    const struct {
        QLineEdit *box;
        const char *typed, *shown;
    } cases[] = {
        {d.txtRows, "45", "40"},   {d.txtColumns, "41x", "40"}, {d.txtRows, "40", "40"},
        {d.txtMines, "200", "150"}, {d.txtMines, "150", "150"},  {d.txtMines, "abc", "abc"},
    };
    for (const auto &c : cases) {
        c.box->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    // Only OK counts: closing the dialog otherwise is an escape.
    EXPECT_FALSE(d.mblnEscape);
    d.close();
    EXPECT_TRUE(d.mblnEscape);
}

// --- The falling-blocks game -----------------------------------------------------

TEST_F(PastimeWindows, KeysComeFromTheKeyFile)
{
    // The codes stand for A, D, S and W; &H44 is 68, the code of D. The file is written before
    // runningGame() makes the window, so that these keys are the ones in force.
    folder.write("key.ini", "[key]\r\nleft=65\r\nright=&H44\r\ndown=83\r\nrotate=87\r\npause=80\r\n");
    Tetris &t = runningGame();
    key(&t, Qt::Key_A);
    // The piece starts at column 4: one step left gives 3, then two steps right give 5.
    EXPECT_EQ(t.game().gvarColumn, 3);
    key(&t, Qt::Key_D);
    key(&t, Qt::Key_D);
    EXPECT_EQ(t.game().gvarColumn, 5);
    key(&t, Qt::Key_Left);  // not a key of this file
    EXPECT_EQ(t.game().gvarColumn, 5);
    key(&t, Qt::Key_W);  // the square never turns
    EXPECT_EQ(t.game().gvarRotation, 1);
    key(&t, Qt::Key_S);
    EXPECT_EQ(t.game().gvarKind, 0);
    EXPECT_TRUE(played.contains("2:ctetris/drop.wav"));
    // After the drop nothing moves the landed piece until the next comes.
    const int column = t.game().gvarColumn;
    key(&t, Qt::Key_A);
    EXPECT_EQ(t.game().gvarColumn, column);
}

TEST_F(PastimeWindows, WithoutAKeyFileNoKeyActsButTheButtonsDo)
{
    QFile::remove(folder.path() + "/key.ini");
    Tetris &t = runningGame();
    // After all these presses the piece must still be as runningGame() left it, kind 1 at column
    // 4, with the timer running and no pause notice or message box shown.
    for (int k : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Down, Qt::Key_Up, Qt::Key_P, Qt::Key_0})
        key(&t, k);
    EXPECT_EQ(t.game().gvarColumn, 4);
    EXPECT_EQ(t.game().gvarKind, 1);
    EXPECT_TRUE(t.Timer1->Enabled());
    EXPECT_TRUE(t.Label6->isHidden());
    EXPECT_TRUE(boxes.records().empty());
    // The argument picks the button: 1 cancels the game, which stops the timer and brings back the
    // hint in Label2, and 0 starts a new one, which undoes both.
    t.lblPres_MouseDown(1);
    EXPECT_FALSE(t.Timer1->Enabled());
    EXPECT_FALSE(t.Label2->isHidden());
    t.lblPres_MouseDown(0);
    EXPECT_TRUE(t.Timer1->Enabled());
    EXPECT_TRUE(t.Label2->isHidden());
}

TEST_F(PastimeWindows, ThePauseKey)
{
    Tetris &t = Forms::get<Tetris>();
    // No game yet: the hint shows and the pause key does nothing.
    key(&t, Qt::Key_P);
    EXPECT_FALSE(t.Timer1->Enabled());
    EXPECT_TRUE(t.Label6->isHidden());

    t.StartNewGame();
    key(&t, Qt::Key_P);
    EXPECT_FALSE(t.Timer1->Enabled());
    EXPECT_FALSE(t.Label6->isHidden());
    EXPECT_EQ(t.Label6->text(), "To continue playing please press : " + pastimes::VirtualKeyName(80));
    EXPECT_EQ(pastimes::VirtualKeyName(80), "P");
    EXPECT_FALSE(t.mnuGameOne->isEnabled()) << "a paused game is still a game";
    // Moving keys must be ignored during a pause, or a player could place the piece while the
    // timer stands still.
    const int row = t.game().gvarRow;
    key(&t, Qt::Key_Down);
    EXPECT_EQ(t.game().gvarRow, row);
    key(&t, Qt::Key_P);
    EXPECT_TRUE(t.Timer1->Enabled());
    EXPECT_TRUE(t.Label6->isHidden());

    // New Game during a pause: running, notice hidden.
    key(&t, Qt::Key_P);
    t.lblPres_MouseDown(0);
    EXPECT_TRUE(t.Timer1->Enabled());
    EXPECT_TRUE(t.Label6->isHidden());
    EXPECT_EQ(t.gvarRunState, 1);

    // After a game over the hint is back, so the pause key cannot restart
    // the finished game's tick.
    boxes.queue(typed("Zed"));
    t.game().Gameover();
    EXPECT_FALSE(t.Label2->isHidden());
    key(&t, Qt::Key_P);
    EXPECT_FALSE(t.Timer1->Enabled());
    EXPECT_TRUE(t.Label6->isHidden());
}

TEST_F(PastimeWindows, ModesChangeOnlyBetweenGames)
{
    Tetris &t = Forms::get<Tetris>();
    EXPECT_TRUE(t.mnuGameAll->isChecked());
    t.StartNewGame();
    EXPECT_FALSE(t.mnuGameOne->isEnabled());
    // The handler is called directly because trigger() would do nothing on the disabled entry. It
    // must refuse by itself as well, with a message, and leave the checked mode alone.
    t.mnuGameOne_Click();
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_EQ(boxes.records()[0].text,
              "You can change this option when you are playing.You can only change it when game is over.Thanks!");
    EXPECT_EQ(boxes.records()[0].style & platform::vbInformation, platform::vbInformation);
    EXPECT_TRUE(t.mnuGameAll->isChecked());

    t.lblPres_MouseDown(1);  // Cancel Game
    EXPECT_TRUE(t.mnuGameOne->isEnabled());
    t.mnuGameOne->trigger();
    EXPECT_TRUE(t.mnuGameOne->isChecked());
    EXPECT_FALSE(t.mnuGameAll->isChecked());
    EXPECT_TRUE(t.lblLevel->isHidden());
    EXPECT_FALSE(t.game().allLevels);
    t.mnuGameAll_Click();
    EXPECT_TRUE(t.mnuGameAll->isChecked());
    EXPECT_FALSE(t.lblLevel->isHidden());
}

TEST_F(PastimeWindows, HighScoreEntryAtGameOver)
{
    // The list holds eight places, highest first. A score of 450 goes in after 500 and pushes out
    // the last entry, 200. A score equal to the eighth takes its place, while 190 falls short.
    // With a place still free even 0 gets in. From the broken file the pair "A",900 survives and
    // the unclosed name is lost.
    const struct {
        const char *name;
        QByteArray file;  // plylist2.sop; null: none
        qint32 score;
        int boxes;
        QByteArray written;  // null: unchanged
    } cases[] = {
        {"a score above the eighth takes its place", "\"A\",900\r\n\"B\",800\r\n\"C\",700\r\n\"D\",600\r\n"
                                                     "\"E\",500\r\n\"F\",400\r\n\"G\",300\r\n\"H\",200\r\n",
         450, 2,
         "\"A\",900\r\n\"B\",800\r\n\"C\",700\r\n\"D\",600\r\n\"E\",500\r\n\"Zed\",450\r\n\"F\",400\r\n"
         "\"G\",300\r\n"},
        {"a score equal to the eighth reaches the list", "\"A\",900\r\n\"B\",800\r\n\"C\",700\r\n\"D\",600\r\n"
                                                         "\"E\",500\r\n\"F\",400\r\n\"G\",300\r\n\"H\",200\r\n",
         200, 2,
         "\"A\",900\r\n\"B\",800\r\n\"C\",700\r\n\"D\",600\r\n\"E\",500\r\n\"F\",400\r\n\"G\",300\r\n"
         "\"Zed\",200\r\n"},
        {"below the eighth: one box, no change", "\"A\",900\r\n\"B\",800\r\n\"C\",700\r\n\"D\",600\r\n"
                                                 "\"E\",500\r\n\"F\",400\r\n\"G\",300\r\n\"H\",200\r\n",
         190, 1, QByteArray()},
        {"fewer than eight: 0 reaches the list", "\"A\",900\r\n\"B\",800\r\n", 0, 2,
         "\"A\",900\r\n\"B\",800\r\n\"Zed\",0\r\n"},
        {"no file", QByteArray(), 30, 2, "\"Zed\",30\r\n"},
        {"a broken file keeps what it could read", "\"A\",900,\"B\r\n\x01\xff", 10, 2, "\"A\",900\r\n\"Zed\",10\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(folder.path() + "/plylist2.sop");
        if (!c.file.isNull())
            folder.write("plylist2.sop", c.file);
        boxes.clear();
        // The answer carries a quote and a line break, which would split the pair if they were
        // written to the file. The expected files show the bare name Zed.
        boxes.queue(typed("Zed\"\r\n"));
        Tetris &t = Forms::get<Tetris>();
        t.StartNewGame();
        // The score is set after StartNewGame and right before Gameover, so that neither the new
        // game nor a tick can change it in between.
        t.game().gvarScore = c.score;
        t.game().Gameover();
        // Two boxes mean that the name was asked for before the closing message; one means that
        // the message came alone.
        ASSERT_EQ(int(boxes.records().size()), c.boxes);
        EXPECT_EQ(boxes.records().back().kind, platform::DialogKind::MessageBox);
        EXPECT_TRUE(boxes.records().back().text.contains(QString::number(c.score)));
        if (c.boxes == 2) {
            EXPECT_EQ(boxes.records()[0].kind, platform::DialogKind::InputBox);
        }
        const QByteArray now = folder.exists("plylist2.sop") ? folder.read("plylist2.sop") : QByteArray();
        // A null written value means that the file must be byte for byte what it was before, so a
        // score that misses the list may not even cause it to be laid out anew.
        EXPECT_EQ(now, c.written.isNull() ? c.file : c.written);
        EXPECT_TRUE(played.contains("1:ctetris/gameover.wav"));
        EXPECT_EQ(t.Label3->text(), "0");
        Forms::unload<Tetris>();
        // Nothing of it touched the other mode's list.
        EXPECT_EQ(pastimes::ReadHighScores(folder.path() + "/plylist1.sop").size(), 8u);
    }
}

TEST_F(PastimeWindows, PieceColoursComeFromTheColourFile)
{
    Tetris &t = Forms::get<Tetris>();
    EXPECT_EQ(t.game().gstrKindColours[1], 255);
    EXPECT_EQ(t.game().gstrKindColours[2], 0xFF0000) << "&H numbers are read as the platform read them";
    // Cancel Game reads the file again; a missing file gives black pieces.
    QFile::remove(folder.path() + "/color.ini");
    // The window read its colours when it was made, so removing the file changes nothing until
    // CancelGame reads it again; then all seven kinds turn to 0.
    t.CancelGame();
    for (int kind = 1; kind <= 7; ++kind)
        EXPECT_EQ(t.game().gstrKindColours[size_t(kind)], 0);
    EXPECT_TRUE(boxes.records().empty());
}

TEST_F(PastimeWindows, MusicFollowsTheSwitchAtNewGame)
{
    Tetris &t = Forms::get<Tetris>();
    t.StartNewGame();
    // The music comes from the copied ctetris folder. Where there was no built folder to copy,
    // none is expected to start.
    EXPECT_EQ(played.count("1:ctetris/background.mid"), testutil::builtProgramFolder().isEmpty() ? 0 : 1);
    t.imgmusic_Click();  // off: the music goes on
    EXPECT_EQ(t.decline_switchTag, "0");
    EXPECT_FALSE(played.contains("1:stop"));
    // With the switch off the new game does not start the music a second time, so the count stays
    // at one. The tune already playing is stopped by CancelGame, not by the switch.
    t.StartNewGame();
    EXPECT_EQ(played.count("1:ctetris/background.mid"), testutil::builtProgramFolder().isEmpty() ? 0 : 1);
    t.CancelGame();
    EXPECT_TRUE(played.contains("1:stop"));
}

// --- Pieces of the windows -------------------------------------------------------

TEST(VirtualKeys, CodesAndQtKeysBothWaysWithNames)
{
    // Codes 48 and 96 share Qt::Key_0, so going back to the code needs the keypad modifier to tell
    // them apart. For 96 just some name is required, hence the null in its row.
    const struct {
        int vk;
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        const char *name;
    } cases[] = {
        {37, Qt::Key_Left, {}, "Left"},     {39, Qt::Key_Right, {}, "Right"}, {80, Qt::Key_P, {}, "P"},
        {48, Qt::Key_0, {}, "0"},           {32, Qt::Key_Space, {}, "Space"}, {112, Qt::Key_F1, {}, "F1"},
        {96, Qt::Key_0, Qt::KeypadModifier, nullptr}, {189, Qt::Key_Minus, {}, "-"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.vk);
        EXPECT_EQ(pastimes::QtKeyOfVirtualKey(c.vk), c.qtKey);
        EXPECT_EQ(pastimes::VirtualKeyOf(c.qtKey, c.modifiers), c.vk);
        if (c.name)
            EXPECT_EQ(pastimes::VirtualKeyName(c.vk), QString::fromLatin1(c.name));
        else
            EXPECT_FALSE(pastimes::VirtualKeyName(c.vk).isEmpty());
    }
    // Code 0 stands for no key and has an empty name. A Qt key without a code gives -1 instead, so
    // the two cannot be mistaken for each other.
    EXPECT_EQ(pastimes::QtKeyOfVirtualKey(0), 0);
    EXPECT_EQ(pastimes::VirtualKeyName(0), "");
    EXPECT_EQ(pastimes::VirtualKeyOf(Qt::Key_Eacute, {}), -1);
}

TEST(HighScoreFile, ReadsPairsAndNeverFails)
{
    // Commas and line ends separate fields alike, except inside quotes, so "Bo, Jr" stays one
    // name. Fields are taken in pairs, and a name left without a score is dropped. Reading stops
    // after eight pairs; a score too large for an int becomes 2147483647.
    const struct {
        const char *name;
        QByteArray text;
        std::vector<std::pair<QString, int>> want;
    } cases[] = {
        {"quoted names, one pair a line", "\"Ada\",300\r\n\"Bo, Jr\",200\r\n", {{"Ada", 300}, {"Bo, Jr", 200}}},
        {"commas only", "Ada,300,Bo,200", {{"Ada", 300}, {"Bo", 200}}},
        {"a name without its score is dropped", "\"Ada\",300\r\n\"Bo\"", {{"Ada", 300}}},
        {"no ninth pair", "a,9,b,8,c,7,d,6,e,5,f,4,g,3,h,2,i,1", {{"a", 9}, {"b", 8}, {"c", 7}, {"d", 6},
                                                                 {"e", 5}, {"f", 4}, {"g", 3}, {"h", 2}}},
        {"empty", "", {}},
        {"an unclosed quote", "\"Ada,300", {}},
        {"a score that is no number reads 0", "Ada,lots\r\nBo,99999999999", {{"Ada", 0}, {"Bo", 2147483647}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const pastimes::HighScoreList list = pastimes::ParseHighScores(c.text);
        // The sizes must agree before the loop, since it reads the wanted pairs by the same index.
        ASSERT_EQ(list.size(), c.want.size());
        for (size_t k = 0; k < list.size(); ++k) {
            EXPECT_EQ(list[k].name, c.want[k].first);
            EXPECT_EQ(list[k].score, c.want[k].second);
        }
    }
    // An empty list has 0 as its lowest place, which is why a score of 0 can enter it. The name is
    // trimmed, loses its quotes and control characters without a space in their stead, and is cut
    // to 20 characters.
    EXPECT_EQ(pastimes::LowestPlace({}), 0);
    EXPECT_EQ(pastimes::HighScoreName(QStringLiteral("  \"Eve\"\r\n\tthe Great and Terrible  ")),
              QStringLiteral("Evethe Great and Ter"));
}

// On a scaled screen (run again at 150 % and 200 %, tests/CMakeLists.txt)
// the squares are drawn in more pixels than points: a square's colour must
// still end at its border, with no line of it under the square.
TEST_F(PastimeWindows, TheFallingBlocksSquaresShowTheirColourOnlyInsideTheirBorder)
{
    if (testutil::builtProgramFolder().isEmpty())
        GTEST_SKIP() << "no program folder laid out by the build";
    Tetris &game = Forms::get<Tetris>();
    game.show();
    const long blue = 0xFF0000;
    // Ten squares make a row and rows count up from the bottom: 94 is column 4 of row 9, and
    // taking off 10 gives the square directly below.
    const int index = 9 * 10 + 4;  // a square in the middle of the board, the one below it empty
    game.paintBoard(index, blue);
    game.paintBoard(index - 10, 0);
    QWidget *grid = game.findChild<QWidget *>(QStringLiteral("Shape1"));
    ASSERT_NE(grid, nullptr);
    const QImage board = grid->grab().toImage();
    const qreal ratio = board.devicePixelRatio();
    // The square's middle column, from its middle down into the empty
    // square below: its colour, then the border, then nothing of its colour.
    const int step = 16, size = 17;  // 240 and 255 twips
    const int top = (pastimes::TetrisGame::kRows - 1 - index / 10) * step;
    // The grabbed image is measured in device pixels, so each position in points is multiplied by
    // the ratio: the middle of column 4 is at 64 + 8 = 72 points, or pixel 108 at 150 %.
    const int x = int((index % 10 * step + size / 2) * ratio);
    bool pastBorder = false;
    for (int y = int((top + size / 2) * ratio); y < int((top + size + step / 2) * ratio); ++y) {
        const QColor c = board.pixelColor(x, y);
        // The border and the cleared square below are both black, so the first black pixel marks
        // the end of the colour, and anything other than black after it is a failure.
        if (c == QColor(Qt::black))
            pastBorder = true;
        else
            EXPECT_FALSE(pastBorder) << "the square's colour " << c.name().toStdString() << " below its border at "
                                     << y << " (device pixels, " << ratio << " to a point)";
    }
    // Without this check a scan that met no black at all would pass, as the test inside the loop
    // fails only after a border has been seen.
    EXPECT_TRUE(pastBorder) << "no border under the square";
}

TEST_F(PastimeWindows, TheGamesWindowsAreReadable)
{
    if (testutil::builtProgramFolder().isEmpty())
        GTEST_SKIP() << "no program folder laid out by the build";
    frmmine &mine = Forms::get<frmmine>();
    readability::expectReadableText(&mine, "frmmine");
    // The menu bar's title too: it is no text control of the window.
    QAction *gameMenu = mine.menuBar->actions().value(0);
    ASSERT_NE(gameMenu, nullptr);
    mine.show();
    const QImage with = readability::render(&mine, mine.menuBar->geometry());
    gameMenu->setText(QString());
    const QImage without = readability::render(&mine, mine.menuBar->geometry());
    gameMenu->setText(QStringLiteral("Game"));
    readability::expectReadablePixels(with, without, "frmmine's menu bar");
    frmCustomDlg &dialog = Forms::get<frmCustomDlg>();
    // The boxes are filled with the expert field's numbers so that there is text in them to judge.
    dialog.fill(16, 30, 99);
    readability::expectReadableText(&dialog, "frmCustomDlg");
    Forms::unload<frmCustomDlg>();
    Tetris &game = Forms::get<Tetris>();
    // The pause notice is hidden unless a game is paused, so it is shown here to have its text
    // checked with the rest.
    game.Label6->show();
    readability::expectReadableText(&game, "Tetris");
}
