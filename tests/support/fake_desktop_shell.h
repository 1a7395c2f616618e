#pragma once

#include "desktop/desktop_shell.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tarbo::test {

// A desktop shell that starts nothing: it records what it was asked to start
// or open, and answers that it could not when `failing` is set.
class FakeDesktopShell : public DesktopShell {
public:
    struct Start {
        QString program;
        QStringList arguments;
        QString workingFolder;
        bool operator==(const Start&) const = default;
    };

    bool startDetached(const QString& program, const QStringList& arguments, const QString& workingFolder) override
    {
        started.append({program, arguments, workingFolder});
        return !failing;
    }
    bool openWithDesktop(const QString& path) override
    {
        opened.append(path);
        return !failing;
    }

    QList<Start> started;
    QStringList opened;
    bool failing = false;
};

} // namespace tarbo::test
