#pragma once

#include <QAccessible>
#include <QString>

#include <span>

class QWidget;

namespace tarbo {

// What a screen reader says of a control besides what the control shows: a
// name saying what it is, and a description where the name is not enough.
// An empty field leaves the control's own: a label or a button is named by
// its text, and a tooltip serves as the description. A role, where given,
// is for a window or a plain container (see setAccessibleRole).
struct AccessibleText {
    const char* control; // its objectName; the window's own names the window
    QString name;
    QString description = {};
    QAccessible::Role role = QAccessible::NoRole;
};

// Gives the window and its controls their names, descriptions and roles, and
// the buttons that clear its fields a name; its lists and trees say their
// current item as they take the keyboard (readCurrentItemOnFocus). A row
// that names no control of the window is reported as a warning.
void setAccessibleTexts(QWidget* window, std::span<const AccessibleText> texts);

} // namespace tarbo
