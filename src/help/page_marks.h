#pragma once

#include "text/folding.h"

#include <QList>
#include <QString>

class QTextEdit;

namespace tarbo {

// The marks on the page shown: the hits of the search that found it, and those of finding in the page,
// one of them the current one. Matching ignores case and accents, as everywhere in the help window.
class PageMarks {
public:
    explicit PageMarks(QTextEdit* page);

    // Marks stretches of the page's text (positions in the document), as a search found them.
    void setSearchHits(const QList<TextRange>& hits);
    const QList<TextRange>& searchHits() const { return searchHits_; }

    // Marks every place where the text occurs; the current one is the first from the top of the view on.
    // Nothing is marked for an empty text.
    void find(const QString& text);
    // Finds the same text again in the page now shown.
    void findAgain();
    // The next or previous place, going round at either end, brought into view.
    void moveToNext();
    void moveToPrevious();
    int findCount() const { return static_cast<int>(found_.size()); }
    // From 0; -1 when nothing is found.
    int current() const { return current_; }

private:
    void moveBy(int step);
    void showCurrent();
    void apply();

    QTextEdit* page_;
    QList<TextRange> searchHits_;
    QString findText_;
    QList<TextRange> found_;
    int current_ = -1;
};

} // namespace tarbo
