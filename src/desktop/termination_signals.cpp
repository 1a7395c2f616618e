/*
 * Turns SIGTERM, SIGINT and SIGHUP into a Qt signal. The handler writes the signal's number into a
 * socket pair, and the notifier made by deliverToEventLoop has the event loop read it and emit
 * terminationRequested. A signal caught before that call waits in the socket.
 */
#include "desktop/termination_signals.h"

#include <QSocketNotifier>

#include <array>

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tarbo {

namespace {

constexpr std::array kTerminationSignals{SIGTERM, SIGINT, SIGHUP};
// File-wide because a handler receives nothing but the number; hence only one TerminationSignals
// may exist at a time.
int signalSockets[2] = {-1, -1};

void setDisposition(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int each : kTerminationSignals)
        sigaction(each, &action, nullptr);
}

// Async-signal-safe only: the next one of these signals takes its default
// action, ending the program at once.
void onTerminationSignal(int signalNumber)
{
    setDisposition(SIG_DFL);
    const char number = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t written = write(signalSockets[1], &number, 1);
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    catching_ = socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) == 0;
    if (catching_)
        setDisposition(onTerminationSignal);
}

void TerminationSignals::deliverToEventLoop()
{
    if (!catching_ || notifier_)
        return;
    notifier_ = new QSocketNotifier(signalSockets[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
}

TerminationSignals::~TerminationSignals()
{
    if (!catching_)
        return;
    // The handler must be out of place before its sockets close, or a late signal would write to a
    // closed descriptor.
    setDisposition(SIG_DFL);
    close(signalSockets[0]);
    close(signalSockets[1]);
}

void TerminationSignals::readSignal()
{
    char number = 0;
    if (read(signalSockets[0], &number, 1) == 1) {
        notifier_->setEnabled(false);
        emit terminationRequested(number);
    }
}

} // namespace tarbo
