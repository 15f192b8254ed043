#pragma once
// The sponsor browser "Corvanth Browser": shows the page of an advertisement
// the player clicked in a sponsor pane and counts a full minute down; when
// the minute is over the click is reported to the server (CLICK). Closing it
// earlier reports nothing. Opened through OpenBrowser (lobby/sponsor.h), which
// starts the minute again for every page.
#include "platform/timer.h"
#include "platform/webpane.h"

#include <QProgressBar>
#include <QWidget>

class ClickLabel;
class QCloseEvent;

class frmbrowser : public QWidget {
    Q_OBJECT
public:
    // How long a page must be shown before its click counts.
    static constexpr int kShowSeconds = 60;

    frmbrowser();
    ~frmbrowser() override;
    void Form_Load();
    void Form_Unload();

    platform::WebPane *WebBrowser1 = nullptr;  // the advertiser's page
    QProgressBar *timeleft = nullptr;          // seconds left, 60 down to 0
    platform::Timer *countdown = nullptr;      // 1 s, on from load
    ClickLabel *trigger_close = nullptr;

    int intSecondsLeft = kShowSeconds;

    // One second of the minute: the bar and its tooltip follow the count; at
    // 0 CLICK is sent and the countdown stops.
    void countdown_Timer();
    // Sound 2, the lobby back in front, the window unloaded.
    void trigger_close_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
};
