#pragma once

#include <QString>

class QAbstractItemView;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tarbo {

// Lays out a tab that finds entries as words are typed (Índice, Buscar): its prompt above the field, then
// the list of what it finds, and the button that shows the entry chosen.
void layOutFinderPane(QWidget* pane, const QString& prompt, QLineEdit* field, QAbstractItemView* list,
                      QPushButton* showButton);

} // namespace tarbo
