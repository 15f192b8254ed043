#pragma once
// The options window "Configuration": five switches of the user's options
// file, saved or dropped with its two buttons. While it is open the main
// window takes no input and the lobby actions are off (the client is busy);
// closing it by either button gives both back. It has no other way to close
// but the program's shutdown, and it keeps itself in front.
#include "core/lobbyhold.h"
#include "core/unloadorder.h"

#include <QCheckBox>
#include <QPixmap>
#include <QWidget>

class ClickLabel;

class frmconfig : public QWidget {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmconfig;

    frmconfig();
    ~frmconfig() override;
    void Form_Load();

    // Prepares the open window: disables the main window, writes the default
    // of each switch that reads empty, and sets every check box from its key.
    void loadoptions();

    // Top to bottom, each bound to one key of the options file.
    QCheckBox *chklogchat = nullptr;     // Options / Chatlog
    QCheckBox *chkadminlogin = nullptr;  // Options / AdminChatlog
    QCheckBox *showonoff = nullptr;      // Chat / ShowJoinPart
    QCheckBox *enablesounds = nullptr;   // Options / Sounds
    QCheckBox *decline = nullptr;        // Options / Decline

    ClickLabel *cmdsave = nullptr;
    ClickLabel *cmdcancel = nullptr;

    QPixmap Picture;  // configuration.jpg

    void cmdsave_Click();
    void cmdcancel_Click();

    // A check box's state as the decimal text Save writes ("0", "1" or "2").
    static QString StateText(const QCheckBox *box);

    // What the lobby was when the window opened: closing gives that back.
    LobbyHold lobbyHold = LobbyHold::FoundFree();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Main window on, lobby actions back, window unloaded.
    void closeWindow();
};
