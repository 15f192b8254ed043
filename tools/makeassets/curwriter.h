#pragma once
// Windows cursor files (.cur): one 32-bit picture with its AND mask and the
// hot spot stored in the directory entry.
#include <QByteArray>
#include <QImage>
#include <QPoint>

namespace makeassets {

// Encodes image (at most 256x256) as a .cur file whose hot spot is hotSpot.
// Pixels with alpha 0 are transparent in the AND mask too. Throws
// std::runtime_error for a picture that does not fit the format.
QByteArray encodeCursor(const QImage &image, QPoint hotSpot);

}  // namespace makeassets
