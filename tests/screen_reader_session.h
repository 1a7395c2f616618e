#pragma once

#include "support/installed_program.h"

#include <QProcess>
#include <QSocketNotifier>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace tarbo::test {

// The real program under a real screen reader, as a blind user has it: a D-Bus session of its own with
// the accessibility bus, Orca 43 logging every line it speaks, and the program with accessibility on.
// Keys are typed on the X server. Everything it starts is ended with it, whatever the outcome.
class ScreenReaderSession {
public:
    ScreenReaderSession();
    ~ScreenReaderSession();
    ScreenReaderSession(const ScreenReaderSession&) = delete;
    ScreenReaderSession& operator=(const ScreenReaderSession&) = delete;

    // Starts the session and the screen reader, then the program on its own copy of the sample
    // installation (with `editions` corporate editions in it, and no office: see the .cpp). Fails the
    // running case and answers false when a part does not come up in time; skips it when a screen
    // reader of this user already runs, which the session would have to end.
    [[nodiscard]] bool start(const QStringList& editions = {});

    InstalledProgram& program() { return *program_; }

    // Types keys as xdotool names them ("Down", "alt+i", "KP_Add") into whatever has the keyboard.
    void type(const QStringList& keys);
    // Gives the keyboard to a window of the program, as a window manager does when it is clicked.
    [[nodiscard]] bool focusWindow(const QString& title);

    // Where the lines spoken from now on begin.
    qsizetype mark() const { return spoken_.size(); }
    // Waits until the screen reader has spoken, since `from`, lines holding each of `texts` in turn.
    // Fails the running case, listing what was spoken, when one does not come in time.
    [[nodiscard]] bool heard(qsizetype from, const QStringList& texts);
    QStringList spokenSince(qsizetype from) const { return spoken_.mid(from); }

    // Walks the program's whole accessible tree as a screen reader reads it (walk_accessible_tree.py)
    // and answers what it printed; with `seconds`, walks again and again for that long, meanwhile.
    QStringList walk();
    void startWalking(int seconds);
    QStringList walkingEnded();

private:
    QProcessEnvironment sessionEnvironment() const;
    bool startBuses();
    bool startScreenReader();
    void readScreenReader();
    void readSpeech(const QString& line);
    // Waits until the screen reader has taken this many key events (pressed and released) in all.
    void waitForKeyTaken(qsizetype events);
    void endAll();

    QTemporaryDir home_;
    QString sessionBus_;
    QString accessibilityBus_;
    QProcess sessionBusDaemon_;
    QProcess accessibilityBusLauncher_;
    QProcess screenReader_;
    int terminal_ = -1; // the screen reader writes its log to it
    std::unique_ptr<QSocketNotifier> terminalReader_;
    QProcess walker_;
    std::unique_ptr<InstalledProgram> program_;

    QByteArray unread_; // of the screen reader's log, the line begun
    QStringList speaking_; // the lines of its log that a spoken text has taken so far
    QStringList spoken_; // every text it spoke, in order
    qsizetype keysPressed_ = 0;
    qsizetype keysReleased_ = 0;
};

} // namespace tarbo::test
