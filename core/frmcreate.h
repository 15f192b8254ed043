#pragma once
// The account window "Create an Account": a nickname and an e-mail address,
// tested here and handed over to the start window's Login path, which sends
// NEWUSER instead of LOADGAME when the start window's Tag reads "create".
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QWidget>

// The e-mail test. The address is trimmed in place; reason (when given)
// receives why it fails, or a null string when it passes.
bool CheckEmailAddress(QString &address, QString *reason = nullptr);

class frmcreate : public QWidget {
    Q_OBJECT
public:
    frmcreate();
    ~frmcreate() override;
    void Form_Load();

    QLineEdit *txtcreate_username = nullptr;
    QLineEdit *txtcreate_email = nullptr;
    QPushButton *createaccount = nullptr;
    QPushButton *cancel = nullptr;
    QPixmap Picture;

    void createaccount_Click();
    // Closes the window and gives the start window back (also called once
    // the server has made the account).
    void cancel_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
};
