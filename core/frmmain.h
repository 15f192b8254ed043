#pragma once
// The main window "Corvanth": the frame that holds the lobby and the other
// inner windows once the player is logged in. A close from the window manager
// is the player leaving (View > Exit); unloading it (ShutDown) ends the
// program.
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
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};
