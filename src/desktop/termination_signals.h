#pragma once

#include <QObject>

class QSocketNotifier;

namespace tarbo {

// SIGTERM (kill, a task manager, the session's end), SIGINT (a terminal's
// Ctrl+C) and SIGHUP (its terminal closed), turned into a signal on the
// window's thread: the handler itself only writes a byte into a socket pair.
// A second one, while the program is ending after the first, ends it at once.
// One object for the whole program.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    // Once, with the signal's number.
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace tarbo
