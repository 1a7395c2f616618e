#pragma once

#include "support/x_desktop.h"

#include <QProcess>
#include <QTemporaryDir>

namespace tarbo::test {

// The real program, run from its own copy of the sample installation and
// with a home folder of its own, so that the office it starts has a fresh
// profile. Whatever is left running is ended with it.
class InstalledProgram {
public:
    enum class Office { Plugin, NoPlugin };
    explicit InstalledProgram(Office office = Office::Plugin);
    ~InstalledProgram();

    bool start();
    QString path(const QString& relativePath) const { return installation_.path() + relativePath; }
    bool running() const { return program_.state() == QProcess::Running; }
    // Sends the program a signal, as kill, a terminal or the session would.
    void signal(int signalNumber) const;
    bool officeRunning() const { return !officeProcesses(home_.path()).isEmpty(); }
    QList<pid_t> officeProcessIds() const { return officeProcesses(home_.path()); }
    // Clicks Aceptar on the splash, once the splash is on screen.
    bool clickSplashAceptar() const;

private:
    QTemporaryDir installation_;
    QTemporaryDir home_;
    QProcess program_;
};

} // namespace tarbo::test
