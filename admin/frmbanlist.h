#pragma once
// The ban list "Ban List": one row per banned name as the server lists it,
// "<name> -><reason>", in arrival order, each name once. Unban asks the
// server to lift the selected row's ban and takes the row away; OK closes the
// window and gives the lobby its actions back. An inner window of the main
// window with a fixed border and no control box; it comes back in front
// whenever it loses the focus. Rows that arrive while it is closed are lost.
#include "core/mdichild.h"
#include "core/lobbyhold.h"
#include "core/unloadorder.h"

#include <QPixmap>
#include <QSet>
#include <QString>

class ClickLabel;
class QListWidget;

class frmbanlist : public MdiChild {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmbanlist;

    // A flood of rows is bounded: past this many rows a new name is dropped,
    // and a row is cut to this many characters.
    static constexpr int kMostRows = 20000;
    static constexpr int kMostRowLength = 512;

    frmbanlist();
    // Size, hand pointers and its place over the lobby.
    void Form_Load();

    QListWidget *lstbanned = nullptr;
    ClickLabel *cmdunban = nullptr;
    ClickLabel *okay = nullptr;

    // One ban as the server lists it: a name already listed (exactly, letter
    // case counting) is not listed again; while the window is hidden nothing
    // is listed. The reason comes with "%20" for its blanks.
    void AddBan(const QString &name, const QString &encodedReason);
    // The name a row stands for: its text before the first blank.
    static QString NameOfRow(const QString &row);

    // Sends UNBAN for the selected row, confirms it in a box and takes the
    // row away; the area is hidden meanwhile so it cannot run twice.
    void cmdunban_Click();
    // Sound, the lobby's actions back on, the window unloaded.
    void okay_Click();
    // Ctrl+S (19) takes a snapshot; other keys do nothing special.
    void lstbanned_KeyPress(int keyAscii);

    // What the lobby was when the window opened: closing gives that back.
    LobbyHold lobbyHold = LobbyHold::FoundFree();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeOverLobby();
    void removeRow(int row);
    QSet<QString> m_names;  // the names listed, for the test of each arrival
};
