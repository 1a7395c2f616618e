#pragma once

#include "app/main_window.h"
#include "app/services.h"
#include "requests/request.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace tarbo {

class SplashWindow;

// Where the requests made of the program reach its windows: the one of its
// command line, then those of later starts and of the desktop. The first
// decides how the program starts. The plain start goes through the splash,
// and the message about corporate editions, to the main window; any other
// request makes the main window at once, without either, and is carried out
// there. A request that comes before the main window shows waits for it; one
// that comes while the splash waits hands over at once, as Aceptar does.
// Once the user has confirmed leaving, requests are no longer taken.
class RequestDesk : public QObject {
    Q_OBJECT
public:
    explicit RequestDesk(const Services& services, QObject* parent = nullptr);
    ~RequestDesk() override;

    void carryOut(const Request& request);
    MainWindow* mainWindow() const { return mainWindow_.get(); }
    bool takesRequests() const { return !leaving_; }

signals:
    // The user has confirmed leaving the program.
    void leaving();

private:
    void start(const Request& first);
    void showMainWindow(MainWindow::Start start);

    const Services& services_;
    std::unique_ptr<MainWindow> mainWindow_;
    QPointer<SplashWindow> splash_;
    bool started_ = false;
    bool mainWindowShown_ = false;
    bool leaving_ = false;
    QList<Request> waiting_;
};

} // namespace tarbo
