#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace tarbo {

// The value of one attribute in the text of a tag after its name, as written (quoted or not); empty when the
// tag does not have it. Help compilers write loose HTML: names in any case, values quoted or not.
QStringView htmlAttribute(QStringView tag, QLatin1StringView name);

// Where a tag whose name ends at text[from] ends: at the first '>' outside quotes, or at the end of the text.
qsizetype htmlTagEnd(QStringView text, qsizetype from);

// A text with its character references ("&amp;", "&aacute;", "&#243;", "&#xF3;") replaced by the characters
// they stand for; a reference not known is left as written.
QString resolveCharacterReferences(QStringView text);

// What a reader of a page reads, and where its links lead.
struct PageText {
    QString title; // the <title>, on one line
    QString text; // the words shown, each run of spaces one space; no scripts or style sheets
    QStringList links; // the addresses of its links and frames, as written
};

// Reads a page as the help compilers write them, tag by tag; whatever is not understood is passed over.
// Fast enough to read every page of a large file in a fraction of a second, on any thread.
PageText readPageText(QStringView html);

} // namespace tarbo
