#pragma once

#include <QPointer>
#include <QString>

#include <optional>

class QMessageBox;
class QWidget;

namespace tarbo {

enum class MessageIcon { None, Information };
enum class MessageButtons { Ok, OkCancel };
enum class MessageAnswer { Ok, Cancel };

struct Message {
    QString text;
    QString title;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

// Modal message boxes, and a notice. Window logic asks through this
// interface so that tests can answer for the user and read what was shown.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Blocks until the user answers; closing the box counts as Cancel.
    virtual MessageAnswer show(QWidget* owner, const Message& message) = 0;
    // A message that asks nothing: it stays on screen, without a button,
    // while the program waits for something else, until another notice
    // takes its place or none (nullopt) takes it away.
    virtual void setNotice(QWidget* owner, const std::optional<Message>& notice) = 0;
};

class QtMessageBoxes : public MessageBoxes {
public:
    ~QtMessageBoxes() override;
    MessageAnswer show(QWidget* owner, const Message& message) override;
    void setNotice(QWidget* owner, const std::optional<Message>& notice) override;

private:
    QPointer<QMessageBox> notice_;
};

} // namespace tarbo
