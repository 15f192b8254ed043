#pragma once
// Where a window goes so that it hides the least of what a player needs to
// see: a pure search over rectangles, in whatever coordinates the caller
// uses (an inner window in its area, a separate window on the desktop).
#include <QList>
#include <QPoint>
#include <QRect>

#include <optional>

namespace clearplace {

// The place for a rectangle of now's size, inside bounds, that covers the
// least of keepClear; of those, the one that covers the least of
// keepClearNext (what matters only after keepClear); of those, the one that
// reaches least far across preferClear from side to side (beside them where
// there is room, and only then above or below them); and of those the
// nearest to now. The places looked at are now's own, against the bounds'
// edges, and beside every rectangle of the lists (gap apart, or touching
// when that is all the room there is). None when the rectangle does not fit
// inside bounds.
std::optional<QPoint> LeastCoveringPlace(const QRect &now, const QRect &bounds, const QList<QRect> &keepClear,
                                         const QList<QRect> &keepClearNext, const QList<QRect> &preferClear,
                                         int gap);

}  // namespace clearplace
