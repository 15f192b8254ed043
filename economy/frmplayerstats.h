#pragma once
// STAND-IN: the player statistics window "Player Stats". Only what the lobby
// touches is here: the window itself at its fixed size, its Tag and its OK
// button. The statistics it shows (filled by the server's STATS answer) come
// with the economy's statistics window, which replaces this one.
#include "core/mdichild.h"
#include <QString>
#include <QWidget>

class QCloseEvent;
class QPushButton;

class frmplayerstats : public MdiChild {
    Q_OBJECT
public:
    frmplayerstats();

    // Its fixed size, and its place inside the main window when that is loaded.
    void Form_Load();

    // "challenged" when a challenge box opened the window; empty otherwise.
    QString Tag;

    QPushButton *cmdok = nullptr;

    // The lobby actions come back (the challenge box instead, when a challenge
    // box opened the window) and the window is unloaded.
    void cmdok_Click();

protected:
    // Closed by the window system: the same as OK, so the lobby never stays
    // busy behind a window that is gone.
    void closeEvent(QCloseEvent *event) override;
};
