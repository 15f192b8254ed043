#pragma once
// The mass IP check "Mass IP Check": one row "<nick> -> <address>" per player
// as the server answers, in arrival order, shown exactly as received. OK
// closes the window and gives the lobby its actions back. An inner window of
// the main window with a fixed border and no control box; it comes back in
// front whenever it loses the focus. Rows that arrive while it is closed are
// lost.
#include "core/mdichild.h"
#include "core/lobbyhold.h"
#include "core/unloadorder.h"

#include <QPixmap>
#include <QString>

class ClickLabel;
class QListWidget;

class frmipcheck : public MdiChild {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmipcheck;

    // A flood of rows is bounded: past this many rows an answer is dropped,
    // and a row is cut to this many characters.
    static constexpr int kMostRows = 20000;
    static constexpr int kMostRowLength = 512;

    frmipcheck();
    // Background picture, size and hand pointers; a missing picture leaves
    // the window plain (it stays usable).
    void Form_Load();

    QListWidget *lstips = nullptr;
    ClickLabel *okay = nullptr;

    // One answer of the server; nothing while the window is hidden.
    void AddAddress(const QString &nick, const QString &address);

    // Sound, the lobby's actions back on, the window unloaded.
    void okay_Click();

    // What the lobby was when the window opened: closing gives that back.
    LobbyHold lobbyHold = LobbyHold::FoundFree();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QPixmap m_background;  // ipcheck-box.jpg
};
