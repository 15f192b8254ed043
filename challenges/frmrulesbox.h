#pragma once
// The rules box "Game Rules": the rules of the current Cairnfold match in
// words, as this client holds them (the set it composed or drew, or the one it
// took over when it accepted). It never writes them and is not refreshed
// while open. An inner window of the main window, fixed border, no control
// box.
#include "core/mdichild.h"
#include <QListWidget>
#include <QPixmap>
#include <QWidget>

class ClickLabel;

class frmrulesbox : public MdiChild {
    Q_OBJECT
public:
    frmrulesbox();
    // Picture and the okay's pointer; a missing picture leaves the box plain.
    void Form_Load();

    QListWidget *lstgame = nullptr;  // display only, two columns
    ClickLabel *imgokay = nullptr;   // "OK", white on the dark ground

    // Fills the list afresh from the rule set, one line per rule that is on,
    // the starter worded from this client's side (frmCon.creator), and sizes
    // the window.
    void loadrules();
    // Command sound, the Cairnfold board given the focus when it is shown,
    // the box unloaded.
    void imgokay_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPixmap m_background;  // rulesbox.jpg
};
