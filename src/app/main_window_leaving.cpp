// Leaving the program through the main window: the Salir command, or any
// request to close the window (its close box, the window manager, the
// desktop session ending).
//
// Both ask the same question and run the same clean-up: the spreadsheet
// application's toolbars shown again, the application told to quit, the
// program's hold on it let go, a beep. Their order differs on purpose. Salir
// cleans up while the main window is still on screen with the hourglass, and
// only then shows the farewell window and closes the main window. A close
// request cannot take the main window away before its handler returns, so it
// shows the farewell window first, at once, and cleans up behind it.

#include "app/farewell_window.h"
#include "app/main_window.h"
#include "app/texts.h"
#include "workbooks/spreadsheet_exit.h"

#include <QCloseEvent>

namespace tarbo {

bool MainWindow::confirmLeaving()
{
    const bool confirmed = services_.messages.show(this, {texts::kConfirmExit, texts::kConfirmExitTitle,
                                                          MessageIcon::None, MessageButtons::OkCancel})
                           == MessageAnswer::Ok;
    if (confirmed)
        emit leaving();
    return confirmed;
}

// The farewell window ends the program a moment later, or when it is closed. It takes the keyboard from
// the window that goes, so that a screen reader reads it as it shows.
void MainWindow::showFarewell()
{
    auto* farewell = new FarewellWindow(services_);
    farewell->setAttribute(Qt::WA_DeleteOnClose);
    farewell->show();
    farewell->activateWindow();
}

void MainWindow::quitSpreadsheetAndBeep()
{
    services_.pointer.setHourglass();
    quitSpreadsheet(spreadsheet_);
    services_.desktop.beep();
}

void MainWindow::leave()
{
    leavingThroughSalir_ = true;
    if (!confirmLeaving()) {
        leavingThroughSalir_ = false;
        return;
    }
    quitSpreadsheetAndBeep();
    showFarewell();
    close();
    services_.pointer.setDefault();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (leavingThroughSalir_) {
        event->accept();
        return;
    }
    if (!confirmLeaving()) {
        event->ignore();
        return;
    }
    showFarewell();
    quitSpreadsheetAndBeep();
    services_.pointer.setDefault();
    event->accept();
}

} // namespace tarbo
