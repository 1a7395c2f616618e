/*
 * Keeps two lists of text ranges over the page, search hits and found places, and paints both as
 * extra selections, leaving the document itself unedited. Ranges are plain positions, so they hold
 * only for the text they were taken from: after a page change, findAgain recomputes the found
 * places, while search hits must be set anew.
 */
#include "help/page_marks.h"

#include <QTextBlock>
#include <QTextEdit>

namespace tarbo {

namespace {

// Marks are drawn in black on their own light ground, readable over any page.
const QColor kMarkInk(Qt::black);
const QColor kSearchHit(255, 255, 102);
const QColor kFound(255, 210, 140);
const QColor kCurrentFound(255, 150, 50);

QTextEdit::ExtraSelection mark(QTextDocument* document, const TextRange& range, const QColor& colour)
{
    QTextCursor cursor(document);
    cursor.setPosition(range.start);
    cursor.setPosition(range.start + range.length, QTextCursor::KeepAnchor);
    QTextCharFormat look;
    look.setBackground(colour);
    look.setForeground(kMarkInk);
    return {cursor, look};
}

} // namespace

PageMarks::PageMarks(QTextEdit* page) : page_(page) {}

void PageMarks::setSearchHits(const QList<TextRange>& hits)
{
    searchHits_ = hits;
    apply();
}

void PageMarks::find(const QString& text)
{
    findText_ = text;
    found_.clear();
    current_ = -1;
    const QString wanted = folded(text);
    // Blanks alone find nothing, but blanks around a word stay part of what is matched.
    if (!wanted.trimmed().isEmpty()) {
        const FoldedText shown(page_->document()->toRawText());
        const qsizetype length = wanted.size();
        // Stepping by the whole length keeps matches apart: "aa" in "aaaa" is found at 0 and 2.
        for (qsizetype at = shown.folded.indexOf(wanted); at >= 0; at = shown.folded.indexOf(wanted, at + length))
            found_.append(shown.originalRange(at, length));
    }
    if (!found_.isEmpty()) {
        const int top = page_->cursorForPosition(QPoint(0, 0)).position();
        current_ = 0;
        // Stops at the last place when all lie above the view: starts 10, 50, 90 with top 200 give
        // index 2.
        while (current_ + 1 < found_.size() && found_[current_].start < top)
            ++current_;
        showCurrent();
    }
    apply();
}

void PageMarks::findAgain()
{
    find(findText_);
}

void PageMarks::moveToNext()
{
    moveBy(1);
}

void PageMarks::moveToPrevious()
{
    moveBy(-1);
}

void PageMarks::moveBy(int step)
{
    if (found_.isEmpty())
        return;
    // Adding the count keeps the remainder from going negative: of 3 places, back from 0 gives (0
    // - 1 + 3) % 3 = 2.
    current_ = (current_ + step + findCount()) % findCount();
    showCurrent();
    apply();
}

// Needs a valid current_, so callers first check that something was found.
void PageMarks::showCurrent()
{
    QTextCursor cursor(page_->document());
    cursor.setPosition(found_[current_].start);
    page_->setTextCursor(cursor);
    page_->ensureCursorVisible();
}

void PageMarks::apply()
{
    QList<QTextEdit::ExtraSelection> marks;
    QTextDocument* document = page_->document();
    for (const TextRange& hit : searchHits_)
        marks.append(mark(document, hit, kSearchHit));
    for (int i = 0; i < findCount(); ++i)
        marks.append(mark(document, found_[i], i == current_ ? kCurrentFound : kFound));
    // This replaces the page's whole list, so both kinds are rebuilt each time.
    page_->setExtraSelections(marks);
}

} // namespace tarbo
