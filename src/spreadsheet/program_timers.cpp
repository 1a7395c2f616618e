#include "spreadsheet/program_timers.h"

#include <QCoreApplication>
#include <QTimer>
#include <QTimerEvent>
#include <QVariant>

#include <algorithm>

namespace tarbo {

namespace {

constexpr char kProgramTimer[] = "tarboProgramTimer";

} // namespace

void markAsProgramTimer(QTimer* timer)
{
    timer->setProperty(kProgramTimer, true);
}

HeldProgramTimers::HeldProgramTimers()
{
    QCoreApplication::instance()->installEventFilter(this);
}

// The ticks come as posted events: after the call's caller has returned to
// the event loop, before the user's input that the window system held back.
HeldProgramTimers::~HeldProgramTimers()
{
    QCoreApplication::instance()->removeEventFilter(this);
    for (const Tick& tick : held_) {
        if (tick.timer)
            QCoreApplication::postEvent(tick.timer, new QTimerEvent(tick.timerId));
    }
}

bool HeldProgramTimers::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Timer || !watched->property(kProgramTimer).toBool())
        return false;
    const int timerId = static_cast<QTimerEvent*>(event)->timerId();
    const bool heldAlready = std::any_of(
        held_.begin(), held_.end(), [&](const Tick& tick) { return tick.timer == watched && tick.timerId == timerId; });
    if (!heldAlready)
        held_.append({watched, timerId});
    return true;
}

} // namespace tarbo
