#pragma once
// The fusing window "Card Mod": the player moves up to nine owned card
// copies into the fusing list and sends them; the server answers with a
// stone or a card (shown under the fusing animation) or refuses. Opened by
// the Game menu's "Fuse Cards"; the owned list is filled from the card
// collection, one entry per copy.
#include "core/mdichild.h"
#include "core/unloadorder.h"

#include <QPixmap>
#include <QString>
#include <QStringList>

class ClickLabel;
class QLabel;
class QMovie;
namespace platform {
class ListBox;
}

class frmcardmod : public MdiChild {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmcardmod;
    static constexpr int kMaxCopies = 9;

    frmcardmod();
    void Form_Load();

    platform::ListBox *lstcards[2] = {};  // 0: own copies, 1: chosen for fusing
    ClickLabel *imgadd = nullptr;
    ClickLabel *imgremove = nullptr;
    ClickLabel *imgokay = nullptr;
    ClickLabel *imgcancel = nullptr;
    QLabel *imgcardwon = nullptr;   // the result
    QLabel *AniGIF = nullptr;       // the fusing animation over the result, hidden until a result
    QMovie *movie = nullptr;

    // The own list refilled from the card collection; a copy already in the
    // fusing list is left out of it.
    void FillOwnCards();
    void imgadd_Click();
    void imgremove_Click();
    void imgokay_Click();
    void imgcancel_Click();

    // The server's answers.
    void Refused();
    void Fused(const QString &result);

    // The picture a result word names: a stone's, "" for a card.
    static QString StonePicture(const QString &result);
    // The texts of a list, top down.
    static QStringList Entries(const platform::ListBox *list);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPixmap m_background;
};

namespace economy {
// The Game menu's "Fuse Cards": the window shown, the own list refilled.
void OpenFusing();
}  // namespace economy
