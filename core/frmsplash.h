#pragma once
// The splash window: clears leftover temporary server lists and, about six
// seconds after it opens, opens the start window and closes itself.
#include "core/unloadorder.h"
#include "platform/timer.h"

#include <QLabel>
#include <QPixmap>
#include <QWidget>

class frmsplash : public QWidget {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmsplash;

    frmsplash();
    ~frmsplash() override;
    void Form_Load();

    platform::Timer *tmrload = nullptr;         // 2 s: the clean-up
    platform::Timer *tmrremovepanel = nullptr;  // 6 s: hand-over to the start window
    platform::Timer *tmrblink = nullptr;        // 750 ms: the blinking label
    QLabel *lblloading = nullptr;
    QPixmap Picture;

    void tmrload_Timer();
    void tmrremovepanel_Timer();
    void tmrblink_Timer();

protected:
    void closeEvent(QCloseEvent *event) override;
};
