#pragma once

#include "office/public/office_processes.h"
#include "support/x_desktop.h"

#include <QProcess>
#include <QTemporaryDir>

#include <optional>

namespace tarbo::test {

// The real program with a home folder of its own, so that the office it
// starts has a fresh profile and the program's own data start empty, and
// with no session bus unless the test gives it one. Whatever is left running
// is ended with it.
class InstalledProgram {
public:
    enum class Office { Plugin, NoPlugin };
    // The program of the build, on its own copy of the sample installation
    // (without the office plugin, as where LibreOffice is not installed).
    explicit InstalledProgram(Office office = Office::Plugin);
    // A second run of the program of the same user: same home folder, so
    // the same office profile.
    explicit InstalledProgram(const InstalledProgram& sameUser);
    // A program installed elsewhere (an unpacked package), started by running
    // `command` with `arguments`.
    InstalledProgram(const QString& applicationFolder, const QString& command, const QStringList& arguments);
    ~InstalledProgram();

    // Before start: a variable of the program's environment, one taken
    // away, the command line's arguments.
    void setEnvironment(const QString& name, const QString& value);
    void removeEnvironment(const QString& name);
    void setArguments(const QStringList& arguments) { program_.setArguments(arguments); }
    bool start();
    // Waits for the program to end by itself; false if it has not within
    // the bound.
    bool ended(int boundMs) { return program_.waitForFinished(boundMs); }
    int exitCode() const { return program_.exitStatus() == QProcess::NormalExit ? program_.exitCode() : -1; }
    QString standardOutput() { return QString::fromUtf8(program_.readAllStandardOutput()); }
    QString standardError() { return QString::fromUtf8(program_.readAllStandardError()); }
    QString path(const QString& relativePath) const { return applicationFolder_ + relativePath; }
    QString home() const { return home_; }
    QProcessEnvironment environment() const { return program_.processEnvironment(); }
    // A window that this program shows (its office's are the office's).
    std::optional<XWindow> window(const QString& title) const;
    bool running() const { return program_.state() == QProcess::Running; }
    qint64 pid() const { return program_.processId(); }
    // Sends the program a signal, as kill, a terminal or the session would.
    void signal(int signalNumber) const;
    bool officeRunning() const { return !office::officeProcesses(home_).isEmpty(); }
    QList<pid_t> officeProcessIds() const { return office::officeProcesses(home_); }
    // Clicks Aceptar on the splash, once the splash is on screen.
    bool clickSplashAceptar() const;

private:
    std::optional<QTemporaryDir> installationCopy_;
    QString applicationFolder_;
    std::optional<QTemporaryDir> ownHome_;
    QString home_;
    QProcess program_;
};

// From the splash, through the message about corporate editions (this
// installation has none), to the main window, as a user does at each start.
// A step that does not come fails the running test and answers false.
[[nodiscard]] bool reachMainWindow(const InstalledProgram& program);
// Archivo, Salir and Aceptar in the program's main window; true once the
// program has ended. A step that does not come fails the running test.
[[nodiscard]] bool salir(const InstalledProgram& program);

} // namespace tarbo::test
