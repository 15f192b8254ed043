#pragma once
// The lottery window "GP Lottery/Raffle": the pot, the date of the draw and
// the player's GP as the server sent them, and the amount to put in (at
// least 50 GP, at most the GP shown). Opened by the server's answer to the
// menu's "Lottery".
#include "core/mdichild.h"
#include "core/unloadorder.h"

#include <QPixmap>
#include <QString>

class ClickLabel;
class QLabel;
class QLineEdit;

class frmlottery : public MdiChild {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmlottery;
    static constexpr int kLeastAmount = 50;

    frmlottery();
    void Form_Load();

    QLabel *lbldate = nullptr;
    QLabel *lblpot = nullptr;
    QLabel *lblgp = nullptr;
    QLineEdit *txtgp = nullptr;
    ClickLabel *cmdsubmit = nullptr;
    ClickLabel *cmdexit = nullptr;

    // Every change of the typed amount: never above the GP shown, never
    // below 0 ("0" when the GP shown is below 0).
    void txtgp_Change();
    void cmdsubmit_Click();
    void cmdexit_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPixmap m_background;
};

namespace economy {
// An amount typed by the player goes into a line as one field: a text
// holding a blank or a control character could add fields to it, and is
// refused like an amount out of range.
bool IsOneField(const QString &typed);
}  // namespace economy
