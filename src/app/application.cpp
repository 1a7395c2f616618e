#include "app/application.h"

#include "app/main_window.h"
#include "app/services.h"
#include "app/splash_window.h"
#include "workbooks/workbook_password.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace tarbo {

namespace {

// Qt's own Spanish texts, so that standard buttons read "Aceptar" and "Cancelar".
void installSpanishTranslations(QApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    }
}

} // namespace

int runApplication(int argc, char* argv[], SpreadsheetLink& spreadsheets)
{
    QApplication app(argc, argv);
    installSpanishTranslations(app);

    QtMessageBoxes messages;
    QtMousePointer pointer;
    QtDesktopServices desktop;
    const QString applicationFolder = QCoreApplication::applicationDirPath();
    const Services services{applicationFolder, messages, pointer, desktop, spreadsheets,
                            readWorkbookPasswords(applicationFolder)};

    std::unique_ptr<MainWindow> mainWindow;
    auto* splash = new SplashWindow(services, [&] {
        mainWindow = std::make_unique<MainWindow>(services);
        mainWindow->show();
    });
    splash->show();
    return app.exec();
}

} // namespace tarbo
