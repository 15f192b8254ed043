#pragma once
// The skyscraper window "Skyscraper Ad": a tall sponsor pane (slot 9) in a
// small tool window, refreshed every 30 seconds while it is open. A click on
// an advertisement opens the advertiser's page in the desktop's browser; it
// counts nothing.
#include "platform/timer.h"
#include "platform/webpane.h"

#include <QWidget>

class QCloseEvent;

class frmskyscraper : public QWidget {
    Q_OBJECT
public:
    frmskyscraper();
    ~frmskyscraper() override;
    void Form_Load();

    platform::WebPane *WebBrowser1 = nullptr;
    platform::Timer *tmrskyscraper = nullptr;  // 30 s; switched on by RefreshSponsor(9)

    void tmrskyscraper_Timer();
    void WebBrowser1_TitleChange(const QString &title);

protected:
    void closeEvent(QCloseEvent *event) override;
};
