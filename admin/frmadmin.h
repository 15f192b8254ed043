#pragma once
// The admin window "Admin Chat": the console of a staff member on duty, an
// inner window of the main window. On the left the staff chat (its display
// and its input line), on the right the request queue with its Grant and
// Deny captions.
//
// Staff chat goes out as ADMINCHAT and comes back through the server like
// everyone else's; the sender never writes its own line. Requests are filed
// as one text line each (see requests.h) and leave the list only when the
// server names them in REMOVETRIGGER, in every staff client alike.
//
// Once shown the window stays for the rest of the run: a close while it is
// visible only hides it, a close while hidden unloads it. ShutDown unloads it
// whatever its state.
#include "core/mdichild.h"
#include "core/unloadorder.h"

#include <QPixmap>
#include <QString>

class ClickLabel;
class QKeyEvent;
class QLineEdit;
namespace platform {
class ListBox;
class RichTextBox;
}  // namespace platform

class frmadmin : public MdiChild {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmadmin;

    // The request list keeps at most this many lines; past it a new request
    // is not filed (a notice in the display says so once), so a flood of
    // requests keeps the window's memory and the cost of each line bounded.
    static constexpr int kMostRequests = 500;

    frmadmin();
    ~frmadmin() override;

    // The skin, the hand pointers, the size; a missing skin leaves the window
    // plain and usable.
    void Form_Load();
    // A new fixed size in twips; the frame in the main window follows.
    void SetSizeTwips(int width, int height);

    platform::RichTextBox *chatin = nullptr;  // the staff chat display
    QLineEdit *chatout = nullptr;             // the line being typed
    platform::ListBox *lstrequests = nullptr; // the request queue, sorted by text
    ClickLabel *grant = nullptr;
    ClickLabel *deny = nullptr;

    // --- Writers into the display ----------------------------------------------
    // Both empty a display holding more than 15000 characters first, then
    // write textmsg and a line break in colour (&HBBGGRR). Errors are ignored.
    void addmsg(const QString &textmsg, long colour);
    void AddText(const QString &text, long colour);
    // True when the lobby lists nick (any rank symbol, any letter case);
    // otherwise says so in the display and returns false.
    bool userexist(const QString &nick);

    // --- The request list --------------------------------------------------------
    // Files a line in its sorted place (lines that differ only in letter case
    // sort together); identical lines are all kept. False when the list is
    // full and the line was not filed.
    bool AddRequest(const QString &line);
    // Removes every line equal to text (exactly); returns how many went.
    int RemoveRequests(const QString &text);
    // The selected line, "" when none.
    QString SelectedRequest() const;
    QStringList Requests() const;

    // --- Event procedures ----------------------------------------------------------
    // keyAscii as the key's character code (13 Enter, 10 Ctrl+Enter, 22 the
    // paste key); set to 0 to swallow the key, or to another code to type
    // that instead.
    void chatout_KeyPress(int &keyAscii);
    void grant_Click();
    void deny_Click();
    // Up and Down with the scroll sound; keyCode as Qt's key.
    void lstrequests_KeyDown(int keyCode);
    void lstrequests_MouseUp(int button, const QPoint &globalPos);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool chatinKeyEvent(QKeyEvent *e);
    bool chatoutKeyEvent(QKeyEvent *e);
    void emptyWhenFull();

    QPixmap m_background;
    bool m_fullNoticeShown = false;
};
