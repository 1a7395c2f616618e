#pragma once

#include "text/folding.h"

#include <QList>
#include <QString>

namespace tarbo {

// A text with the stretches that match what the user typed, in order and
// never overlapping.
struct MarkedText {
    QString text;
    QList<TextRange> marks;
};

// The words of a text from a few words before its first mark (or from its
// start), about a line in all, cut at spaces, "…" where it was cut; the
// marks inside that stretch go with it. The text is on one line.
MarkedText excerpt(const QString& text, const QList<TextRange>& marks);

} // namespace tarbo
