#pragma once

#include <QRect>
#include <QSize>

#include <cstdint>

namespace tarbo {

// Layouts are given in twips; the screen has 15 twips to the pixel.
inline constexpr int kTwipsPerPixel = 15;

constexpr int px(int twips)
{
    return twips / kTwipsPerPixel;
}
constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

// Offset that centres a window along one axis, in twips: the difference is
// rounded to the nearest whole number (halves to even), then halved with the
// remainder dropped. Held in 64 bits, so no screen is too wide for it.
std::int64_t centringOffset(double screenTwips, double windowTwips);

// Top-left corner, in pixels, that centres a window of the given outer size.
QPoint centredPosition(QSize screenPixels, QSize windowPixels);

} // namespace tarbo
