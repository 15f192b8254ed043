#pragma once
// The dialog "Customized Minefield": rows, columns and mines of a custom
// minesweeper field, typed into three boxes over a background picture that
// carries their wording. Shown modally by the minesweeper window's Custom
// command; only OK counts as acceptance.
#include "core/unloadorder.h"

#include <QDialog>
#include <QLineEdit>
#include <functional>

class ClickLabel;
class QPushButton;

class frmCustomDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmCustomDlg;

    frmCustomDlg();
    ~frmCustomDlg() override;
    void Form_Load();
    void Form_Unload();

    // True when the dialog was left without OK.
    bool mblnEscape = false;

    QLineEdit *txtRows = nullptr;
    QLineEdit *txtColumns = nullptr;
    QLineEdit *txtMines = nullptr;
    ClickLabel *cmdOk = nullptr;
    QPushButton *cmdEscape = nullptr;

    // The current field into the boxes, each box's text selected.
    void fill(int rows, int columns, int mines);

    void cmdOk_Click();
    void cmdEscape_Click();

    // Shows the dialog modally and waits (tests answer it instead); returns
    // when it is hidden or unloaded.
    static void showModal(frmCustomDlg &dialog);
    using ModalRunner = std::function<void(frmCustomDlg &)>;
    static ModalRunner setModalRunner(ModalRunner runner);

protected:
    void reject() override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void capBox(QLineEdit *box, int most);
    QPixmap m_background;
};
