#pragma once
// The gamble window "Gamble": the card won by a gamble or got by an
// enchantment, with the gambling animation laid over it. The same window
// serves both; its caption says which ("Card Gamble", "Card Enchantment").
// An inner window of the main window, fixed border, no control box; it
// stays open until the player closes it, and a second result reuses it.
#include "core/mdichild.h"
#include "core/unloadorder.h"

#include <QPixmap>
#include <QString>

class ClickLabel;
class QLabel;
class QMovie;
namespace platform {
class Timer;
}

class frmgamble : public MdiChild {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmgamble;

    frmgamble();
    // The background, the hand pointer, the animation loaded (not started),
    // the fixed size.
    void Form_Load();

    QLabel *anigif = nullptr;       // the animation skins/ani_gamble.gif, over the card
    QMovie *movie = nullptr;        // what anigif plays
    QLabel *imgcardwon = nullptr;   // the card's picture, under the animation
    ClickLabel *trigger_cancel = nullptr;

    // Caption and picture of a result; the animation is not started.
    void ShowResult(const QString &caption, const QPixmap &card);
    // Starts the animation from its first frame; a run still going is
    // stopped first.
    void StartAnimation();
    // The card shown stands alone for two seconds (tmrreveal); then the
    // animation starts and the notice of the card (its tag and name) is
    // written. The session goes on meanwhile. A result still waiting when the
    // next comes has its notice written at once and no animation of its own.
    void RevealLater(const QString &tag, const QString &card);
    platform::Timer *tmrreveal = nullptr;  // 2 s: the card shown before the animation
    // The main window takes the focus, the animation stops, the window goes.
    void trigger_cancel_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void tmrreveal_Timer();
    // The notice of the result waiting for its animation, written now.
    void WritePendingNotice();

    QPixmap m_background;
    QString m_pendingTag;   // empty: no result waits
    QString m_pendingCard;
};

namespace economy {
// What GAMBLECARD and ENCHANTEDCARD share: the window shown with the
// caption and the card; two seconds later the animation starts and the red
// notice under the tag is written. Returns at once.
void ShowCardResult(const QString &caption, const QString &card, const QString &tag);
// The red notice of a card won: "You got a(n) <card> at" and the time.
void CardWonNotice(const QString &tag, const QString &card);
}  // namespace economy
