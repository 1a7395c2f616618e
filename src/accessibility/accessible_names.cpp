/*
 * Writes a table of screen reader texts onto a window: each row finds its control by object name
 * and fills in what it gives. Clear buttons, lists and trees follow once the rows are done. The
 * row lookups see only controls that exist at the call, so a window builds its controls first.
 */
#include "accessibility/accessible_names.h"

#include "accessibility/accessible_interfaces.h"

#include <QLineEdit>
#include <QToolButton>

namespace tarbo {

namespace {

const QString kClearField = QStringLiteral("Borrar el texto");

// The button that Qt puts in a field to clear it has no name of its own.
void nameClearButtons(QWidget* window)
{
    for (QLineEdit* field : window->findChildren<QLineEdit*>()) {
        for (QToolButton* button : field->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
            // The table's rows run before this, so a name that a row gave the button stays.
            if (button->accessibleName().isEmpty())
                button->setAccessibleName(kClearField);
        }
    }
}

} // namespace

void setAccessibleTexts(QWidget* window, std::span<const AccessibleText> texts)
{
    for (const AccessibleText& text : texts) {
        const QString name = QString::fromUtf8(text.control);
        // findChild searches descendants only, so the window's own name is compared first.
        QWidget* control = window->objectName() == name ? window : window->findChild<QWidget*>(name);
        if (!control) {
            qWarning("no control %s in %s to name for screen readers", text.control, qPrintable(window->objectName()));
            continue;
        }
        if (text.role != QAccessible::NoRole)
            setAccessibleRole(control, text.role);
        if (!text.name.isEmpty())
            control->setAccessibleName(text.name);
        if (!text.description.isEmpty())
            control->setAccessibleDescription(text.description);
    }
    nameClearButtons(window);
    readCurrentItemOnFocus(window);
}

} // namespace tarbo
