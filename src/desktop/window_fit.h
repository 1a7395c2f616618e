#pragma once

#include <QMargins>
#include <QRect>

namespace tarbo {

// The inside of a window (its geometry without the frame), moved and, where it must be, made smaller so
// that with its frame it lies within a screen's available area.
QRect fittedGeometry(const QRect& inside, const QMargins& frame, const QRect& available);

// The inside of a window of a wished size, centred in a screen's available area and no larger than fits.
QRect centredGeometry(const QSize& wished, const QMargins& frame, const QRect& available);

} // namespace tarbo
