#include "accessibility/accessible_names.h"

#include <QWidget>

namespace tarbo {

void setAccessibleTexts(QWidget* window, std::span<const AccessibleText> texts)
{
    for (const AccessibleText& text : texts) {
        const QString name = QString::fromUtf8(text.control);
        QWidget* control = window->objectName() == name ? window : window->findChild<QWidget*>(name);
        if (!control) {
            qWarning("no control %s in %s to name for screen readers", text.control, qPrintable(window->objectName()));
            continue;
        }
        if (!text.name.isEmpty())
            control->setAccessibleName(text.name);
        if (!text.description.isEmpty())
            control->setAccessibleDescription(text.description);
    }
}

} // namespace tarbo
