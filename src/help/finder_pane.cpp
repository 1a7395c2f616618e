/*
 * Stacks the prompt, field, list and button in the pane, which they must be free to join, and
 * gives the list the spare height.
 */
#include "help/finder_pane.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarbo {

void layOutFinderPane(QWidget* pane, const QString& prompt, QLineEdit* field, QAbstractItemView* list,
                      QPushButton* showButton)
{
    auto* label = new QLabel(prompt, pane);
    label->setWordWrap(true);
    label->setBuddy(field);
    auto* layout = new QVBoxLayout(pane);
    layout->addWidget(label);
    layout->addWidget(field);
    layout->addWidget(list, 1);
    layout->addWidget(showButton, 0, Qt::AlignRight);
    // A setFocus on the pane, such as the window's when it is shown, lands in the field.
    pane->setFocusProxy(field);
    showButton->setAutoDefault(true); // Return presses it, as Space does
}

} // namespace tarbo
