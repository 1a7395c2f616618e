#pragma once

#include "support/fake_platform.h"
#include "support/find_child.h"
#include "support/test_installation.h"

#include <QMetaType>
#include <QPointer>
#include <QSize>
#include <QTimer>

#include <functional>
#include <utility>

namespace tarbo::test {

// The installation's pictures as a window finds them at its load.
enum class Pictures { Kept, Missing, Empty };

// How the world a window is built in differs from the sample installation
// on an 800 x 600 screen, with every service answering.
struct WindowSetup {
    QSize screen{800, 600};
    Pictures pictures = Pictures::Kept;
    // Runs on the fakes before the window is built.
    std::function<void(FakePlatform&)> prepare;
};

// A throw-away installation with every service faked, set up for a window.
struct FakeWorld {
    explicit FakeWorld(const WindowSetup& setup = {})
    {
        platform.desktop.screen = setup.screen;
        if (setup.pictures != Pictures::Kept)
            installation.spoilPictures(setup.pictures == Pictures::Empty);
        if (setup.prepare)
            setup.prepare(platform);
    }

    TestInstallation installation;
    FakePlatform platform{installation.folder()};
};

// One window of the program in a world of its own. Arguments after the
// setup go to the window's constructor, after the services. A window that
// deletes itself is not deleted again.
template <typename Window>
struct WindowFixture : FakeWorld {
    template <typename... Extra>
    explicit WindowFixture(const WindowSetup& setup = {}, Extra&&... extra)
        : FakeWorld(setup), window(new Window(platform.services, std::forward<Extra>(extra)...))
    {
    }
    ~WindowFixture() { delete window.data(); }
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    template <typename T = QWidget>
    T* child(const QString& name) const
    {
        return childNamed<T>(window.data(), name);
    }
    // The timer of the windows that have one.
    QTimer* timer() const { return child<QTimer>(QStringLiteral("Timer1")); }

    QPointer<Window> window;
};

} // namespace tarbo::test

Q_DECLARE_METATYPE(tarbo::test::Pictures)
