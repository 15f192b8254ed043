#pragma once
// The minesweeper window "Mine Sweeper": the pictures and the drawing surface
// the engine (clsWinMine) draws on, its mouse events passed to the engine,
// and the menu "Game" with the four field sizes. Opened from the lobby's
// Games menu, independent of the lobby; every opening starts at Beginner.
#include "core/unloadorder.h"
#include "pastimes/winmine.h"

#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <memory>

class QAction;
class QMenuBar;

class frmmine : public QWidget, public pastimes::MineDisplay {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmmine;

    frmmine();
    ~frmmine() override;
    void Form_Load();

    QMenuBar *menuBar = nullptr;
    QAction *mnuNew = nullptr;
    QAction *mnuBeginner = nullptr;
    QAction *mnuIntermediate = nullptr;
    QAction *mnuExpert = nullptr;
    QAction *mnuCustom = nullptr;
    QAction *mnuExit = nullptr;
    QLabel *lblMinesLeft = nullptr;
    QWidget *surface = nullptr;                // the drawing surface, below the menu
    QLabel *imgPressed = nullptr;              // the two feedback overlays
    QLabel *imgQsPressed = nullptr;

    // The engine; none after Exit.
    pastimes::clsWinMine *engine() const { return m_engine.get(); }

    void mnuNew_Click();
    void mnuBeginner_Click();
    void mnuIntermediate_Click();
    void mnuExpert_Click();
    void mnuCustom_Click();
    void mnuExit_Click();

    // The mouse on the surface, in its pixels.
    void Form_MouseDown(int button, int x, int y);
    void Form_MouseMove(int button, int x, int y);
    void Form_MouseUp(int button, int x, int y);

    // What the surface shows (tests and the benchmark read it).
    const QPixmap &canvas() const { return m_canvas; }

    // MineDisplay
    void clearSurface() override;
    void drawPicture(pastimes::MinePicture picture, int x, int y) override;
    void drawOpenBlocks(int x, int y, int width) override;
    void drawNumber(int x, int y, int number, long colour) override;
    void moveOverlay(pastimes::MineOverlay overlay, int x, int y) override;
    void showOverlay(pastimes::MineOverlay overlay, bool visible) override;
    bool overlayVisible(pastimes::MineOverlay overlay) const override;
    void setMinesLeft(const QString &caption) override;
    void fitToField(int rows, int columns) override;
    void showBox(const QString &text, int style, const QString &title) override;

protected:
    // A close from the window system is Game, Exit.
    void closeEvent(QCloseEvent *e) override;

private:
    void checkLevel(QAction *chosen);
    void setLevel(QAction *item, int rows, int columns, int mines);
    QLabel *overlay(pastimes::MineOverlay o) const;

    std::unique_ptr<pastimes::clsWinMine> m_engine;
    QPixmap m_background;
    QPixmap m_pictures[8];
    QPixmap m_openBlocks;
    QPixmap m_canvas;
    QFont m_numberFont;
};
