#pragma once
// The main window "Corvanth": the frame that holds the lobby and the other
// inner windows once the player is logged in. The window manager cannot close
// it; only unloading it (ShutDown) does, and that ends the program.
#include "core/unloadorder.h"

#include <QMainWindow>

class QMdiArea;

class frmmain : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmmain;

    frmmain();
    ~frmmain() override;
    void Form_Load();
    void Form_Unload();

    QMdiArea *mdiArea = nullptr;  // holds the inner windows

protected:
    void closeEvent(QCloseEvent *event) override;
};
