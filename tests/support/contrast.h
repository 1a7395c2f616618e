#pragma once

#include "accessibility/contrast.h"

#include <QApplication>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QTest>

namespace tarbo::test {

// How text stands out in a picture of it (a widget's grab()), as a reader sees it on the screen.
struct MeasuredContrast {
    QColor ground; // the commonest colour
    QColor ink; // the text's own colour, as its strokes reach it
    double ratio = 1;
};

// Measures the text in an area of a picture (all of it when the area is empty). Anti-aliasing paints most
// of a stroke's pixels between the ink and the ground; its own colour is the one that stands out most among
// those that cover at least a hundredth of the text, so that a stray pixel does not count.
inline MeasuredContrast measuredContrast(const QImage& picture, QRect area = {})
{
    area = area.isEmpty() ? picture.rect() : area.intersected(picture.rect());
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[picture.pixel(x, y) | 0xff000000u];
    }
    MeasuredContrast measured;
    int groundCount = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > groundCount) {
            groundCount = it.value();
            measured.ground = QColor(it.key());
        }
    }
    const int textPixels = static_cast<int>(area.width()) * area.height() - groundCount;
    measured.ink = measured.ground;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double ratio = contrastRatio(QColor(it.key()), measured.ground);
        if (it.value() * 100 >= textPixels && textPixels > 0 && ratio > measured.ratio) {
            measured.ratio = ratio;
            measured.ink = QColor(it.key());
        }
    }
    return measured;
}

// "#ink over #ground: ratio", to say why a text falls short.
inline QString described(const MeasuredContrast& measured)
{
    return QStringLiteral("%1 over %2: %3").arg(measured.ink.name(), measured.ground.name()).arg(measured.ratio);
}

// The lower half of a list's row, where the lines under its first one lie.
inline QRect lowerHalf(const QRect& row)
{
    return QRect(row.left(), row.center().y(), row.width(), row.bottom() - row.center().y());
}

// The colours that Qt's GTK theme gives a program on GTK's dark Adwaita.
inline QPalette darkDesktopPalette()
{
    const QColor window(0x32, 0x32, 0x32);
    const QColor light(0xf0, 0xf0, 0xf0);
    const QColor highlight(0x30, 0x8c, 0xc6);
    QPalette palette(light, window, window.lighter(150), window.darker(200), window.darker(150), light,
                     QColor(Qt::white), QColor(0x24, 0x24, 0x24), window);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, light);
    palette.setColor(QPalette::Link, highlight);
    palette.setColor(QPalette::PlaceholderText, light);
    return palette;
}

// The desktop in a dark theme while it lives, or as it was; the program's palette is given back after.
class DesktopTheme {
public:
    explicit DesktopTheme(bool dark) : before_(QApplication::palette())
    {
        if (dark)
            QApplication::setPalette(darkDesktopPalette());
    }
    ~DesktopTheme() { QApplication::setPalette(before_); }
    DesktopTheme(const DesktopTheme&) = delete;
    DesktopTheme& operator=(const DesktopTheme&) = delete;

private:
    QPalette before_;
};

// The test data: a column "dark", one row for each theme.
inline void themeTable()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light theme") << false;
    QTest::newRow("dark theme") << true;
}

} // namespace tarbo::test
