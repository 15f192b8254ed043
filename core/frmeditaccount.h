#pragma once
// The password window "Edit Your Account": sends CHPASS with the current and
// the new password; the server's answers are shown by the receive loop.
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

class frmeditaccount : public QWidget {
    Q_OBJECT
public:
    frmeditaccount();
    ~frmeditaccount() override;
    void Form_Load();

    QLineEdit *txtedit_username = nullptr;  // the own nickname, locked
    QLineEdit *txtedit_password = nullptr;  // the current password
    QLineEdit *txtedit_confirm = nullptr;   // the new password
    QPushButton *trigger_confirm = nullptr;
    QPushButton *trigger_cancel = nullptr;
    QPixmap Picture;

    void trigger_confirm_Click();
    void trigger_cancel_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
};
