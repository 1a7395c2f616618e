/*
 * Carries out requests for the pointer, beep, screen size and program end through Qt's application
 * classes.
 */
#include "platform/desktop.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>

namespace tarbo {

void QtMousePointer::setHourglass()
{
    // Qt stacks override cursors, so a second one would outlast a single restore; the flag keeps
    // it to one.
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
    // Without a screen, callers still get a usable size.
    return screen ? screen->size() : QSize(800, 600);
}

void QtDesktopServices::endProgram()
{
    // Only asks the event loop to end; control returns to the caller first.
    QCoreApplication::exit(0);
}

} // namespace tarbo
