#include "desktop/message_boxes.h"

#include <QMessageBox>

namespace tarbo {

namespace {

QMessageBox::Icon qtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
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
    return box.exec() == QMessageBox::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

QtMessageBoxes::~QtMessageBoxes()
{
    delete notice_;
}

void QtMessageBoxes::setNotice(QWidget* owner, const std::optional<Message>& notice)
{
    delete notice_;
    if (!notice)
        return;
    notice_ = new QMessageBox(qtIcon(notice->icon), notice->title, notice->text, QMessageBox::NoButton, owner);
    notice_->setStandardButtons(QMessageBox::NoButton); // or the box adds OK
    notice_->setWindowModality(Qt::NonModal);
    notice_->show();
}

} // namespace tarbo
