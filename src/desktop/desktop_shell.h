#pragma once

#include <QString>
#include <QStringList>

namespace tarbo {

// Starts programs and opens files as the desktop does. What it starts runs
// on its own: the program neither waits for it nor ends it.
class DesktopShell {
public:
    virtual ~DesktopShell() = default;
    // Runs a program as a process of its own, in the given working folder
    // (empty: ours). No shell reads the program's path or its arguments, so
    // they reach the program exactly as given. False when it cannot be run.
    virtual bool startDetached(const QString& program, const QStringList& arguments, const QString& workingFolder) = 0;
    // Hands a file to the desktop's default application for its kind.
    virtual bool openWithDesktop(const QString& path) = 0;
};

class QtDesktopShell : public DesktopShell {
public:
    bool startDetached(const QString& program, const QStringList& arguments, const QString& workingFolder) override;
    bool openWithDesktop(const QString& path) override;
};

} // namespace tarbo
