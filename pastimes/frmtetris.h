#pragma once
// The falling-blocks game's window "Tetris", opened beside the lobby: its
// picture, the board and preview grids, score, lines and level, New Game and
// Cancel Game, the pause, the keys of key.ini, the piece colours of
// color.ini, the two modes with their high-score lists, the music switch and
// the sounds. While it is open the player counts as busy for challenges.
#include "core/lobbyhold.h"
#include "core/unloadorder.h"
#include "pastimes/highscores.h"
#include "pastimes/tetrisgame.h"

#include <QLabel>
#include <QWidget>

#include <array>
#include <memory>

class ClickLabel;
class QAction;

namespace platform {
class Timer;
}

namespace pastimes {
class TetrisGrid;
class PressLabel;
}  // namespace pastimes

class Tetris : public QWidget, public pastimes::TetrisDisplay {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::Tetris;

    Tetris();
    ~Tetris() override;
    void Form_Load();
    void Form_Unload();

    pastimes::TetrisGrid *Shape1 = nullptr;  // the board grid
    pastimes::TetrisGrid *Shape3 = nullptr;  // the preview grid
    QLabel *Label3 = nullptr;                // score
    QLabel *lblLines = nullptr;
    QLabel *lblLevel = nullptr;
    QLabel *Label2 = nullptr;                // the New Game hint
    QLabel *Label6 = nullptr;                // the pause notice
    std::array<pastimes::PressLabel *, 2> lblPres{};  // New Game, Cancel Game
    ClickLabel *imgmusic = nullptr;
    QLabel *decline_switch = nullptr;
    QString decline_switchTag;               // "1" music on, "0" off
    ClickLabel *mnuexit = nullptr;
    platform::Timer *Timer1 = nullptr;
    QAction *mnuGameOne = nullptr;
    QAction *mnuGameAll = nullptr;

    pastimes::TetrisGame &game() { return *m_game; }

    // 1 running, 0 paused.
    qint16 gvarRunState = 1;
    // The key codes of the five actions (Windows virtual-key codes; 0 matches no key).
    long gstrKeyLeft = 0, gstrKeyRight = 0, gstrKeyDown = 0, gstrKeyRotate = 0, gstrKeyPause = 0;
    pastimes::HighScoreList gvarFirstLevelList;
    pastimes::HighScoreList gvarAllLevelsList;

    // A key pressed, by its virtual-key code.
    void Form_KeyDown(int keyCode);
    void StartNewGame();
    void CancelGame();
    void lblPres_MouseDown(int index);
    void lblPres_MouseMove(int index);
    void ResetButtonColors();
    void imgmusic_Click();
    void mnuExit_Click();
    void mnuGameAll_Click();
    void mnuGameOne_Click();
    void LoadColors();
    void LoadKeys();
    void LoadHighScores();

    // TetrisDisplay
    void paintBoard(int index, long colour) override;
    void paintPreview(int index, long colour) override;
    long boardColour(int index) const override;
    void resetGrids() override;
    void setScore(const QString &text) override;
    void setLines(const QString &text) override;
    void setLevel(const QString &text) override;
    QString level() const override;
    void setTickInterval(int ms) override;
    void setTickEnabled(bool on) override;
    void takeFocus() override;
    void playSound(pastimes::TetrisSound sound) override;
    void highScoreStep(qint32 finalScore) override;
    void gameEnded() override;

    // What the lobby was when the game opened: its exit gives that back.
    LobbyHold lobbyHold = LobbyHold::FoundFree();

protected:
    // A close from the window system is the exit.
    void closeEvent(QCloseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    void DisableModeMenus();
    void UpdateModeMenus();
    void setButtonColours(long newGame, long cancelGame);
    void playFile(int channel, const char *file);

    std::unique_ptr<pastimes::TetrisGame> m_game;
    QPixmap m_background;
    QPixmap m_switchOn;
    QPixmap m_switchOff;
};
