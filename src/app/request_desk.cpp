/*
 * Sorts each request by three flags that only ever turn true: dropped, used to start the program,
 * queued, or passed to the main window. Both ways of starting end in showMainWindow, which empties
 * the queue.
 */
#include "app/request_desk.h"

#include "app/splash_window.h"

namespace tarbo {

RequestDesk::RequestDesk(const Services& services, QObject* parent) : QObject(parent), services_(services) {}

RequestDesk::~RequestDesk()
{
    // The splash's callback uses this desk, so the splash must not outlive it; the pointer is null
    // once the splash has deleted itself.
    delete splash_.data();
}

void RequestDesk::carryOut(const Request& request)
{
    if (leaving_)
        return;
    if (!started_) {
        start(request);
        return;
    }
    if (!mainWindowShown_) {
        // Queued before the hand-over, which may show the main window and empty the queue before
        // it returns.
        waiting_.append(request);
        if (splash_)
            splash_->handOver();
        return;
    }
    mainWindow_->carryOut(request);
}

void RequestDesk::start(const Request& first)
{
    // Set before any window is made, so that a request arriving meanwhile is queued and does not
    // start the program twice.
    started_ = true;
    if (first.kind != Request::Kind::Start) {
        waiting_.append(first);
        showMainWindow(MainWindow::Start::ForRequest);
        return;
    }
    splash_ = new SplashWindow(services_, [this] { showMainWindow(MainWindow::Start::Plain); });
    splash_->show();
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
    while (!waiting_.isEmpty() && !leaving_)
        mainWindow_->carryOut(waiting_.takeFirst());
}

} // namespace tarbo
