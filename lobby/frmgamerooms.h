#pragma once
// The table map "Game Rooms": sixteen game tables in four rows of four,
// numbered 0 to 15 row by row from the top left, each with a west chair on
// its left and an east chair on its right. A chair's tooltip names the player
// seated there (empty when free); a click on a free chair, or on one's own,
// asks the server for that seat. Closing the map leaves the seat.
#include "core/mdichild.h"
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QWidget>

class ClickLabel;
class QLabel;

class frmgamerooms : public MdiChild {
    Q_OBJECT
public:
    static constexpr int kTables = 16;

    frmgamerooms();
    // Background picture only; a missing picture leaves the map plain.
    void Form_Load();
    // Sends SITDOWN. Run by unloading the window (its close, Forms::unload),
    // never by its destructor.
    void Form_Unload();

    // Chair and table pictures on every table, every seat free.
    void loadgameicons();

    QLabel *imgtable[kTables] = {};
    ClickLabel *imgwest[kTables] = {};
    ClickLabel *imgeast[kTables] = {};
    QPushButton *cmdtarget = nullptr;  // hidden and disabled: "C" in Wingdings

    // SITDOWN W|E <index + 1> when the chair is free or holds the own
    // nickname; otherwise nothing. An index outside 0 to 15 does nothing.
    void imgwest_Click(int index);
    void imgeast_Click(int index);
    void cmdtarget_Click();

    // The player seated on a chair ("" when free). The tooltip shows the
    // nickname exactly as written, never as markup.
    static void SetChairNick(ClickLabel *chair, const QString &nick);
    static QString ChairNick(const ClickLabel *chair);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void chairClick(ClickLabel *const chairs[], int index, const QString &side);
    QPixmap m_background;  // kvgamemap.gif
    bool m_closing = false;
};
