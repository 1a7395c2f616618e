#include "accessibility/focus_return.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace tarbo {

namespace {

class FocusReturn : public QObject {
    Q_OBJECT
public:
    explicit FocusReturn(QWidget* window) : QObject(window) { window->installEventFilter(this); }

    // The window that is active now and its control that has the focus,
    // unless the watched window is active: asked for from within, it keeps
    // its opener.
    void rememberOpener()
    {
        if (QApplication::activeWindow() == parent())
            return;
        control_ = QApplication::focusWidget();
        window_ = QApplication::activeWindow();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->spontaneous()) // minimised or restored by the desktop
            return false;
        if (event->type() == QEvent::Show)
            rememberOpener();
        else if (event->type() == QEvent::Hide)
            giveBack();
        return false;
    }

private:
    // A window hidden as the program ends finds the windows under it gone
    // or hidden already, and gives nothing back.
    void giveBack() const
    {
        QWidget* control = control_ && control_->isVisible() && control_->isEnabled() ? control_.data() : nullptr;
        QWidget* window = control ? control->window() : window_.data();
        if (!window || !window->isVisible())
            return;
        window->activateWindow();
        if (control)
            control->setFocus(Qt::OtherFocusReason);
    }

    QPointer<QWidget> control_;
    QPointer<QWidget> window_;
};

} // namespace

void returnFocusOnHide(QWidget* window)
{
    new FocusReturn(window);
}

void bringForward(QWidget* window)
{
    // A window that shows already gets no Show to remember its opener by.
    if (auto* focusReturn = window->findChild<FocusReturn*>(QString(), Qt::FindDirectChildrenOnly))
        focusReturn->rememberOpener();
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace tarbo

#include "focus_return.moc"
