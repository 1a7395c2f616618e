/*
 * Cuts a stretch of about a line out of a text around its first mark and shifts the marks to fit
 * the cut text. The marks must come in order, since the first one alone decides where the stretch
 * begins.
 */
#include "text/excerpt.h"

#include <algorithm>

namespace tarbo {

namespace {

// How much of a text an excerpt shows: a few words before the first mark,
// and about a line in all.
constexpr qsizetype kExcerptLead = 30;
constexpr qsizetype kExcerptLength = 110;
constexpr char16_t kEllipsis = u'…';

} // namespace

MarkedText excerpt(const QString& text, const QList<TextRange>& marks)
{
    const qsizetype anchor = marks.isEmpty() ? 0 : marks.first().start;

    qsizetype start = std::max<qsizetype>(0, anchor - kExcerptLead);
    // A start inside a word moves past the next space, or onto the mark itself when no space comes
    // before it.
    if (start > 0 && text.at(start - 1) != u' ') {
        const qsizetype space = text.indexOf(u' ', start);
        start = space >= 0 && space < anchor ? space + 1 : anchor;
    }
    qsizetype end = std::min(text.size(), start + kExcerptLength);
    if (end < text.size()) {
        const qsizetype space = text.lastIndexOf(u' ', end);
        if (space > anchor)
            end = space;
    }

    MarkedText result;
    if (start > 0)
        result.text += kEllipsis;
    // With start 24 and a leading ellipsis the shift is -23, so a mark at 50 lands on 27.
    const qsizetype shift = result.text.size() - start;
    result.text += text.mid(start, end - start);
    if (end < text.size())
        result.text += kEllipsis;
    for (const TextRange& mark : marks) {
        const qsizetype from = std::max(mark.start, start);
        const qsizetype to = std::min(mark.start + mark.length, end);
        if (from < to)
            result.marks.append({from + shift, to - from});
    }
    return result;
}

} // namespace tarbo
