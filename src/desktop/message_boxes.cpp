/*
 * Shows messages with QMessageBox in two ways. show runs a modal box and returns its answer, while
 * setNotice returns at once and keeps its box in notice_ until the next call or the destructor
 * deletes it.
 */
#include "desktop/message_boxes.h"

#include <QLabel>
#include <QMessageBox>

namespace tarbo {

namespace {

QMessageBox::Icon qtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// What a screen reader calls the box's icon, which Qt leaves without a name.
QString iconName(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QStringLiteral("Información");
    case MessageIcon::None:
        break;
    }
    return {};
}

} // namespace

MessageAnswer QtMessageBoxes::show(QWidget* owner, const Message& message)
{
    QMessageBox box(qtIcon(message.icon), message.title, message.text, QMessageBox::Ok, owner);
    if (message.buttons == MessageButtons::OkCancel) {
        box.addButton(QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
    }
    box.setDefaultButton(QMessageBox::Ok);
    // The label is found by the object name Qt gives it internally; if there is none, the box
    // still works, only without the icon's name.
    if (auto* icon = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
        icon->setAccessibleName(iconName(message.icon));
    return box.exec() == QMessageBox::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

QtMessageBoxes::~QtMessageBoxes()
{
    delete notice_;
}

void QtMessageBoxes::setNotice(QWidget* owner, const std::optional<Message>& notice)
{
    // The owner deletes the box as its child if it goes first; the QPointer is then null and this
    // does nothing.
    delete notice_;
    if (!notice)
        return;
    notice_ = new QMessageBox(qtIcon(notice->icon), notice->title, notice->text, QMessageBox::NoButton, owner);
    notice_->setStandardButtons(QMessageBox::NoButton); // or the box adds OK
    notice_->setWindowModality(Qt::NonModal);
    notice_->show();
}

} // namespace tarbo
