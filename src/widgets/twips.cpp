#include "widgets/twips.h"

#include <cmath>

namespace tarbo {

std::int64_t centringOffset(double screenTwips, double windowTwips)
{
    // nearbyint rounds in the default mode, to nearest with halves to even.
    const auto difference = static_cast<std::int64_t>(std::nearbyint(screenTwips - windowTwips));
    return difference / 2;
}

QPoint centredPosition(QSize screenPixels, QSize windowPixels)
{
    const auto axis = [](int screen, int window) {
        const std::int64_t twips = centringOffset(double(screen) * kTwipsPerPixel, double(window) * kTwipsPerPixel);
        return int(twips / kTwipsPerPixel);
    };
    return QPoint(axis(screenPixels.width(), windowPixels.width()), axis(screenPixels.height(), windowPixels.height()));
}

} // namespace tarbo
