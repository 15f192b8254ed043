// Every window without a close box shows a way out a person can see: the
// control that closes or leaves it is on screen, inside the window, and
// something readable is drawn where it takes its click. This holds with the
// pictures the build makes and with the windows' pictures missing, so a
// missing skin never leaves a window that cannot be left.
//
// Not here, as they leave by themselves or by the match: the splash, the card
// selection (its clock picks a hand), the card pop-up, the result box (its OK
// comes with the server's answer) and the staff's admin window, which stays
// for the whole duty.
#include "admin/frmbanlist.h"
#include "admin/frmipcheck.h"
#include "boards/frmcardwars.h"
#include "boards/frmorrowind.h"
#include "cardmatch/frmendmatch.h"
#include "cardmatch/frmplaying.h"
#include "challenges/frmchallenge.h"
#include "challenges/frmchallengewaiting.h"
#include "challenges/frmfavrules.h"
#include "challenges/frmrulesbox.h"
#include "challenges/frmtradebox.h"
#include "challenges/rules.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmcreate.h"
#include "core/frmeditaccount.h"
#include "core/frmmain.h"
#include "core/frmstart.h"
#include "core/globals.h"
#include "economy/frmcardmod.h"
#include "economy/frmgamble.h"
#include "economy/frmladder.h"
#include "economy/frmlevelup.h"
#include "economy/frmlottery.h"
#include "economy/frmplayerstats.h"
#include "economy/frmth.h"
#include "economy/frmtrading.h"
#include "lobby/frmbrowser.h"
#include "lobby/frmchildchat.h"
#include "lobby/frmconfig.h"
#include "lobby/frmmsgwind.h"
#include "lobby/frmroomlist.h"
#include "lobby/frmtrivia.h"
#include "lobby/privatemessages.h"
#include "pastimes/frmcustomdlg.h"
#include "pastimes/frmmine.h"
#include "pastimes/frmmp3.h"
#include "pastimes/frmtetris.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/program.h"
#include "sidegames/frmconnect4.h"
#include "sidegames/frmmemory.h"
#include "sidegames/frmprs.h"
#include "sidegames/frmtictactoe.h"
#include "tests/support/choose.h"
#include "tests/support/readability.h"
#include "tests/support/testutil.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <optional>

namespace {

// The program folder a window is tried in: the build's own pictures, or the
// same without the windows' pictures (every JPEG). The pictures the program
// cannot start without stay.
enum class Skins { Made, Missing };

const char *describe(Skins skins)
{
    return skins == Skins::Made ? "with the pictures the build makes" : "with the windows' pictures missing";
}

class WaysOut : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (testutil::builtProgramFolder().isEmpty())
            GTEST_SKIP() << "no program folder laid out by the build";
    }
    void TearDown() override { folder.reset(); }

    // A fresh program folder, with or without the build's pictures, and the
    // session as a player in the lobby has it.
    void layOut(Skins skins)
    {
        closeAll();
        folder.reset();
        folder.emplace();
        ASSERT_TRUE(testutil::copyFromBuiltProgram(*folder, {"skins", "data", "settings.ini"}));
        if (skins == Skins::Missing) {
            QDirIterator it(folder->path() + QStringLiteral("/skins"), {"*.jpg"}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString picture = it.next();
                // frmCon's own picture: the program does not start without it.
                if (!picture.endsWith(QLatin1String("/skins/trading.jpg"))) {
                    ASSERT_TRUE(QFile::remove(picture)) << picture.toStdString();
                }
            }
            ASSERT_FALSE(folder->exists(QStringLiteral("skins/rulesbox.jpg")));
        }
        ResetGlobals();
        gstrLanguage = QStringLiteral("english");
        gstrNick = QStringLiteral("Wanderer");
        platform::resetProgramEnded();
        Forms::get<frmCon>();  // the pointer and pictures the windows take from it
    }
    void closeAll()
    {
        UnloadPmWindows();
        Forms::unload<frmchildchat>();
        Forms::unload<frmstart>();
        Forms::unload<frmCon>();
        Forms::unload<frmmain>();
        platform::resetProgramEnded();
        ResetGlobals();
    }

    std::optional<testutil::TempProgramFolder> folder;
    platform::DialogRecorder boxes;  // no box a window opens waits for an answer
    platform::FakeClockGuard clock;   // no timer of a window runs meanwhile
};

// Something a person can read is drawn where the control takes its click:
// pixels that stand out from the area's own ground (its most common colour)
// as text stands out, and enough of them to make a word or a plate.
void expectVisibleFace(QWidget *window, QWidget *control, const std::string &what)
{
    ASSERT_NE(control, nullptr) << what;
    EXPECT_TRUE(control->isVisibleTo(window)) << what << ": hidden";
    EXPECT_TRUE(control->isEnabled()) << what << ": disabled";
    const QRect area(control->mapTo(window, QPoint(0, 0)), control->size());
    EXPECT_TRUE(window->rect().contains(area)) << what << ": outside its window";
    const QImage shot = readability::render(window, area.intersected(window->rect()));
    ASSERT_FALSE(shot.isNull()) << what;
    QHash<QRgb, int> counts;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            counts[shot.pixel(x, y) & 0xF0F0F0] += 1;
    QRgb common = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(common))
            common = it.key();
    const QColor ground(common | 0x080808);
    int standing = 0;
    double best = 1;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const double c = readability::contrast(shot.pixelColor(x, y), ground);
            best = std::max(best, c);
            standing += c >= 3;
        }
    }
    EXPECT_GE(best, readability::kLeastContrast) << what << ": nothing readable on " << readability::name(ground);
    EXPECT_GE(standing, 8) << what << ": too little drawn to see";
}

template <class W>
QWidget *opened()
{
    return &Forms::get<W>();
}

struct Row {
    const char *window;
    std::function<QWidget *()> open;
    std::function<QWidget *(QWidget *)> wayOut;
    std::function<void()> close;
};

// The window's way out is one of its own controls.
template <class W, class C>
Row Control(const char *window, C *W::*control, std::function<QWidget *()> open = opened<W>)
{
    return {window, open, [control](QWidget *w) -> QWidget * { return static_cast<W *>(w)->*control; },
            [] { Forms::unload<W>(); }};
}

// The side games' boards share their frame and its END MATCH.
template <class W>
Row SideBoard(const char *window)
{
    return {window, opened<W>, [](QWidget *w) -> QWidget * { return static_cast<W *>(w)->trigger_endmatch; },
            [] { Forms::unload<W>(); }};
}

const Row kRows[] = {
    Control("frmstart", &frmstart::cmdquit),
    Control("frmcreate", &frmcreate::cancel),
    Control("frmeditaccount", &frmeditaccount::trigger_cancel),
    // The lobby and the main window are left by View > Exit.
    Control("frmchildchat", &frmchildchat::trigger_view),
    {"frmMsgWind", [] { return static_cast<QWidget *>(PmWindow(OpenPmWindow(QStringLiteral("Partner")))); },
     [](QWidget *w) -> QWidget * { return static_cast<frmMsgWind *>(w)->trigger_close; }, UnloadPmWindows},
    Control("frmconfig", &frmconfig::cmdcancel),
    Control("frmtrivia", &frmtrivia::cmdexit),
    Control("frmroomlist", &frmroomlist::trigger_cancel),
    Control("frmbrowser", &frmbrowser::trigger_close),
    Control("frmchallenge", &frmchallenge::decline),
    Control("frmtradebox", &frmtradebox::cancel),
    Control("frmfavrules", &frmfavrules::imgcancel),
    Control("frmchallengewaiting", &frmchallengewaiting::cancel),
    Control("frmrulesbox", &frmrulesbox::imgokay,
            [] {
                frmrulesbox &box = Forms::get<frmrulesbox>();
                box.loadrules();
                return static_cast<QWidget *>(&box);
            }),
    Control("frmendmatch", &frmendmatch::cancel),
    Control("frmplaying", &frmplaying::trigger_endmatch),
    Control("frmorrowind", &frmorrowind::trigger_endmatch),
    Control("frmcardwars", &frmcardwars::trigger_endmatch),
    SideBoard<frmtictactoe>("frmtictactoe"),
    SideBoard<frmmemory>("frmmemory"),
    SideBoard<frmprs>("frmprs"),
    SideBoard<frmconnect4>("frmconnect4"),
    Control("frmlevelup", &frmlevelup::lblexit),
    Control("frmplayerstats", &frmplayerstats::okay),
    Control("frmladder", &frmladder::imgokay),
    Control("frmtrading", &frmtrading::trigger_exit),
    Control("frmcardmod", &frmcardmod::imgcancel),
    Control("frmgamble", &frmgamble::trigger_cancel),
    Control("frmlottery", &frmlottery::cmdexit),
    Control("frmth", &frmth::trigger_exit),
    Control("frmbanlist", &frmbanlist::okay),
    Control("frmipcheck", &frmipcheck::okay),
    Control("frmMp3", &frmMp3::imgexit),
    Control("Tetris", &Tetris::mnuexit),
    Control("frmCustomDlg", &frmCustomDlg::cmdOk),
    // Game > Exit, in the minesweeper's own menu bar.
    Control("frmmine", &frmmine::menuBar),
};

}  // namespace

TEST_F(WaysOut, EveryWindowWithoutACloseBoxShowsItsWayOut)
{
    for (const Skins skins : {Skins::Made, Skins::Missing}) {
        SCOPED_TRACE(describe(skins));
        ASSERT_NO_FATAL_FAILURE(layOut(skins));
        for (const Row &row : kRows) {
            SCOPED_TRACE(row.window);
            QWidget *window = nullptr;
            try {
                window = row.open();
            } catch (const platform::RuntimeError &error) {
                // A window that cannot open without its picture reports it
                // (the loading procedure's error report) and shows nothing.
                EXPECT_EQ(skins, Skins::Missing) << error.what();
                std::cerr << row.window << " refuses to open: " << error.what() << "\n";
                row.close();
                continue;
            }
            ASSERT_NE(window, nullptr);
            window->show();
            QCoreApplication::processEvents();
            expectVisibleFace(window, row.wayOut(window), std::string(row.window) + " " + describe(skins));
            row.close();
        }
    }
    closeAll();
}

TEST_F(WaysOut, TheRulesBoxsOkayIsSeenAtItsClickAreaAndClosesTheBoxByMouse)
{
    for (const Skins skins : {Skins::Made, Skins::Missing}) {
        SCOPED_TRACE(describe(skins));
        ASSERT_NO_FATAL_FAILURE(layOut(skins));
        gChallengeRuleSet = ChallengeRuleSet::cleared();
        gstrSame = QStringLiteral("1");
        frmrulesbox &box = Forms::get<frmrulesbox>();
        box.show();
        box.loadrules();
        QCoreApplication::processEvents();
        // At 4590, 2580 twips, 1095 by 210: where the player looks for it.
        EXPECT_EQ(box.imgokay->geometry(), QRect(306, 172, 73, 14));
        expectVisibleFace(&box, box.imgokay, "the rules box's okay");
        testutil::click(box.imgokay);
        EXPECT_TRUE(testutil::waitUntil([] { return !Forms::isLoaded<frmrulesbox>(); }))
            << "the okay leaves the box on screen";
        gChallengeRuleSet = ChallengeRuleSet();
    }
    closeAll();
}
