#pragma once

#include "support/fake_platform.h"
#include "support/find_child.h"
#include "support/test_installation.h"

#include <QMetaType>
#include <QPointer>
#include <QSize>
#include <QTimer>

#include <utility>

namespace tarbo::test {

// The installation's pictures as a window finds them at its load.
enum class Pictures { Kept, Missing, Empty };

// The world a window is built in, where it differs from the sample
// installation on an 800 x 600 screen.
struct WindowSetup {
    QSize screen{800, 600};
    Pictures pictures = Pictures::Kept;
};

// One window of the program over a throw-away installation, with every
// service faked. Arguments after the setup go to the window's constructor,
// after the services. A window that deletes itself is not deleted again.
template <typename Window>
struct WindowFixture {
    template <typename... Extra>
    explicit WindowFixture(const WindowSetup& setup = {}, Extra&&... extra)
    {
        platform.desktop.screen = setup.screen;
        if (setup.pictures != Pictures::Kept)
            installation.spoilPictures(setup.pictures == Pictures::Empty);
        window = new Window(platform.services, std::forward<Extra>(extra)...);
    }
    ~WindowFixture() { delete window.data(); }
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    template <typename T = QWidget> T* child(const QString& name) const { return childNamed<T>(window.data(), name); }
    // The timer of the windows that have one.
    QTimer* timer() const { return child<QTimer>(QStringLiteral("Timer1")); }

    TestInstallation installation;
    FakePlatform platform{installation.folder()};
    QPointer<Window> window;
};

} // namespace tarbo::test

Q_DECLARE_METATYPE(tarbo::test::Pictures)
