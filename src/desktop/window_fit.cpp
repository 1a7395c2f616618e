/*
 * Works out where a window's inside may lie once its frame is taken off the screen's area;
 * centring ends in the same fitting.
 */
#include "desktop/window_fit.h"

#include <algorithm>

namespace tarbo {

QRect fittedGeometry(const QRect& inside, const QMargins& frame, const QRect& available)
{
    const QRect room = available.marginsRemoved(frame);
    // Cutting the size first keeps each clamp's upper bound from falling below its lower: left 0,
    // width 1000, size 400 gives 0 to 600.
    const QSize size = inside.size().boundedTo(room.size());
    const int x = std::clamp(inside.x(), room.left(), room.left() + room.width() - size.width());
    const int y = std::clamp(inside.y(), room.top(), room.top() + room.height() - size.height());
    return {QPoint(x, y), size};
}

QRect centredGeometry(const QSize& wished, const QMargins& frame, const QRect& available)
{
    const QRect room = available.marginsRemoved(frame);
    QRect inside(QPoint(), wished.boundedTo(room.size()));
    inside.moveCenter(room.center());
    return fittedGeometry(inside, frame, available);
}

} // namespace tarbo
