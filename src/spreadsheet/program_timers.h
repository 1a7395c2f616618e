#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QTimer;

namespace tarbo {

// The timers of the program's windows. Their ticks are held back while the
// program waits for the spreadsheet application, as they would be if the
// call blocked the window's thread.
void markAsProgramTimer(QTimer* timer);

// For as long as it lives, no program timer ticks; when it goes, each timer
// that wanted to tick meanwhile gets one tick, in the order they first
// wanted to. A timer stopped meanwhile gets none.
class HeldProgramTimers : public QObject {
public:
    HeldProgramTimers();
    ~HeldProgramTimers() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Tick {
        QPointer<QObject> timer;
        int timerId;
    };
    QList<Tick> held_;
};

} // namespace tarbo
