#pragma once
// The start window "Corvanth - Pick a Server": the server list fetched from
// the service's web server, the picked server's details, the Login, New
// account and Quit buttons, and the connect state machine on Timer1.
#include "core/unloadorder.h"
#include "platform/inet.h"
#include "platform/profile.h"
#include "platform/timer.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QWidget>

// True when every character is a digit 0-9, a letter a-z or A-Z, or "-": the
// characters a nickname or password may hold.
bool IsLoginText(const QString &text);

// Where on the service's web server the server list is fetched.
inline const QString kServerListPath = QStringLiteral("/serverfiles/login_data.php");

class frmstart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmstart;

    frmstart();
    ~frmstart() override;
    void Form_Load();
    void Form_Unload();

    // Controls
    QListWidget *grid = nullptr;          // server names, in the list's order
    QLabel *lblserver = nullptr;
    QLabel *lbldeck = nullptr;            // the deck's name; a click opens lbldeckTag
    QString lbldeckTag;                   // the deck's download address, or ""
    QLabel *lblversion = nullptr;
    QLabel *lblserverop = nullptr;
    QLabel *lbllanguage = nullptr;
    QLabel *lblplayerson = nullptr;
    QLineEdit *server_ip = nullptr;
    QLineEdit *server_port = nullptr;
    QLineEdit *txtlogin_username = nullptr;
    QLineEdit *txtlogin_password = nullptr;
    QLineEdit *txtproxy_port = nullptr;   // local port to connect from
    QPushButton *publicjoin = nullptr;    // Login
    QPushButton *newuser = nullptr;       // New account
    QPushButton *cmdquit = nullptr;       // Quit
    QLabel *label1 = nullptr;             // status line
    platform::Timer *Timer1 = nullptr;    // connect state machine
    platform::Inet Inet1;                 // the server-list request
    QLabel *trigger_tallowmere = nullptr; // link to the partner site
    QPixmap Picture;

    // Window state
    QString strConnectState;  // "", "debut" or "connecting"
    int intTempFile = 0;      // N of this window's tmp<N>.ini
    int intLeft = 0;          // position kept while the account window is open
    int intTop = 0;
    QString Tag;              // "create" when the account window started the login

    // Event procedures
    void publicjoin_Click();
    void loginbuttons(int enabled);
    void grid_Click();
    void lbldeck_Click();
    void trigger_tallowmere_Click();
    void txtproxy_port_LostFocus();
    void newuser_Click();
    void cmdquit_Click();
    void Timer1_Timer();

    void LoadServerList(const QString &body);
    // Shown in the status line in place of the window's own words until a
    // login starts: where this run's practice server is, when a second
    // player has to be told. "" takes it away.
    static void SetStatusNote(const QString &note);
    // A server-list reply larger than this is no list: the request fails.
    static constexpr qint64 kMaxServerListBytes = 4 * 1024 * 1024;
    // The picked server's name, "" when none is picked.
    QString gridText() const;
    // Full path of this window's temporary server list.
    QString ServerListFile() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void deleteServerListFile();
    void connectFromNewPort();
    // After a refusal of the Login path's first tests: Login usable again,
    // unless the realm is down.
    void refuseLogin();
    bool m_realmDown = false;
    // The list as stored in ServerListFile, read once: every lookup of the
    // window is answered from here.
    platform::ProfileData m_serverList;
};

// Where "New Account" puts the start window and the account window (their
// frames' top left corners): the start window moves left by the account
// window's width and the account window opens on its right, gap apart, the
// pair moved as one to lie whole in the screen's area, and apart where the
// area is wide enough for both.
struct AccountWindowPlaces {
    QPoint start;
    QPoint create;
};
AccountWindowPlaces PlaceAccountWindow(const QRect &startFrame, const QSize &createFrame, const QRect &area, int gap);
