#pragma once
// The hidden window that owns the program's notification-area icon and its
// small menu: bring the program forward, leave, and open the service's pages.
// Where the desktop has no notification area the window loads without an
// icon and the program runs as usual.
#include "core/unloadorder.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

class frmsystray : public QWidget {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmsystray;

    frmsystray();
    ~frmsystray() override;
    void Form_Load();

    QMenu *mPopUp = nullptr;  // "Systray"
    QAction *mnushow = nullptr;
    QAction *mnucexit = nullptr;
    QAction *hr1 = nullptr;
    QAction *mnucdecks = nullptr;
    QAction *mnuforums = nullptr;
    QAction *mnuwebsite = nullptr;
    QAction *hr2 = nullptr;
    QAction *mnuvq = nullptr;
    // nullptr when the desktop has no notification area.
    QSystemTrayIcon *TrayIcon = nullptr;

    void TrayIcon_Activated(QSystemTrayIcon::ActivationReason reason);
    void mnushow_Click();
    void mnucexit_Click();
    void mnucdecks_Click();
    void mnuforums_Click();
    void mnuwebsite_Click();
    void mnuvq_Click();
};

// The icon's tip: "Corvanth " and the program's version.
QString TrayTip();
