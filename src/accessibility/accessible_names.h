#pragma once

#include <QString>

#include <span>

class QWidget;

namespace tarbo {

// What a screen reader says of a control besides what the control shows: a
// name saying what it is, and a description where the name is not enough.
// An empty field leaves the control's own: a label or a button is named by
// its text, and a tooltip serves as the description.
struct AccessibleText {
    const char* control; // its objectName; the window's own names the window
    QString name;
    QString description = {};
};

// Gives the window and its controls their names and descriptions. A row
// that names no control of the window is reported as a warning.
void setAccessibleTexts(QWidget* window, std::span<const AccessibleText> texts);

} // namespace tarbo
