#pragma once

#include <QAccessible>

class QWidget;

namespace tarbo {

// Gives a window or a plain container the role a screen reader presents it
// by, where Qt's is not the one: a window that shows a text to read (the
// splash, the about window) as a dialog, whose texts a reader speaks as it
// opens. Only for widgets that Qt presents as a plain widget (not a label,
// a button or a view, whose own interfaces say more).
void setAccessibleRole(QWidget* widget, QAccessible::Role role);

// Has every list and tree of the window say, as it takes the keyboard, the
// item it stands on: Qt 6.4 tells a screen reader of the view alone, and of
// its current item only once the item changes.
void readCurrentItemOnFocus(QWidget* window);

// Every menu command of the program, from the call on, gives screen readers
// its shortcut where they look for it over AT-SPI: in the accelerator field
// of its key binding ("mnemonic;path;accelerator"). Qt 6.4 hands them the
// shortcut alone, which a reader takes for the path and does not say.
void presentMenuShortcuts();

} // namespace tarbo
