#pragma once
// "Configure Favorite Rules": the player's one favourite set of Cairnfold
// game rules, moved between the available rules and the favourites and kept
// in config/favrules.ini ([Rules], one key per rule, "1" a favourite, "0"
// not). Trade rules are not part of it. An inner window of the main window,
// fixed border, no control box, black.
#include "core/mdichild.h"
#include <QListWidget>
#include <QPixmap>
#include <QWidget>

class ClickLabel;

class frmfavrules : public MdiChild {
    Q_OBJECT
public:
    frmfavrules();
    // Picture, arrows and pointers; missing pictures leave the window plain.
    void Form_Load();

    QListWidget *lstrules = nullptr;  // available rules, sorted
    QListWidget *lsttaken = nullptr;  // favourites, sorted
    ClickLabel *imgadd = nullptr;     // right arrow: available to favourites
    ClickLabel *imgremove = nullptr;  // left arrow: favourites to available
    ClickLabel *imgsave = nullptr;
    ClickLabel *imgcancel = nullptr;

    // Fills both lists afresh from the file: a key holding exactly "1" is a
    // favourite, anything else (or nothing) an available rule. Opening the
    // window again therefore never lists a rule twice.
    void loadsavedrules();
    void imgadd_Click();
    void imgremove_Click();
    // Writes every favourite as "1" and every other rule as "0", then tells
    // the player and closes. When a write fails the player is told the rules
    // were not saved and the window stays open.
    void imgsave_Click();
    void imgcancel_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void AddToTakenList(const QString &rule);
    void AddToAvailableList(const QString &rule);

    QPixmap m_background;  // favorites.jpg
};
