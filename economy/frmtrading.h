#pragma once
// The trade window "Trading with <partner>": the own card copies not offered
// and offered, the partner's offer, the own GP left and offered, the
// partner's GP offered, and the two ready lights. Every change of the own
// offer goes to the server as one line; the partner's changes come back as
// lines (economy/trading.cpp) and are mirrored here. The server alone settles
// the trade and ends it with TRADEEXIT.
//
// While the window is open the lobby is busy (its actions off, challenges and
// trade requests refused); closing it in any way gives the lobby back.
#include "core/unloadorder.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

class ClickLabel;
class QCloseEvent;
class QLabel;
class QListWidget;

class frmtrading : public QWidget {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmtrading;
    // Entries past this many are not listed: neither a huge collection nor a
    // flood of the partner's offers grows a list without bound.
    static constexpr int kMostEntries = 10000;

    frmtrading();
    ~frmtrading() override;

    // The skin, the light pictures and the hand pointer; the lobby is busy
    // from here on.
    void Form_Load();
    // The lobby actions back on and the partner forgotten.
    void Form_Unload();

    // The partner's nickname (frmCon.versus when the window opened).
    QString Tag;

    // 0: own copies not offered; 2: own copies offered; 1: the partner's.
    // Each sorted by name, one entry per copy.
    QListWidget *lstcards[3] = {};
    QLabel *txtgold = nullptr;          // own GP not offered
    QLabel *lblgptrade = nullptr;       // own GP offered ("" counts as 0)
    QLabel *lbltradegp[2] = {};         // [1]: the partner's GP offered
    QLabel *imgtrade[2] = {};           // [1]: own light, [0]: the partner's
    ClickLabel *imgadd = nullptr;       // offer the selected own card
    ClickLabel *imgremove = nullptr;    // withdraw the selected offered card
    ClickLabel *Image1 = nullptr;       // offer GP
    ClickLabel *imggpremove = nullptr;  // withdraw GP
    ClickLabel *trigger_trade = nullptr;
    ClickLabel *trigger_exit = nullptr;

    // The two light pictures: 1 ready ("on"), 2 not ready ("off").
    const QPixmap &switchPicture(int index) const { return index == 1 ? m_on : m_off; }
    void showReady(QLabel *light, bool ready);
    // Whether a light shows the not-ready picture; one without a picture
    // does not.
    bool showsNotReady(const QLabel *light) const;

    // One entry into a list unless it is full.
    static void AddEntry(QListWidget *list, const QString &text);
    // Removes the first entry equal to text (exact, from the top); false when
    // none is.
    static bool RemoveFirst(QListWidget *list, const QString &text);

    // The window filled for a new trade (TRADESTART): the lists emptied, the
    // own copies listed, the GP from the lobby, both lights not ready.
    void FillForTrade(const QString &partner);

    void imgadd_Click();
    void imgremove_Click();
    void Image1_Click();
    void imggpremove_Click();
    void trigger_trade_Click();
    void trigger_exit_Click();

protected:
    // No control box; a close by the window system leaves the trade.
    void closeEvent(QCloseEvent *event) override;

private:
    // Moves the selected entry of from into to and sends word with it.
    void moveSelected(QListWidget *from, QListWidget *to, const char *word);
    // Asks for an amount until it is valid, or until "NA" or Cancel; moves it
    // between the two GP labels and sends word. An amount above from's GP is
    // refused with tooMuch ("%1": that GP). Nothing when the window went
    // meanwhile.
    void moveGold(const QString &prompt, QLabel *from, QLabel *to, const char *word, const QString &tooMuch);

    QPixmap m_background;
    QPixmap m_on;
    QPixmap m_off;
};

