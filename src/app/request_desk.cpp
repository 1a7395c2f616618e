#include "app/request_desk.h"

#include "app/splash_window.h"
#include "desktop/launch_focus.h"

namespace tarbo {

RequestDesk::RequestDesk(const Services& services, QObject* parent) : QObject(parent), services_(services) {}

RequestDesk::~RequestDesk()
{
    delete splash_.data();
}

void RequestDesk::carryOut(const Request& request, const DesktopLaunch& launch)
{
    if (leaving_)
        return;
    if (!started_) {
        start(request, launch);
        return;
    }
    if (!mainWindowShown_) {
        waiting_.append({request, launch});
        if (splash_)
            splash_->handOver();
        return;
    }
    carryOutInMainWindow(request, launch);
}

// The first window shown takes the launch.
void RequestDesk::start(const Request& first, const DesktopLaunch& launch)
{
    started_ = true;
    takeLaunch(launch.startupId, launch.activationToken);
    if (first.kind != Request::Kind::Start) {
        waiting_.append({first, {}});
        showMainWindow(MainWindow::Start::ForRequest);
    } else {
        splash_ = new SplashWindow(services_, [this] { showMainWindow(MainWindow::Start::Plain); });
        splash_->show();
    }
    endLaunch(launch.startupId);
}

// The requests that waited are carried out in their order once the window
// shows; the plain start's own asks for nothing more.
void RequestDesk::showMainWindow(MainWindow::Start start)
{
    mainWindow_ = std::make_unique<MainWindow>(services_, start);
    connect(mainWindow_.get(), &MainWindow::leaving, this, [this] {
        leaving_ = true;
        emit leaving();
    });
    mainWindow_->show();
    mainWindowShown_ = true;
    while (!waiting_.isEmpty() && !leaving_) {
        const auto [request, launch] = waiting_.takeFirst();
        carryOutInMainWindow(request, launch);
    }
}

void RequestDesk::carryOutInMainWindow(const Request& request, const DesktopLaunch& launch)
{
    takeLaunch(launch.startupId, launch.activationToken);
    mainWindow_->carryOut(request);
    endLaunch(launch.startupId);
}

} // namespace tarbo
