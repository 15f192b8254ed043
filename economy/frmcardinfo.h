#pragma once
// The card information popup: a small borderless window over a see-through
// dark blue copy of the desktop, showing one catalogue card's name (coloured
// by its level), level, offense, defense, element, point value and sell
// value. The lobby's card pictures and the result box's picture open it as
// the mouse moves over them; a move over the lobby itself, and every switch
// of the lobby actions, unloads it.
#include "core/unloadorder.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

class QLabel;
class QPoint;

// Opens the popup for a card with its top left corner at a desktop point:
// nothing for an empty name or while the popup is visible (one card at a
// time, until the mouse crosses the lobby).
void OpenCardInfo(const QPoint &where, const QString &card);

class frmcardinfo : public QWidget {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmcardinfo;

    frmcardinfo();

    void Form_Load();

    // Fills the labels for a card of the deck database.
    void generatecard(const QString &card);
    // While not yet visible: the window's fixed size and its see-through
    // dark blue ground (plain see-through where the desktop cannot be
    // copied).
    void invisibleme();

    QLabel *lblcard = nullptr;
    QLabel *lbllevel = nullptr;
    QLabel *lbloffense = nullptr;
    QLabel *lbldefense = nullptr;
    QLabel *Label3 = nullptr;  // the element
    QLabel *lblpointvalue = nullptr;
    QLabel *lblsellvalue = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_frame;  // skins/cardinfo-frame.png, drawn over the ground
};
