#include "desktop/desktop.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QThread>

namespace tarbo {

void QtMousePointer::setHourglass()
{
    if (hourglass_)
        return;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    hourglass_ = true;
}

void QtMousePointer::setDefault()
{
    if (!hourglass_)
        return;
    QApplication::restoreOverrideCursor();
    hourglass_ = false;
}

bool QtMousePointer::isHourglass() const
{
    return hourglass_;
}

void QtDesktopServices::beep()
{
    QApplication::beep();
}

QSize QtDesktopServices::screenSize() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(800, 600);
}

void QtDesktopServices::endProgram()
{
    leaveEventLoop(0);
}

// Before the loop runs (showing the first window processes events already),
// its start would forget the request: it is made again from inside the loop.
void leaveEventLoop(int exitCode)
{
    if (QThread::currentThread()->loopLevel() == 0)
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [exitCode] { leaveEventLoop(exitCode); }, Qt::QueuedConnection);
    else
        QCoreApplication::exit(exitCode);
}

} // namespace tarbo
