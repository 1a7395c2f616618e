#include "accessibility/contrast.h"

#include <algorithm>
#include <cmath>

namespace tarbo {

namespace {

// A channel of sRGB, from 0 to 1, as the light it gives.
double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The colour's relative luminance: 0 for black, 1 for white.
double relativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

QColor mixed(const QColor& from, const QColor& to, double share)
{
    const auto channel = [share](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

} // namespace

double contrastRatio(const QColor& one, const QColor& other)
{
    const double a = relativeLuminance(one);
    const double b = relativeLuminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor quietInk(const QColor& ink, const QColor& ground, double share)
{
    // The contrast need not fall steadily on the way to the ground (a red ink on a green ground), so the
    // share is taken back in small steps rather than halved.
    constexpr double kStep = 1.0 / 256;
    for (double tried = share; tried > 0; tried -= kStep) {
        const QColor quieter = mixed(ink, ground, tried);
        if (contrastRatio(quieter, ground) >= kBodyTextContrast)
            return quieter;
    }
    return ink.toRgb();
}

} // namespace tarbo
