#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace tarbo {

// The Windows code page in which a help file written for a language keeps its texts (contents, index, pages
// without a declared charset), as an encoding name; windows-1252 for Western languages and for any language
// not known here.
QByteArray encodingForLanguage(quint32 lcid);

// The charset that a page or a style sheet declares for itself: a byte-order mark, a <meta> charset or an
// @charset rule. Empty when it declares none.
QByteArray declaredCharset(const QByteArray& text);

// A text of a help file: in the charset it declares when that one is known, otherwise in the file's own
// encoding.
QString decodeHelpText(const QByteArray& text, const QByteArray& fileEncoding);

} // namespace tarbo
