#include "app/application.h"

#include "app/main_window.h"
#include "app/splash_window.h"
#include "platform/help/chm_help_viewer.h"
#include "platform/services.h"
#include "platform/translations.h"
#include "workbooks/workbook_password.h"

#include <QApplication>

#include <memory>

namespace tarbo {

int runApplication(int argc, char* argv[], SpreadsheetLink& spreadsheets)
{
    QApplication app(argc, argv);
    // The name gives the user's data folder; the desktop entry gives the
    // windows their icon and their place in the desktop's menu.
    QApplication::setApplicationName(QStringLiteral("tarbo"));
    QApplication::setDesktopFileName(QStringLiteral(TARBO_APP_ID));
    installSpanishTranslations(app);

    QtMessageBoxes messages;
    QtMousePointer pointer;
    QtDesktopServices desktop;
    QtDesktopShell shell;
    const QString applicationFolder = QCoreApplication::applicationDirPath();
    ChmHelpViewer help(applicationFolder);
    const Services services{applicationFolder, messages, pointer, desktop, shell, help, spreadsheets,
                            readWorkbookPasswords(applicationFolder), userDataFolder()};

    std::unique_ptr<MainWindow> mainWindow;
    auto* splash = new SplashWindow(services, [&] {
        mainWindow = std::make_unique<MainWindow>(services);
        mainWindow->show();
    });
    splash->show();
    return app.exec();
}

} // namespace tarbo
