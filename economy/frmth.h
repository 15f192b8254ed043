#pragma once
// The treasure-hunter window "Treasure Hunter": the month's picture, on
// which each click digs for a prize at the cost of one token. The picture is
// fetched once a month from the image host (a setting) and kept in the
// program folder; a timer loads it a few seconds after the window opens and
// every few seconds after. The lobby actions are off while it is open, and
// as it found them once it closes.
#include "core/lobbyhold.h"
#include "core/mdichild.h"
#include "core/unloadorder.h"

#include <QPixmap>
#include <QString>

class ClickLabel;
class QLabel;
namespace platform {
class Timer;
}

class frmth : public MdiChild {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmth;
    static constexpr int kTimerIntervalMs = 3000;

    frmth();
    // Background, token labels, "Loading...", the picture off, fixed size;
    // the timer runs from here.
    void Form_Load();
    // Gives the lobby back as the game found it.
    void Form_Unload();

    // The lobby as the game found it when it opened (taken by the token
    // count's reply); whatever closes the window gives it back.
    LobbyHold foundLobby;

    ClickLabel *picture1 = nullptr;   // the month's picture; a click digs
    QLabel *lblstatus = nullptr;
    QLabel *lbltokens = nullptr;
    QLabel *lblxy = nullptr;          // the mouse position over the picture
    QLabel *lblyouwin = nullptr;      // the last prize
    ClickLabel *trigger_exit = nullptr;
    platform::Timer *Timer1 = nullptr;

    void Timer1_Timer();
    void picture1_Click();
    void picture1_MouseMove(int x, int y);
    void trigger_exit_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPixmap m_background;
    bool m_downloading = false;  // the transfer is still busy with an earlier request
};

namespace economy {

// "january" to "december": the month's picture is named in English, as the
// image host names its files.
QString MonthName(int month);
// The month picture's place below the program folder: images/<month>.jpg.
QString TreasureMapImage();

// Fetches url and keeps its bytes as <folder>/<last part of url> when, and
// only when, the reply is a success and the bytes are a picture: written to a
// temporary file first and renamed, so an error page or a half download is
// never kept. The body is bounded. False when nothing was kept.
bool DownloadPicture(const QString &url, const QString &folder);

// Shows a token count in the lobby's label and the open game's.
void ShowTokens();

}  // namespace economy
