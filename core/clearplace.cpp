#include "core/clearplace.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace clearplace {

namespace {

// How much of the rectangles place covers.
qint64 Covered(const QList<QRect> &rects, const QRect &place)
{
    qint64 hidden = 0;
    for (const QRect &r : rects) {
        const QRect part = r.intersected(place);
        if (!part.isEmpty())
            hidden += qint64(part.width()) * part.height();
    }
    return hidden;
}

// How far place reaches across the rectangles, side to side: the width of
// each that it shares, wherever it lies up or down. A place beside one
// reaches across none; one above or below it, across as much as it is wide
// there. So a place beside them is preferred to one below them.
qint64 Across(const QList<QRect> &rects, const QRect &place)
{
    qint64 across = 0;
    for (const QRect &r : rects)
        across += std::max(0, std::min(r.right(), place.right()) - std::max(r.left(), place.left()) + 1);
    return across;
}

}  // namespace

std::optional<QPoint> LeastCoveringPlace(const QRect &now, const QRect &bounds, const QList<QRect> &keepClear,
                                         const QList<QRect> &keepClearNext, const QList<QRect> &preferClear,
                                         int gap)
{
    QList<int> xs{now.x(), bounds.left(), bounds.right() + 1 - now.width()};
    QList<int> ys{now.y(), bounds.top(), bounds.bottom() + 1 - now.height()};
    for (const QList<QRect> *rects : {&keepClear, &keepClearNext, &preferClear}) {
        for (const QRect &r : *rects) {
            for (const int g : {gap, 0}) {
                xs << r.right() + 1 + g << r.left() - g - now.width();
                ys << r.bottom() + 1 + g << r.top() - g - now.height();
            }
        }
    }
    struct Score {
        qint64 covered;
        qint64 coveredNext;
        qint64 across;
        int distance;
        bool operator<(const Score &o) const
        {
            return std::tie(covered, coveredNext, across, distance) <
                   std::tie(o.covered, o.coveredNext, o.across, o.distance);
        }
    };
    std::optional<QPoint> best;
    Score bestScore{};
    for (const int x : xs) {
        for (const int y : ys) {
            const QRect place(QPoint(x, y), now.size());
            if (!bounds.contains(place))
                continue;
            const Score score{Covered(keepClear, place), Covered(keepClearNext, place), Across(preferClear, place),
                              std::abs(x - now.x()) + std::abs(y - now.y())};
            if (!best || score < bestScore) {
                best = place.topLeft();
                bestScore = score;
            }
        }
    }
    return best;
}

}  // namespace clearplace
