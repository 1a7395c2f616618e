#pragma once

#include "app/main_window.h"

#include "support/find_child.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QMenuBar>

#include <memory>

namespace tarbo::test {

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
    return window.lastListView() == MainWindow::View::Home
               ? window.editionFoundAtStart()
               : window.lastListView() == MainWindow::View::CorporateEditions;
}

// One main window in a world of its own, where a corporate edition is
// installed unless the test says otherwise.
struct MainWindowFixture : FakeWorld {
    explicit MainWindowFixture(bool withEdition = true, const WindowSetup& setup = {}) : FakeWorld(setup)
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

    std::unique_ptr<MainWindow> window;
};

} // namespace tarbo::test
