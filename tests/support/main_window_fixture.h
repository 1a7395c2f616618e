#pragma once

#include "app/main_window.h"

#include "support/fake_platform.h"
#include "support/find_child.h"
#include "support/test_installation.h"

#include <QAction>
#include <QMenuBar>

#include <memory>

namespace tarbo::test {

// One main window over a throw-away installation, with every service faked.
// The main window's flags as the handbook's tables give them: basica for the
// index, corporativa for the corporate editions, chosen last. Before either
// view was chosen, basica is true and corporativa tells whether an edition
// was found at start.
inline bool basica(const MainWindow& window)
{
    return window.lastListView() != MainWindow::View::CorporateEditions;
}
inline bool corporativa(const MainWindow& window)
{
    return window.lastListView() == MainWindow::View::Home ? window.editionFoundAtStart()
                                                            : window.lastListView() == MainWindow::View::CorporateEditions;
}

struct MainWindowFixture {
    explicit MainWindowFixture(bool withEdition = true)
    {
        if (withEdition)
            installation.addFile(QStringLiteral("/Corporativas/TarboEmpresa.exe"));
        window = std::make_unique<MainWindow>(platform.services);
    }

    template <typename T = QWidget>
    T* widget(const char* name) const
    {
        return childNamed<T>(window.get(), QString::fromUtf8(name));
    }
    QAction* action(const char* name) const { return childNamed<QAction>(window->menuBar(), QString::fromUtf8(name)); }
    void choose(const char* name) const { action(name)->trigger(); }

    TestInstallation installation;
    FakePlatform platform{installation.folder()};
    std::unique_ptr<MainWindow> window;
};

} // namespace tarbo::test
