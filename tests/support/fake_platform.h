#pragma once

#include "app/services.h"
#include "support/fake_desktop_shell.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

namespace tarbo {

// A message compares whole in the tests, and prints as its four parts.
inline bool operator==(const Message& a, const Message& b)
{
    return a.text == b.text && a.title == b.title && a.icon == b.icon && a.buttons == b.buttons;
}
char* toString(const Message& message);

} // namespace tarbo

namespace tarbo::test {

// Message boxes that the test answers. Unscripted boxes are answered OK.
class FakeMessageBoxes : public MessageBoxes {
public:
    MessageAnswer show(QWidget* owner, const Message& message) override;
    void setNotice(QWidget* owner, const std::optional<Message>& notice) override;

    QList<Message> shown;
    // Each notice set, in order; nothing for one taken away.
    QList<std::optional<Message>> notices;
    QList<MessageAnswer> answers;
    // Runs while the box is "on screen", before it is answered.
    std::function<void(const Message&)> whileShown;
};

class FakePointer : public MousePointer {
public:
    void setHourglass() override;
    void setDefault() override;
    bool isHourglass() const override { return hourglass; }

    bool hourglass = false;
    QStringList history; // "hourglass" / "default", one entry per call
};

class FakeDesktop : public DesktopServices {
public:
    void beep() override { ++beeps; }
    QSize screenSize() const override { return screen; }
    void endProgram() override { ++endRequests; }

    int beeps = 0;
    int endRequests = 0;
    QSize screen{800, 600};
};

// Records the help files asked for, by the name the program gives, and has
// a real viewer show them where a test gives one.
class FakeHelpViewer : public HelpViewer {
public:
    void showHelp(QWidget* owner, const QString& fileName) override
    {
        shown.append(fileName);
        if (showing)
            showing->showHelp(owner, fileName);
    }

    QStringList shown;
    HelpViewer* showing = nullptr;
};

// A spreadsheet link that writes every call into one log, as
// "create#1", "visible?#1", "visible=true#1", "caption=TARBO#1",
// "open=<path>#1", "commandbar=Standard#1", "quit#1", "release#1"
// (the number tells which application object took the call), and fails the
// operations named in `failing` ("create", "visible?", "visible=", "caption=",
// "open=", "commandbar=", "quit") with `failureKind`. The workbooks it is
// asked to make ready go into a list of their own.
class FakeSpreadsheetLink : public SpreadsheetLink {
public:
    std::unique_ptr<SpreadsheetApplication> create() override;
    void prepareWorkbook(const QString& path, const WorkbookPasswords&) override { prepared.append(path); }

    QStringList log;
    QSet<QString> failing;
    SpreadsheetError::Kind failureKind = SpreadsheetError::Kind::Failed;
    bool visibleAnswer = false; // what visible? answers (unless failing)
    QList<WorkbookPasswords> openedWith;
    QStringList prepared;
    int created = 0;
    // Runs at each call, after it is logged: lets a test look at the program
    // at that moment.
    std::function<void(const QString& entry)> onCall;
};

// One set of fakes, wired into Services for a given application folder.
struct FakePlatform {
    explicit FakePlatform(const QString& applicationFolder);

    FakeMessageBoxes messages;
    FakePointer pointer;
    FakeDesktop desktop;
    FakeDesktopShell shell;
    FakeHelpViewer help;
    FakeSpreadsheetLink spreadsheets;
    Services services;
};

} // namespace tarbo::test
