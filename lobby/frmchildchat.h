#pragma once
// The lobby window: the player's home while logged in. It holds the lobby chat
// (display and input line), the players on line and the private messages
// waiting, the player's figures and experience bar, the panel buttons, the two
// sponsor panes, the card viewer and card shop, the clock and the time online,
// and the window's timers.
//
// Controls are public, under the names the rest of the program writes them by.
// Every label that can show text from the server or another player shows it as
// plain text.
#include "core/linesplit.h"
#include "core/unloadorder.h"
#include "lobby/playerlist.h"
#include "platform/richtextbox.h"
#include "platform/timer.h"
#include "platform/webpane.h"

#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPoint>
#include <QPushButton>
#include <QString>
#include <QTextBrowser>
#include <QWidget>
#include <functional>

// A picture or label that acts as a button: Click on a release over it,
// DblClick, and MouseUp with the button (1 left, 2 right, 4 middle), the
// shift state (1 Shift, 2 Ctrl, 4 Alt) and the position. A disabled one takes
// no clicks. Tag is free text its owner keeps on it.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget *parent = nullptr);
    QString Tag;
    // Where on the desktop the last click was released, as the click itself
    // said: a menu that a click opens opens there. (Wayland answers no global
    // cursor query, so the pointer's place is known only from its events.)
    QPoint ClickedAt() const { return m_clickedAt; }

signals:
    void Click();
    void DblClick();
    void MouseUp(int button, int shift, int x, int y);

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    QPoint m_clickedAt;
};

// A clickable caption: bold, underlined, centred; in colour when one is given,
// else in its parent's text colour.
ClickLabel *MakeTriggerLabel(QWidget *parent, const char *name, const QString &caption,
                             const QColor &colour = QColor());

class frmchildchat : public QWidget {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmchildchat;

    frmchildchat();
    ~frmchildchat() override;

    // Loading: the user's chat font, the skin, the experience bar, the avatar,
    // the window's size and the hand pointer. A missing or unreadable picture
    // throws platform::RuntimeError to whoever first used the window.
    void Form_Load();
    void setVisible(bool visible) override;

    // --- Public operations --------------------------------------------------
    // Called at the end of the login burst; its only effect is that the
    // window is loaded.
    void Start_main();
    // Appends textmsg and CR LF to the chat display in colour (&HBBGGRR), in
    // the user's chat font, trimming the oldest line first when the display is
    // full. Errors are ignored.
    void addmsg(const QString &textmsg, long color);
    // Write into the admin window's chat display (when it is loaded): a
    // display holding more than 15000 characters is emptied first, then the
    // text and a line break in colour. Errors are ignored.
    void AddAdminText(const QString &text, long colour);
    void addadminmsg(const QString &textmsg, long colour);

    // --- Chat ----------------------------------------------------------------
    platform::RichTextBox *chatin = nullptr;  // the lobby chat display
    QLineEdit *chatout = nullptr;             // the chat input line, off until login ends

    // --- Players and private messages ----------------------------------------
    PlayerList *playerlist = nullptr;  // sorted; entries carry an optional rank mark
    QListWidget *lstpending = nullptr; // "<message number> <sender>" per stored message

    // --- Figures --------------------------------------------------------------
    QLabel *lblgp = nullptr;
    QLabel *lblsp = nullptr;
    QLabel *lbltokens = nullptr;
    QLabel *lblexp = nullptr;
    QLabel *lbllevel = nullptr;
    QLabel *lblnextlvl = nullptr;
    QLabel *imgbar = nullptr;  // experience bar; its full width is kBarFullWidth
    QLabel *lblmembers = nullptr;
    QLabel *lblactive = nullptr;
    QLabel *lblnick = nullptr;
    QLabel *lblservername = nullptr;
    QLabel *lblcash = nullptr;  // "$" and the amount
    QLabel *lbltime = nullptr;  // the clock, hh:mm:ss
    QLabel *lbltimeon = nullptr;  // time online, h:m:s without leading zeros

    // --- Challenges -------------------------------------------------------------
    QLabel *lbltimer = nullptr;           // seconds left to answer a challenge
    ClickLabel *accept[2] = {};           // 0: idle picture (Tag "false"), 1: answer picture (Tag "true")
    ClickLabel *challenge = nullptr;      // opens the challenge menu

    // --- Panel buttons (their actions come with the panel) -----------------------
    ClickLabel *Image1 = nullptr;
    ClickLabel *imgspawn = nullptr;
    ClickLabel *imgcash = nullptr;
    ClickLabel *imgfloat = nullptr;
    ClickLabel *imgladder = nullptr;
    ClickLabel *imgmusic = nullptr;
    ClickLabel *imglevelup = nullptr;
    ClickLabel *imgfont = nullptr;
    ClickLabel *trigger_help = nullptr;
    ClickLabel *trigger_config = nullptr;
    ClickLabel *trigger_mystats = nullptr;
    ClickLabel *trigger_snapshot = nullptr;
    ClickLabel *trigger_rooms = nullptr;
    ClickLabel *trigger_view = nullptr;
    ClickLabel *trigger_game = nullptr;
    ClickLabel *imgavatar = nullptr;  // the animated avatar (its movie: imgavatar->movie())

    // --- Sponsor panes (pages, refreshes and clicks: lobby/sponsorpanes.cpp) -------
    QFrame *Frame1 = nullptr;
    platform::WebPane *WebBrowser1 = nullptr;  // top pane, in Frame1
    QFrame *Frame2 = nullptr;
    platform::WebPane *WebBrowser2 = nullptr;  // bottom pane, in Frame2

    // --- Card viewer and card shop (their behaviour comes with the economy) -------
    QComboBox *cmbcards = nullptr;
    QComboBox *cmbbuycards = nullptr;
    QLabel *cardimage = nullptr;
    QLabel *cardimagebuy = nullptr;
    QLineEdit *txtcardshop_buy = nullptr;
    QLineEdit *txtcardviewer_sell = nullptr;
    QLabel *lblcardshop_level = nullptr;
    QLabel *lblcardshop_price = nullptr;
    QLabel *lblcardviewer_level = nullptr;
    QLabel *lblcardviewer_inhand = nullptr;
    QLabel *lblcardviewer_offense = nullptr;
    QLabel *lblcardviewer_defense = nullptr;
    QPushButton *cmdsell = nullptr;
    QPushButton *buy = nullptr;

    // --- Timers ---------------------------------------------------------------
    platform::Timer *floodtimers = nullptr;   // 20 s: the chat flood count starts again
    platform::Timer *Timer1 = nullptr;        // the challenge reply countdown (off until a challenge)
    platform::Timer *tmrchecktime = nullptr;  // 1 s: clock and time online
    platform::Timer *Timer2 = nullptr;        // 25 s: sponsor panes refreshed
    platform::Timer *tmrcycle = nullptr;      // 10 s: the sponsor-click lock ends
    platform::Timer *tmradmin = nullptr;      // 60 s: an administrator's minutes on line
    platform::Timer *tmrpopup = nullptr;      // 60 s: the pop-up button comes back
    platform::Timer *tmrlorrel = nullptr;     // ends the avatar's laugh (off, no interval)

    // SHOWMAIN keeps the own nickname here.
    QString Tag;

    // The experience bar's width when experience equals the next level's.
    static constexpr int kBarFullWidth = 110;

    // --- Session figures (handed over by the login) -----------------------------
    // The player's figures of the session line (fields 1, 2, 12, 14 and 16 to
    // 20) on their labels, the own nickname (gstrNick) in Tag and lblnick, the
    // experience bar sized, and the clock started.
    void ShowSessionFigures(const Fields35 &f);
    // Once the player enters the lobby: the server name (gstrServerName) and
    // the experience bar again, for a lobby loaded afresh meanwhile.
    void RefreshSessionFigures();
    // Sizes the experience bar for lblexp and lblnextlvl. With no experience
    // needed for the next level the bar keeps its width; a figure outside the
    // bar's range fills or empties it.
    void SetExperienceBar();

    // --- Event procedures ---------------------------------------------------------
    void chatin_Change();
    void chatin_KeyPress(int &keyAscii);
    void floodtimers_Timer();
    void tmrchecktime_Timer();
    void Timer2_Timer();
    void tmrcycle_Timer();
    void tmradmin_Timer();
    void tmrpopup_Timer();

    // Options
    void trigger_config_Click();  // opens the options window
    void wireOptions();

    // Chat input
    // The input line's key handler (key code as KeyPress gives it; 0 swallows
    // the key): sends, logs and runs a typed line, counts it for the flood
    // control.
    void chatout_KeyPress(int &keyAscii);
    // Whether a nickname is in the player list (rank marks and case aside);
    // writes a notice when it is not.
    bool ChatUserExists(const QString &nick);
    void wireChatInput();

    // Panel menus
    // The View and Game buttons: the left button's release pops their menu
    // up at the mouse.
    void trigger_view_MouseUp(int button, int shift, int x, int y);
    void trigger_game_MouseUp(int button, int shift, int x, int y);
    void wirePanelMenus();
    // The challenge button: while not busy, sound 3 and the "Games" menu at
    // the mouse.
    void challenge_Click();
    void wireChallengeButton();

    // Player list and pending list
    // A double click on a player opens a private-message window to them; the
    // right button's release pops the player menu up at the mouse.
    void playerlist_DblClick();
    void playerlist_MouseUp(int button, int shift, int x, int y);
    // Opens every waiting message of the selected line's sender in one
    // private-message window, deleting each message's file and line.
    void lstpending_DblClick();
    void wireLobbyLists();

    // Reply countdown
    // Starts the fifteen seconds in which the player may open the prepared
    // challenge box from the answer picture accept(1).
    void Start_timer();
    // One second of the countdown: shows 14 down to 1, then declines the
    // challenge (code 7) and returns the lobby to idle.
    void Timer1_Timer();
    void wireReplyCountdown();
    // The answer picture accept(1) while the countdown shows a number: the
    // countdown stops, the lobby actions go off and the challenge box opens.
    void accept_Click(int index);
    int intReplyCountdown = 0;  // seconds left; 15 at the start
    // Runs at the start of every countdown tick when set: lets a test make a
    // tick fail. Empty in the program.
    std::function<void()> replyCountdownProbe;

    // Snapshots
    void trigger_snapshot_Click();  // sound 28, then a snapshot
    void wireSnapshots();

    // Rooms
    // Sound 2, the room list emptied and shown, ROOMLIST sent; the button
    // stays off until the player enters a room or cancels the list.
    void trigger_rooms_Click();
    void wireRooms();

    // Sponsor panes and banner clicks
    // A banner left its sponsor page (the player clicked an advertisement):
    // the advertiser's page opens in the sponsor browser, within the day's
    // click limits (top: 11, then log-off; bottom: 11, warnings, log-off at
    // the 21st). A failing step is skipped; nothing leaves the handler.
    void WebBrowser1_TitleChange(const QString &title);
    void WebBrowser2_TitleChange(const QString &title);
    void Image1_Click();    // the skyscraper window on or off
    void imgspawn_Click();  // the pop-up page in the bottom banner for a second, POPUP sent
    void wireSponsorPanes();

    // Panel buttons
    void imgcash_Click();     // CASHCHECK from $10 on, else a "No cash" notice
    void imgfloat_Click();    // the window's border: none <-> fixed single
    void imgfont_Click();     // the chat font, chosen in the font dialog
    void imgladder_Click();   // GETLADDER; off until the ladder window closes
    void imglevelup_Click();  // the level-up window, while a level-up waits
    void imgmusic_Click();    // the music player
    void trigger_help_Click();
    void trigger_mystats_Click();  // own statistics; the lobby is busy meanwhile
    void imgavatar_Click();   // first a greeting, then a random reaction
    void tmrlorrel_Timer();   // the laugh ends on the animation's first picture
    void wirePanelButtons();
    // 0: no border (the start), 1: fixed single with the caption.
    int BorderStyle() const;
    void setBorderStyle(int style);
    // The font dialog's last choice in this run (empty name: none yet).
    struct FontChoice {
        QString FontName;
        float FontSize = 0;
    };
    FontChoice cmdfont;
    int intAvatarClicked = 0;   // -1 after the first click
    int intAvatarLaughing = 0;  // 1 once the laugh was started; never reset
    // The avatar's draw in [0, 1); the clock's generator when empty (tests
    // put their own here).
    std::function<double()> avatarRnd;

protected:
    void closeEvent(QCloseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    void createControls();
    void createTimers();
    void embedInMainWindow();
    void setChatFontFromOptions();
    // Player list and pending list: a line of the pending list whose second
    // word is nick (exact case), and the index of the first such line (0 when
    // there is none).
    bool PendingHasSender(const QString &nick) const;
    int PendingIndexOf(const QString &nick) const;
    // Ctrl+A empties the chat display; Ctrl+S plays the snapshot sound.
    bool handleWindowKey(int keyAscii);

    QPixmap m_skin;  // control-panel.jpg

    // The time online, counted in ticks of tmrchecktime since load.
    int intOnlineHours = 0;
    int intOnlineMinutes = 0;
    int intOnlineSeconds = 0;
};
