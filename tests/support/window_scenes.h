#pragma once

#include "app/about_window.h"
#include "app/farewell_window.h"
#include "app/find_window.h"
#include "app/splash_window.h"

#include "help_files.h"
#include "support/main_window_fixture.h"
#include "support/test_installation.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace tarbo::test {

// Shows a window and makes it the active one, as the desktop does for the
// window the user brings up; the offscreen platform has no window manager
// to do it.
inline bool showActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// One of the program's windows as the user meets it, shown and active, over
// a throw-away installation with a corporate edition:
//   "splash", "farewell"  the windows of the start and of the end;
//   "home"                the main window as it opens;
//   "index", "topic"      the index view, before a topic is chosen and with
//                         one on show (3150-Flexión de Vigas);
//   "editions"            the corporate editions' view;
//   "about", "find"       the windows the main window opens, over it;
//   "help"                the help window on the sample help file, opened
//                         by Ayuda from the main window's home view, on its
//                         contents;
//   "help index", "help search"
//                         the help window on its Índice or Buscar tab, the
//                         focus in the tab's field;
//   "help find in page"   the help window with its find bar open (Ctrl+F).
struct WindowScene {
    explicit WindowScene(const QString& name)
    {
        if (name == QLatin1String("splash")) {
            // Its hand-over would close it, and it deletes itself once closed.
            ownWindow = std::make_unique<SplashWindow>(f.platform.services, [] {});
            childNamed<QTimer>(ownWindow.get(), QStringLiteral("Timer1"))->stop();
        } else if (name == QLatin1String("farewell")) {
            ownWindow = std::make_unique<FarewellWindow>(f.platform.services);
        }
        if (ownWindow) {
            window = ownWindow.get();
            active = showActive(window);
            return;
        }
        window = f.window.get();
        active = showActive(window);
        if (name == QLatin1String("index")) {
            f.choose("mnuEdicion");
        } else if (name == QLatin1String("topic")) {
            f.window->goToTopic(QStringLiteral("final315"), false);
        } else if (name == QLatin1String("editions")) {
            f.choose("mnuCorporativas");
        } else if (name == QLatin1String("about")) {
            f.choose("mnuAyudaAcerca");
            window = f.window->findChild<AboutWindow*>();
        } else if (name == QLatin1String("find")) {
            f.choose("mnuBuscar");
            window = f.window->findChild<FindWindow*>();
        } else if (name.startsWith(QLatin1String("help"))) {
            showHelp(name);
        } else if (name != QLatin1String("home")) {
            failCase(QStringLiteral("no scene ") + name);
        }
        active = active && window && QTest::qWaitForWindowActive(window);
    }

    MainWindowFixture f;
    std::unique_ptr<HelpViewerFixture> help; // the viewer behind Ayuda, in the help scenes
    std::unique_ptr<QWidget> ownWindow;
    QWidget* window = nullptr;
    bool active = false; // the window came up and took the keyboard

    // Has Ayuda show the sample help file in the program's own help window.
    void provideHelp()
    {
        help = std::make_unique<HelpViewerFixture>();
        help->start(sampleInstallation());
        f.platform.help.showing = help->viewer.get();
    }

private:
    void showHelp(const QString& name)
    {
        provideHelp();
        f.choose("mnuAyudaQueEs");
        window = helpWindows().value(0);
        if (!window || !QTest::qWaitForWindowActive(window))
            return;
        const auto openTab = [this](const char* pane, const char* field) {
            childNamed<QTabWidget>(window, QStringLiteral("tabNavegacion"))
                ->setCurrentWidget(childNamed<QWidget>(window, QString::fromUtf8(pane)));
            childNamed<QWidget>(window, QString::fromUtf8(field))->setFocus();
        };
        if (name == QLatin1String("help index"))
            openTab("fraIndice", "txtBuscarIndice");
        else if (name == QLatin1String("help search"))
            openTab("fraBuscar", "txtBuscarTexto");
        else if (name == QLatin1String("help find in page"))
            QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
        else if (name != QLatin1String("help"))
            failCase(QStringLiteral("no scene ") + name);
    }
};

} // namespace tarbo::test
