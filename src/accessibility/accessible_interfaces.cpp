#include "accessibility/accessible_interfaces.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QVariant>

namespace tarbo {

namespace {

constexpr char kRoleProperty[] = "tarboAccessibleRole";
bool menuShortcutsPresented = false;

// "Buscar &tema..." is read "Buscar tema...", and "&&" is an "&".
QString withoutAccessKeyMark(const QString& text)
{
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

// The letter after a single "&", upper case; empty when there is none.
QString accessKey(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            return text[i + 1].toUpper();
        ++i;
    }
    return {};
}

// The menu or menu bar that shows the command (the first, where it is in
// more than one).
QWidget* menuShowing(QAction* action)
{
    for (QObject* object : action->associatedObjects()) {
        if (qobject_cast<QMenu*>(object) || qobject_cast<QMenuBar*>(object))
            return static_cast<QWidget*>(object);
    }
    return nullptr;
}

// A menu command as Qt presents one (its name, state, place, submenu and
// actions), with its key binding in the three fields AT-SPI defines.
class MenuCommandInterface : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuCommandInterface(QAction* action, QWidget* menu) : action_(action), menu_(menu) {}

    bool isValid() const override { return action_ && menu_; }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return menu_ ? menu_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(menu_); }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && action_->menu() ? QAccessible::queryAccessibleInterface(action_->menu()) : nullptr;
    }
    int childCount() const override { return action_->menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && action_->menu() && child->object() == action_->menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAccessibleInterface* submenu = child(0);
        return submenu && submenu->rect().contains(x, y) ? submenu : nullptr;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return withoutAccessKeyMark(action_->text());
        if (kind == QAccessible::Accelerator)
            return action_->shortcut().toString(QKeySequence::NativeText);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (auto* bar = qobject_cast<QMenuBar*>(menu_))
            return bar->actionGeometry(action_).translated(bar->mapToGlobal(QPoint(0, 0)));
        if (auto* menu = qobject_cast<QMenu*>(menu_))
            return menu->actionGeometry(action_).translated(menu->mapToGlobal(QPoint(0, 0)));
        return {};
    }

    QAccessible::Role role() const override
    {
        return action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !menu_->isVisible() || !action_->isVisible();
        if (auto* bar = qobject_cast<QMenuBar*>(menu_))
            state.focused = bar->activeAction() == action_;
        else if (auto* menu = qobject_cast<QMenu*>(menu_))
            state.focused = menu->activeAction() == action_;
        state.hotTracked = menu_->style()->styleHint(QStyle::SH_Menu_MouseTracking, nullptr, menu_);
        state.disabled = action_->isSeparator() || !action_->isEnabled();
        state.checkable = action_->isCheckable();
        state.checked = action_->isChecked();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (action_->isSeparator())
            return {};
        return {action_->menu() ? showMenuAction() : pressAction()};
    }

    void doAction(const QString& name) override
    {
        if (!action_->isEnabled())
            return;
        if (name == pressAction()) {
            action_->trigger();
        } else if (name == showMenuAction()) {
            if (action_->menu() && action_->menu()->isVisible())
                action_->menu()->hide();
            else if (auto* bar = qobject_cast<QMenuBar*>(menu_))
                bar->setActiveAction(action_);
            else if (auto* menu = qobject_cast<QMenu*>(menu_))
                menu->setActiveAction(action_);
        }
    }

    QStringList keyBindingsForAction(const QString&) const override
    {
        return {accessKey(action_->text()), QString(), text(QAccessible::Accelerator)};
    }

private:
    QPointer<QAction> action_;
    QPointer<QWidget> menu_;
};

// The view's current item, as the focus's event of the view's own child. A view is asked for it only
// while it has one: Qt 6.4's tables and trees are not to be asked for the child of a missing cell.
void sayCurrentItem(QAbstractItemView* view)
{
    if (!QAccessible::isActive() || !view->hasFocus() || !view->currentIndex().isValid())
        return;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
    QAccessibleInterface* item = list ? list->focusChild() : nullptr;
    if (!item)
        return;
    QAccessibleEvent event(view, QAccessible::Focus);
    event.setChild(list->indexOfChild(item));
    QAccessible::updateAccessibility(&event);
}

class CurrentItemOnFocus : public QObject {
public:
    explicit CurrentItemOnFocus(QWidget* window) : QObject(window)
    {
        for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
            view->installEventFilter(this);
    }

protected:
    // Once the view has taken the focus and made an item current, as it does on entering.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            QMetaObject::invokeMethod(
                this,
                [view = QPointer(static_cast<QAbstractItemView*>(watched))] {
                    if (view)
                        sayCurrentItem(view);
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

QAccessibleInterface* interfaceFor(const QString&, QObject* object)
{
    if (auto* widget = qobject_cast<QWidget*>(object)) {
        const QVariant role = widget->property(kRoleProperty);
        return role.isValid() ? new QAccessibleWidget(widget, QAccessible::Role(role.toInt())) : nullptr;
    }
    auto* action = qobject_cast<QAction*>(object);
    QWidget* menu = action && menuShortcutsPresented ? menuShowing(action) : nullptr;
    return menu ? new MenuCommandInterface(action, menu) : nullptr;
}

// Asked before Qt's own, which were installed first.
void installInterfaces()
{
    static const bool installed = [] {
        QAccessible::installFactory(interfaceFor);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

void setAccessibleRole(QWidget* widget, QAccessible::Role role)
{
    installInterfaces();
    widget->setProperty(kRoleProperty, int(role));
    // An interface made before keeps the role it was made with: it goes, and
    // the next one asked for is made with this role.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
    if (made && made->role() != role)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void readCurrentItemOnFocus(QWidget* window)
{
    new CurrentItemOnFocus(window);
}

void presentMenuShortcuts()
{
    installInterfaces();
    menuShortcutsPresented = true;
}

} // namespace tarbo
