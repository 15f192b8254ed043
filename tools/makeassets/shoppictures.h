#pragma once
// The pictures of the lobby's card shop and of the card information popup:
// the popup's frame (a border on a clear ground, drawn over its see-through
// background) and the faces of the Buy and Sell buttons.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace makeassets {

QImage drawCardInfoFrame();
// A button face: its word in white on a dark plate with a light rim.
QImage drawShopButton(const QString &word);

// Writes them below the program folder.
void writeShopPictures(const QString &programDir);

}  // namespace makeassets
