// A window closed by the window manager (its title bar, Alt+F4, a task bar's
// Close) leaves the program as the window's own way out does, or stays open
// while there is no way out (a board during its match). Never a hidden window
// whose game, music, clock or hold on the lobby runs on. QWidget::close()
// delivers the same close event the window manager's request does.
#include "admin/frmbanlist.h"
#include "admin/frmipcheck.h"
#include "boards/frmcardwars.h"
#include "boards/frmorrowind.h"
#include "cardmatch/frmdisplaybox.h"
#include "cardmatch/frmendmatch.h"
#include "cardmatch/frmplaying.h"
#include "challenges/frmchallengewaiting.h"
#include "challenges/frmfavrules.h"
#include "challenges/frmrulesbox.h"
#include "challenges/frmtradebox.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmcreate.h"
#include "core/frmeditaccount.h"
#include "core/frmmenu.h"
#include "core/frmsplash.h"
#include "core/globals.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "economy/frmcardmod.h"
#include "economy/frmgamble.h"
#include "economy/frmladder.h"
#include "economy/frmlevelup.h"
#include "economy/frmlottery.h"
#include "economy/frmplayerstats.h"
#include "economy/frmth.h"
#include "lobby/frmbrowser.h"
#include "lobby/frmchildchat.h"
#include "lobby/frmconfig.h"
#include "lobby/frmroomlist.h"
#include "lobby/frmtrivia.h"
#include "lobby/lobbywords.h"
#include "pastimes/frmmine.h"
#include "pastimes/frmmp3.h"
#include "pastimes/frmtetris.h"
#include "pastimes/singleplayermenu.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/program.h"
#include "platform/timer.h"
#include "sidegames/frmconnect4.h"
#include "sidegames/frmmemory.h"
#include "sidegames/frmprs.h"
#include "sidegames/frmtictactoe.h"
#include "tests/pastimes/fakemediaplayer.h"
#include "tests/support/testutil.h"

#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using platform::MediaPlayer;

// The music player's player, watched from outside the window: what it does
// last is seen even once the window (which owns it) is gone. Destroyed, it
// plays no more, as the real one.
class WatchedPlayer : public testutil::FakeMediaPlayer {
public:
    explicit WatchedPlayer(int &seen) : m_seen(seen) {}
    ~WatchedPlayer() override { m_seen = Stopped; }
    void play() override
    {
        FakeMediaPlayer::play();
        m_seen = state;
    }
    void pause() override
    {
        FakeMediaPlayer::pause();
        m_seen = state;
    }
    void stop() override
    {
        FakeMediaPlayer::stop();
        m_seen = state;
    }

private:
    int &m_seen;
};

class WindowClose : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testutil::copyFromBuiltProgram(folder, {"skins", "data", "element", "ctetris", "wavs", "settings.ini"}))
            GTEST_SKIP() << "no program folder laid out by the build";
        ResetGlobals();
        gstrLanguage = QStringLiteral("english");
        gstrNick = QStringLiteral("Wanderer");
        gintSessionState = 1;
        platform::resetProgramEnded();
        previousMaker = platform::setMediaPlayerMaker([this] { return std::make_unique<WatchedPlayer>(music); });
        previousChannels = setChannelPlayer([this](int channel, const QString &path) {
            channelPlaying[channel == 2] = !path.isEmpty();
        });
        previousSounds = setSoundPlayer([this](const QString &path) { sounds << path.section('/', -1); });
        Forms::get<frmCon>();
        Forms::get<frmchildchat>().show();
    }
    void TearDown() override
    {
        Forms::unload<frmchildchat>();
        Forms::unload<frmmenu>();
        Forms::unload<frmCon>();
        Forms::DestroyUnloaded();
        platform::setMediaPlayerMaker(previousMaker);
        setChannelPlayer(previousChannels);
        setSoundPlayer(previousSounds);
        platform::resetProgramEnded();
        ResetGlobals();
    }

    // The lobby as a player with nothing on has it, or as a match holds it.
    static void freeLobby()
    {
        SetLobbyActionsEnabled(1);
        gintBusy = 0;
    }
    static void holdLobby() { SetLobbyActionsEnabled(0); }
    static void expectLobbyFree()
    {
        EXPECT_EQ(gintBusy, 0) << "challenges are refused";
        EXPECT_TRUE(Forms::get<frmchildchat>().challenge->isEnabled()) << "CHALLENGE stays grey";
    }
    static void expectLobbyHeld()
    {
        EXPECT_EQ(gintBusy, -1) << "the player is free for challenges mid-match";
        EXPECT_FALSE(Forms::get<frmchildchat>().challenge->isEnabled());
    }

    testutil::TempProgramFolder folder;
    platform::FakeClockGuard clock;
    platform::DialogRecorder boxes;
    int music = MediaPlayer::NoFile;
    bool channelPlaying[2] = {false, false};
    QStringList sounds;
    platform::MediaPlayerMaker previousMaker;
    ChannelPlayer previousChannels;
    std::function<void(const QString &)> previousSounds;
};

struct Row {
    const char *window;
    // Opens the window in the state where its close matters; returns it.
    std::function<QWidget *()> open;
    bool staysOpen;
    // What else the way out leaves (empty: nothing more to check).
    std::function<void()> after;
    std::function<void()> unload;
};

template <class W>
Row Case(const char *window, std::function<void(W &)> prepare, bool staysOpen, std::function<void()> after = {})
{
    return {window,
            [prepare]() -> QWidget * {
                W &w = Forms::get<W>();
                if (prepare)
                    prepare(w);
                w.show();
                return &w;
            },
            staysOpen, after, [] { Forms::unload<W>(); }};
}

TEST_F(WindowClose, AWindowManagersCloseDoesWhatTheWindowsOwnWayOutDoes)
{
    const auto fallingBlocks = [](bool midGame) {
        return [midGame]() -> QWidget * {
            pastimes::SinglePlayerMenu::mnutetris_Click();
            Tetris &t = Forms::get<Tetris>();
            if (midGame) {
                t.StartNewGame();
                t.Timer1->setEnabled(true);
            }
            return &t;
        };
    };
    const auto nothingRunsOn = [this] {
        EXPECT_FALSE(channelPlaying[0]) << "the game's music plays on";
        // A game left running would end by itself and open its high-score box.
        clock->advance(120000);
        EXPECT_TRUE(boxes.records().empty()) << "a box of a game running out of sight";
        EXPECT_FALSE(Forms::isLoaded<Tetris>());
    };
    const auto midMatch = [](auto &board) {
        SetLobbyActionsEnabled(0);
        board.Start_timer();
    };
    // A side game under way, with its match flag set as its opening sets it.
    const auto sideMatch = [](int &flag) {
        return [&flag](QWidget &) {
            flag = -1;
            holdLobby();
        };
    };
    // Both players agreed to a stalemate.
    const auto stalemated = [sideMatch](int &flag) {
        return [&flag, sideMatch](QWidget &board) {
            sideMatch(flag)(board);
            lobby::stalemate(Forms::get<frmCon>(), QStringLiteral("STALEMATE 1"));
            ASSERT_FALSE(Forms::isGone(&board)) << "the board stays open after a stalemate";
        };
    };
    const Row rows[] = {
        // The pastimes: their exit, whatever runs in them.
        {"falling blocks, mid-game", fallingBlocks(true), false,
         [&] {
             expectLobbyFree();
             nothingRunsOn();
         },
         [] { Forms::unload<Tetris>(); }},
        {"falling blocks, before a game", fallingBlocks(false), false,
         [&] {
             expectLobbyFree();
             nothingRunsOn();
         },
         [] { Forms::unload<Tetris>(); }},
        {"falling blocks opened mid-match",
         [&] {
             holdLobby();
             return fallingBlocks(true)();
         },
         false, [&] { expectLobbyHeld(); }, [] { Forms::unload<Tetris>(); }},
        Case<frmMp3>(
            "music player, playing",
            [this](frmMp3 &w) {
                ASSERT_TRUE(w.AddTrack(QStringLiteral("/music/One.mp3")));
                w.PlayTrack(1);
                ASSERT_EQ(music, MediaPlayer::Playing);
            },
            false, [this] { EXPECT_NE(music, MediaPlayer::Playing) << "the playlist plays on"; }),
        Case<frmmine>("minesweeper", {}, false),

        // The boards: no way out but the end of their match.
        Case<frmorrowind>("Orrowind board, mid-match", midMatch, true,
                          [] {
                              EXPECT_TRUE(Forms::get<frmorrowind>().TimerTurn->Enabled());
                              expectLobbyHeld();
                          }),
        Case<frmcardwars>("card-war board, mid-match", midMatch, true, [] { expectLobbyHeld(); }),
        Case<frmplaying>("Cairnfold board, mid-match", [](frmplaying &) { holdLobby(); }, true,
                         [] { expectLobbyHeld(); }),
        // A side-game board stays open after an agreed stalemate: then the
        // match is over and the close takes the board away.
        Case<frmtictactoe>("tic-tac-toe board, mid-match", sideMatch(gintTttMatch), true, [] { expectLobbyHeld(); }),
        Case<frmtictactoe>("tic-tac-toe board after a stalemate", stalemated(gintTttMatch), false,
                           [] { expectLobbyFree(); }),
        Case<frmmemory>("memory board, mid-match", sideMatch(gintMemoryMatch), true, [] { expectLobbyHeld(); }),
        Case<frmmemory>("memory board after a stalemate", stalemated(gintMemoryMatch), false,
                        [] { expectLobbyFree(); }),
        Case<frmprs>("paper-rock-scissors board, mid-match", sideMatch(gintPrsMatch), true,
                     [] { expectLobbyHeld(); }),
        Case<frmprs>("paper-rock-scissors board after a stalemate", stalemated(gintPrsMatch), false,
                     [] { expectLobbyFree(); }),
        Case<frmconnect4>("connect-four board, mid-match", sideMatch(gintC4Match), true, [] { expectLobbyHeld(); }),
        Case<frmconnect4>("connect-four board after a stalemate", stalemated(gintC4Match), false,
                          [] { expectLobbyFree(); }),
        Case<frmtictactoe>(
            "tic-tac-toe board after a stalemate, closed during the next match",
            [stalemated](frmtictactoe &w) {
                stalemated(gintTttMatch)(w);
                gintMemoryMatch = -1;
                holdLobby();
            },
            false, [] { expectLobbyHeld(); }),
        // No way out of their own: the lobby lives as long as the session, the
        // splash hands over by itself.
        {"lobby", [] { return static_cast<QWidget *>(&Forms::get<frmchildchat>()); }, true, {}, [] {}},
        Case<frmsplash>("splash", {}, true),

        // Windows that hold the lobby: their cancel or exit gives it back.
        {"options",
         [] {
             freeLobby();
             Forms::get<frmchildchat>().trigger_config_Click();
             return static_cast<QWidget *>(&Forms::get<frmconfig>());
         },
         false, [&] { expectLobbyFree(); }, [] { Forms::unload<frmconfig>(); }},
        {"trivia",
         [] {
             freeLobby();
             gintTriviaAccess = -1;
             Forms::get<frmmenu>().mnutriviabot_Click();
             return static_cast<QWidget *>(&Forms::get<frmtrivia>());
         },
         false, [&] { expectLobbyFree(); }, [] { Forms::unload<frmtrivia>(); }},
        Case<frmtradebox>("challenge composer", [](frmtradebox &) { holdLobby(); }, false,
                          [&] { EXPECT_TRUE(Forms::get<frmchildchat>().challenge->isEnabled()); }),
        Case<frmtradebox>(
            "challenge composer, a random challenge being drawn",
            [](frmtradebox &w) {
                holdLobby();
                w.cancel->setEnabled(false);
            },
            true),
        Case<frmchallengewaiting>("waiting for a reply", [](frmchallengewaiting &) { holdLobby(); }, false,
                                  [&] {
                                      EXPECT_TRUE(Forms::get<frmchildchat>().challenge->isEnabled());
                                      EXPECT_EQ(gintChallengeCancelled, 1) << "the challenge is not withdrawn";
                                  }),
        Case<frmdisplaybox>("result box, before the server's answer", [](frmdisplaybox &) { holdLobby(); }, true,
                            [&] { expectLobbyHeld(); }),
        Case<frmdisplaybox>(
            "result box, with its OK",
            [](frmdisplaybox &w) {
                holdLobby();
                gintBusy = -1;
                w.imgokay->show();
            },
            false, [&] { expectLobbyFree(); }),

        // Boxes and windows with one way out: it is taken.
        Case<frmendmatch>("end match", {}, false),
        Case<frmfavrules>("favourite rules", {}, false),
        Case<frmrulesbox>("rules box", {}, false),
        Case<frmcardmod>("card mod", {}, false),
        Case<frmgamble>("gamble", {}, false),
        Case<frmladder>("ladder", {}, false,
                        [] { EXPECT_TRUE(Forms::get<frmchildchat>().imgladder->isEnabled()); }),
        Case<frmlevelup>("level up", {}, false),
        Case<frmlottery>("lottery", {}, false),
        Case<frmth>("treasure hunter", {}, false),
        Case<frmplayerstats>("player statistics", {}, false),
        Case<frmbanlist>("ban list", [](frmbanlist &) { holdLobby(); }, false,
                         [] { EXPECT_TRUE(Forms::get<frmchildchat>().challenge->isEnabled()); }),
        Case<frmipcheck>("mass IP check", [](frmipcheck &) { holdLobby(); }, false,
                         [] { EXPECT_TRUE(Forms::get<frmchildchat>().challenge->isEnabled()); }),
        Case<frmroomlist>("room list", {}, false),
        Case<frmbrowser>("sponsor browser", {}, false),
        Case<frmeditaccount>("password window", {}, false),
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.window);
        freeLobby();
        boxes.clear();
        QPointer<QWidget> window = row.open();
        ASSERT_TRUE(window);
        ASSERT_TRUE(window->isVisible());

        window->close();
        // The way out runs once the close event is over.
        QCoreApplication::sendPostedEvents();

        EXPECT_FALSE(platform::programEnded());
        if (row.staysOpen) {
            EXPECT_FALSE(Forms::isGone(window)) << "unloaded while it has no way out";
            EXPECT_TRUE(window && window->isVisible()) << "hidden while it has no way out";
        } else {
            EXPECT_TRUE(Forms::isGone(window)) << "still loaded, perhaps hidden, after its way out";
        }
        if (row.after)
            row.after();
        row.unload();
        Forms::DestroyUnloaded();
    }
}

// A second close that comes before the first one is handled (a key pressed
// twice) runs the way out once: a way out that sends or plays something does
// it once, and never falls on a window opened anew meanwhile.
TEST_F(WindowClose, ASecondCloseBeforeTheFirstIsHandledTakesTheWayOutOnce)
{
    const Row rows[] = {
        Case<frmplayerstats>("player statistics", {}, false),
        Case<frmbrowser>("sponsor browser", {}, false),
        Case<frmconfig>("options", {}, false),
    };
    // Sounds play whatever the options say: the way out is heard each time it runs.
    gintSessionState = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.window);
        QPointer<QWidget> window = row.open();
        sounds.clear();
        window->close();
        window->close();
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(Forms::isGone(window));
        EXPECT_EQ(sounds.count(QStringLiteral("command.wav")), 1) << sounds.join(", ").toStdString();
        row.unload();
        Forms::DestroyUnloaded();
    }
}

}  // namespace
