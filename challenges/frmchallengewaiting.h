#pragma once
// The waiting box "Waiting for Reply": it stands while a challenge, an
// acceptance or a trade request waits for the other player, and its cancel
// withdraws it. It keeps no state of its own: the opponent is frmCon.versus.
// An inner window of the main window, fixed border, no control box; it comes
// back in front whenever it loses the focus.
#include "core/mdichild.h"
#include <QLabel>
#include <QPixmap>
#include <QWidget>

class ClickLabel;

class frmchallengewaiting : public MdiChild {
    Q_OBJECT
public:
    frmchallengewaiting();
    // Picture and size; a missing picture leaves the box plain (its cancel
    // still works).
    void Form_Load();

    QLabel *lblevent = nullptr;       // "Waiting on your opponent"
    ClickLabel *cancel = nullptr;

    // Withdraws the challenge: "AUTODECLINE 12 <opponent>", the lobby actions
    // back on, the rules reset, the box unloaded. The challenge is marked
    // withdrawn (gintChallengeCancelled 1) and the opponent stays in
    // frmCon.versus before the line goes out, so that a card-pick request for
    // it, arriving during the send or later, is refused with the opponent's
    // name; both last until the next challenge is sent or received.
    void cancel_Click();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QPixmap m_background;  // blankbox.jpg
};
