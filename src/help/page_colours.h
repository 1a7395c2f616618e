#pragma once

#include <QPalette>
#include <QString>

namespace tarbo {

// A page keeps the colours its author gave it whatever the desktop's theme, as a web browser shows it: one
// that gives none is black on white paper, with blue links. The rest of the help window follows the theme.

// The desktop's palette with the page's paper and the ink of a page that gives none (the caret's too).
QPalette onPaper(QPalette palette);

// The style sheet a page is read with, beneath its own: blue links, and the colours that the attributes of
// its body give (`text`, `link`), as pages gave them before style sheets.
QString pageBaseStyle(const QString& html);

} // namespace tarbo
