#pragma once
// The room list window "Room List": the chat rooms of the game server, one
// line "<room> (<players>)" each, as the server lists them. Join asks the
// server for the selected room; Cancel gives the lobby its rooms button back.
// Tables opens the table map. An inner window of the main window with a fixed
// border and no control box.
#include "core/mdichild.h"
#include <QListWidget>
#include <QPixmap>
#include <QString>
#include <QWidget>

class ClickLabel;

class frmroomlist : public MdiChild {
    Q_OBJECT
public:
    frmroomlist();
    // Background picture, hand pointers, size; a missing picture leaves the
    // window plain (it stays usable).
    void Form_Load();

    QListWidget *lstrooms = nullptr;  // "<room> (<count>)" per room, in arrival order
    ClickLabel *trigger_join = nullptr;
    ClickLabel *trigger_cancel = nullptr;
    ClickLabel *trigger_tables = nullptr;  // opens the table map

    // Sends JOINROOM for the selected room and closes the window; nothing
    // selected does nothing.
    void trigger_join_Click();
    // The lobby's rooms button back on, the window closed.
    void trigger_cancel_Click();
    // Shows the table map with every seat free.
    void trigger_tables_Click();

    // The room a list line names: everything before the line's last " (";
    // a line without one names itself whole.
    static QString RoomOfLine(const QString &line);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPixmap m_background;  // join-room.jpg
};
