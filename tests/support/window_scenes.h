#pragma once

#include "app/about_window.h"
#include "app/farewell_window.h"
#include "app/find_window.h"
#include "app/splash_window.h"

#include "support/main_window_fixture.h"

#include <QApplication>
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
//   "about", "find"       the windows the main window opens, over it.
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
        } else if (name != QLatin1String("home")) {
            qFatal("no scene %s", qPrintable(name));
        }
        active = active && window && QTest::qWaitForWindowActive(window);
    }

    MainWindowFixture f;
    std::unique_ptr<QWidget> ownWindow;
    QWidget* window = nullptr;
    bool active = false; // the window came up and took the keyboard
};

} // namespace tarbo::test
