#pragma once

#include <QString>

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

// Modal message boxes. Window logic asks through this interface so that
// tests can answer for the user and read what was shown.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Blocks until the user answers; closing the box counts as Cancel.
    virtual MessageAnswer show(QWidget* owner, const Message& message) = 0;
};

class QtMessageBoxes : public MessageBoxes {
public:
    MessageAnswer show(QWidget* owner, const Message& message) override;
};

} // namespace tarbo
