#pragma once
// The level-up window "Corvanth - Level Up": the level reached, and three
// rewards of which the player picks one, once: a gambled card, GP or tokens.
// The lobby's level-up button opens it while a reward waits (and fills its
// figures); closing it without a choice keeps the reward waiting. The
// server's replies show the reward here while the window is open.
#include "core/mdichild.h"
#include "core/unloadorder.h"

#include <QPixmap>
#include <QString>

class ClickLabel;
class QLabel;

class frmlevelup : public MdiChild {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmlevelup;

    frmlevelup();
    // Background, hand pointers, its place inside the main window.
    void Form_Load();

    QLabel *lbllevel = nullptr;
    QLabel *lblexp = nullptr;
    QLabel *lbllevelup = nullptr;   // experience of the next level
    QLabel *lbldetails = nullptr;   // what the choices are about
    QLabel *lblgp = nullptr;        // the GP reward received
    QLabel *lbltokens = nullptr;    // the token reward received
    QLabel *imgcard = nullptr;      // the card received
    ClickLabel *imggamble = nullptr;
    ClickLabel *imggp = nullptr;
    ClickLabel *imgtokens = nullptr;
    ClickLabel *lblexit = nullptr;

    // A choice: the three pictures off, the lobby's button gone, the
    // choice's request sent.
    void imggamble_Click();
    void imggp_Click();
    void imgtokens_Click();
    void lblexit_Click();

    // The gambled card's picture.
    void ShowCard(const QPixmap &picture);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void choose(const QString &request);
    QPixmap m_background;
};
