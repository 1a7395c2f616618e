/*
 * Shows a page larger or smaller by rewriting the sizes in its character formats. Each format
 * keeps the sizes it came with as user properties, and every zoom is worked out from those, so
 * rounding never builds up and going back to 100 is exact. Text without a size follows the page's
 * font, which is scaled from the font the page had at construction. A change of step resizes at
 * once; newly loaded text is noticed through contentsChange and waits for applyToNewText.
 */
#include "help/page_zoom.h"

#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tarbo {

namespace {

constexpr std::array<int, 12> kSteps{50, 67, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300};

// The sizes a fragment of text or a picture had on its page, kept in its format the first time it is zoomed.
constexpr int kPageSizesKept = QTextFormat::UserProperty + 1;
constexpr int kPagePoints = QTextFormat::UserProperty + 2;
constexpr int kPagePixels = QTextFormat::UserProperty + 3;
constexpr int kPageWidth = QTextFormat::UserProperty + 4;
constexpr int kPageHeight = QTextFormat::UserProperty + 5;

// A picture's own size, for one that its page shows without saying how large.
QSizeF naturalSize(QTextDocument* document, const QTextImageFormat& picture)
{
    const QVariant data = document->resource(QTextDocument::ImageResource, QUrl(picture.name()));
    if (data.canConvert<QImage>())
        return data.value<QImage>().size();
    return QImage::fromData(data.toByteArray()).size();
}

void keepPageSizes(QTextCharFormat& format, QTextDocument* document)
{
    // Setting a property to an invalid value stores nothing, so a fragment without sizes needs
    // this flag to show that it has been dealt with.
    format.setProperty(kPageSizesKept, true);
    format.setProperty(kPagePoints, format.property(QTextFormat::FontPointSize));
    format.setProperty(kPagePixels, format.property(QTextFormat::FontPixelSize));
    if (!format.isImageFormat())
        return;
    const QTextImageFormat picture = format.toImageFormat();
    const bool sized = picture.hasProperty(QTextFormat::ImageWidth) && picture.hasProperty(QTextFormat::ImageHeight);
    const QSizeF natural = sized ? QSizeF() : naturalSize(document, picture);
    // Width and height are filled in separately: a picture that gives only its width takes its
    // natural height, not one in proportion.
    format.setProperty(kPageWidth, picture.hasProperty(QTextFormat::ImageWidth) ? picture.width() : natural.width());
    format.setProperty(kPageHeight,
                       picture.hasProperty(QTextFormat::ImageHeight) ? picture.height() : natural.height());
}

// Works from the kept size, never the present one: 12 points at 150 percent become 18, and then at
// 200 percent 24, not 36. A missing or zero size is left as it is. Pixel sizes of fonts are whole
// numbers, so 13 at 110 percent becomes 14.
void scale(QTextCharFormat& format, int from, int to, qreal factor)
{
    const QVariant size = format.property(from);
    if (size.isValid() && size.toReal() > 0)
        format.setProperty(to, to == QTextFormat::FontPixelSize ? QVariant(qRound(size.toReal() * factor))
                                                                : QVariant(size.toReal() * factor));
}

} // namespace

PageZoom::PageZoom(QTextEdit* page) : QObject(page), page_(page), normalFont_(page->font())
{
    // Setting formats also reports characters as added, so changes made while applying are not
    // counted as new text.
    connect(page_->document(), &QTextDocument::contentsChange, this,
            [this](int, int, int added) { newText_ = newText_ || (!applying_ && added > 0); });
}

void PageZoom::setPercent(int percent)
{
    // Of two steps equally near, the smaller wins, as min_element keeps the first: 105 gives 100.
    // Anything above 300 gives 300.
    const auto nearest = std::min_element(kSteps.begin(), kSteps.end(), [percent](int a, int b) {
        return std::abs(a - percent) < std::abs(b - percent);
    });
    // Nothing is resized when the step stays the same, so text loaded meanwhile still needs
    // applyToNewText.
    if (*nearest == percent_)
        return;
    percent_ = *nearest;
    apply();
    emit changed(percent_);
}

void PageZoom::zoomIn()
{
    step(1);
}

void PageZoom::zoomOut()
{
    step(-1);
}

void PageZoom::step(int by)
{
    // The search always succeeds: percent_ starts at 100 and is only ever set from kSteps.
    const auto at = std::find(kSteps.begin(), kSteps.end(), percent_) - kSteps.begin();
    setPercent(kSteps[std::clamp<std::ptrdiff_t>(at + by, 0, kSteps.size() - 1)]);
}

// Needed after loading even at 100 percent, since a page arrives with its own sizes while the zoom
// stays as it was.
void PageZoom::applyToNewText()
{
    if (newText_)
        apply();
}

void PageZoom::apply()
{
    applying_ = true;
    const qreal factor = percent_ / qreal(kNormal);
    // Text without a size of its own takes the page's font.
    page_->setFont(scaled(normalFont_, factor));
    scaleDocument(page_->document(), factor);
    newText_ = false;
    applying_ = false;
}

QFont PageZoom::scaled(QFont font, qreal factor)
{
    // A font set in pixels has a point size of -1, and is then scaled in whole pixels.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else
        font.setPixelSize(qRound(font.pixelSize() * factor));
    return font;
}

std::unique_ptr<QTextDocument> PageZoom::copyAtNormalSize() const
{
    // The clone is also a child of the page, so its holder must let it go before the page is
    // destroyed. Its formats bring the kept sizes along, from which a factor of 1 restores the
    // page's own.
    std::unique_ptr<QTextDocument> copy(page_->document()->clone(page_));
    copy->setDefaultFont(normalFont_);
    scaleDocument(copy.get(), 1);
    return copy;
}

void PageZoom::scaleDocument(QTextDocument* document, qreal factor)
{
    // Fragments are collected first: setting a format may join one fragment to the next.
    struct Sized {
        int position;
        int length;
        QTextCharFormat format;
    };
    std::vector<Sized> fragments;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextCharFormat format = it.fragment().charFormat();
            if (!format.hasProperty(kPageSizesKept))
                keepPageSizes(format, document);
            scale(format, kPagePoints, QTextFormat::FontPointSize, factor);
            scale(format, kPagePixels, QTextFormat::FontPixelSize, factor);
            scale(format, kPageWidth, QTextFormat::ImageWidth, factor);
            scale(format, kPageHeight, QTextFormat::ImageHeight, factor);
            fragments.push_back({it.fragment().position(), it.fragment().length(), format});
        }
    }
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    // The positions collected above still hold, because only formats change here and no text is
    // added or removed.
    for (const Sized& fragment : fragments) {
        cursor.setPosition(fragment.position);
        cursor.setPosition(fragment.position + fragment.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(fragment.format);
    }
    cursor.endEditBlock();
}

} // namespace tarbo
