#pragma once
// The ladder window "Champions of Corvanth": the server's top players, one
// row per GETLADDER line, in four lists side by side (rank, nickname, level,
// experience). The rows collect in the hidden window; the row of rank "20"
// shows it.
#include "core/unloadorder.h"

#include <QPixmap>
#include <QWidget>

class ClickLabel;
class QCloseEvent;
namespace platform {
class ListBox;
}  // namespace platform

class frmladder : public QWidget {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmladder;
    // Rows past this many are dropped: a flood of rows cannot grow the
    // window's lists without bound.
    static constexpr int kMostRows = 200;

    frmladder();

    // The background picture and the hand pointer on OK.
    void Form_Load();

    platform::ListBox *lstrank = nullptr;
    platform::ListBox *lstname = nullptr;
    platform::ListBox *lstlevel = nullptr;
    platform::ListBox *lstexp = nullptr;
    ClickLabel *imgokay = nullptr;

    // One row, its texts as received; false when the lists are full.
    bool AddRow(const QString &rank, const QString &nick, const QString &level, const QString &experience);

    // The lobby's ladder button back, the lists emptied, the window unloaded.
    void imgokay_Click();

protected:
    // No control box: a close from the window system is OK.
    void closeEvent(QCloseEvent *event) override;

private:
    QPixmap m_background;
};
