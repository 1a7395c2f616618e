#pragma once

#include <QObject>

class QSocketNotifier;

namespace tarbo {

// SIGTERM (kill, a task manager, the session's end), SIGINT (a terminal's
// Ctrl+C) and SIGHUP (its terminal closed), turned into a signal on the
// window's thread: the handler itself only writes a byte into a socket pair.
// A second one, while the program is ending after the first, ends it at once.
// One object for the whole program, made before anything that would be left
// behind if the program ended at once (the office); a signal that comes
// before the event loop can take it waits until then.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Catches the signals from now on.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // Once the application object exists: the signals caught so far, and
    // those to come, reach terminationRequested from its event loop.
    void deliverToEventLoop();

signals:
    // Once, with the signal's number.
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    bool catching_ = false;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace tarbo
