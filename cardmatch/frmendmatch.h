#pragma once
// The end-match box "End Match": one box for two questions. A board's
// end-match area writes its game into Tag ("kv", "zd", "cw", "tictactoe",
// "memory", "prs") and the player asks an administrator to end the match with
// a reason; a stalemate offer from the opponent writes "stalemate" and the
// game ("stalematekv", ...) and the offer text, and OK accepts it. OK and
// Cancel give the boards their input back and close the box.
//
// Fixed border, no control box; it is shown as soon as it is opened (setting
// Tag on a closed box opens it, inside the main window) and comes back in
// front whenever it loses the focus. Opened for a board (its end-match area,
// an opponent's offer) it stands as a window of its own in front of that
// board, owned by it. Closed by its own buttons and by a match that ends
// under it (KILLMATCH, DROPGAME).
#include "core/mdichild.h"
#include "core/frmmenu.h"
#include "core/unloadorder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>

class ClickLabel;

class frmendmatch : public MdiChild {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmendmatch;

    frmendmatch();
    // Picture, size and the hand pointer over the buttons; the box shows
    // itself. A missing picture leaves the box plain and usable.
    void Form_Load();

    QString Tag;  // what the box answers; compared exactly
    QLabel *lblcaption = nullptr;    // what to type, above the text box; hidden when empty
    QLineEdit *txtreason = nullptr;  // the reason typed, or the offer text
    ClickLabel *okay = nullptr;
    ClickLabel *cancel = nullptr;

    // Sound; a request Tag enables its board and sends "CHAT !endgame
    // <reason>", a stalemate Tag sends "STALEMATE 1" and enables its board,
    // any other Tag sends nothing; the box closes.
    void okay_Click();
    // Sound; the boards of every running match enabled; nothing sent; the box
    // closes.
    void cancel_Click();

    // Takes the box out of the main window and shows it as a window of its
    // own, owned by board's window and centred over it (nullptr: where it
    // stands, with the owner it has, or else the main window), raised, with
    // the caption over the text box (empty: none) and the text box ready for
    // typing. Inside the main window it would stand behind the board, which
    // is a window of its own, out of the player's sight; owned by the main
    // window, the board could still cover it (on Wayland a window stays
    // above another only as its child).
    void ShowInFrontOf(QWidget *board, const QString &caption);
    // The same, with the caption and the focus within the box left as they
    // are.
    void StandInFrontOf(QWidget *board);

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QPixmap m_background;  // endmatch.jpg
};

// The line OK sends for a Tag and a reason, "" for a Tag that sends nothing.
// Line breaks in the reason are taken out: a reason is one chat line.
QString EndMatchLine(const QString &tag, const QString &reason);

// A board's end-match area, after its beep: the box opened with the board's
// request Tag ("kv", "zd", "cw", "tictactoe", "memory", "prs") and the "End
// Matches" menu popped up at globalPos. The boards reach it through
// sidegames::EndMatchMenuCall().
void OpenEndMatchRequest(const QString &tag, const QPoint &globalPos);

namespace cardmatch {

// The "End Matches" menu's items (frmmenu.mnuendmatchrequests), popped up by a
// board's end-match area. Reached through MenuItems<cardmatch::EndMatchMenu>().
struct EndMatchMenu : MenuPart {
    explicit EndMatchMenu(frmmenu &menu);

    QAction *mnuendgameadmin = nullptr;  // "Request Admin to End Match"
    QAction *mnureqstalemate = nullptr;  // "Request Stalemate"
    void mnuendgameadmin_Click();
    void mnureqstalemate_Click();
};

}  // namespace cardmatch
