#pragma once

#include <QString>

class QAbstractItemView;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tarbo {

// Lays out a tab that finds entries as words are typed (Índice, Buscar): its prompt above the field, then
// the list of what it finds, and the button that shows the entry chosen. The focus given to the tab goes to
// its field; Return presses the button, as Space does.
void layOutFinderPane(QWidget* pane, const QString& prompt, QLineEdit* field, QAbstractItemView* list,
                      QPushButton* showButton);

} // namespace tarbo
