#pragma once

#include <QColor>

namespace tarbo {

// How far text stands out from its ground, as WCAG 2 measures it, so that a window stays readable in the
// desktop's theme whatever its colours.

// The least contrast asked of body text (level AA).
inline constexpr double kBodyTextContrast = 4.5;

// From 1 (the same luminance) to 21 (black and white), whichever colour is the lighter.
double contrastRatio(const QColor& one, const QColor& other);

// A quieter ink for secondary lines: `share` of the way from the ink to the ground, or as much less of it as
// keeps the body text's contrast. An ink that has less contrast than that on its own is kept as it is.
QColor quietInk(const QColor& ink, const QColor& ground, double share);

} // namespace tarbo
