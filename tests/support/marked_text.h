#pragma once

#include "text/excerpt.h"

#include <QStringList>

namespace tarbo::test {

// The marked stretches of a text, as the text they mark.
inline QStringList markedParts(const MarkedText& text)
{
    QStringList parts;
    for (const TextRange& mark : text.marks)
        parts.append(text.text.mid(mark.start, mark.length));
    return parts;
}

} // namespace tarbo::test
