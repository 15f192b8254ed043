#pragma once
// STAND-IN: the level-up window. Only what the lobby's level-up button
// touches is here: the four labels it writes before showing the window. The
// reward choices (and what they send) come with the economy's level-up
// window, which replaces this one.
#include "core/mdichild.h"
#include <QWidget>

class QLabel;

class frmlevelup : public MdiChild {
    Q_OBJECT
public:
    frmlevelup();

    // Its place inside the main window when that is loaded.
    void Form_Load();

    QLabel *lblexp = nullptr;
    QLabel *lbllevel = nullptr;
    QLabel *lbllevelup = nullptr;   // experience of the next level
    QLabel *lbldetails = nullptr;   // what the choices are about
};
