#include "app/application.h"

#include "app/main_window.h"
#include "app/splash_window.h"
#include "platform/services.h"
#include "platform/spreadsheet_plugin.h"
#include "platform/threaded_spreadsheet_link.h"
#include "platform/translations.h"
#include "workbooks/workbook_password.h"

#include <QApplication>

#include <cstdio>
#include <memory>

#include <unistd.h>

namespace tarbo {

int runApplication(int argc, char* argv[])
{
    QApplication app(argc, argv);
    installSpanishTranslations(app);
    const QString applicationFolder = QCoreApplication::applicationDirPath();

    ThreadedSpreadsheetLink spreadsheets(loadSpreadsheetBackend(applicationFolder + QStringLiteral("/plugins")));
    spreadsheets.startEarly();

    QtMessageBoxes messages;
    QtMousePointer pointer;
    QtDesktopServices desktop;
    const Services services{applicationFolder, messages, pointer, desktop, spreadsheets,
                            readWorkbookPasswords(applicationFolder)};

    std::unique_ptr<MainWindow> mainWindow;
    auto* splash = new SplashWindow(services, [&] {
        mainWindow = std::make_unique<MainWindow>(services);
        mainWindow->show();
    });
    splash->show();
    const int exitCode = app.exec();

    mainWindow.reset();
    if (!spreadsheets.leave()) {
        // A thread is still inside a call to an office left running with the
        // user's work: the process ends without unwinding under it.
        std::fflush(nullptr);
        _exit(exitCode);
    }
    return exitCode;
}

} // namespace tarbo
