#pragma once

#include "requests/request.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace tarbo {

// What the desktop's search asks of TARBO on the session bus (a topic's
// workbook, Buscar tema with the words searched), in the calls that a later
// start of TARBO makes. The bus starts TARBO from its service file when it
// is not running. Nothing here waits: a request is sent and its answer, or
// the want of one within a bound, is only logged, so that the desktop's
// search never hangs on TARBO.
class TarboRequests : public QObject {
    Q_OBJECT
public:
    // The workbooks asked for are those of the installation at
    // `applicationFolder`.
    TarboRequests(const QString& applicationFolder, const QDBusConnection& bus, QObject* parent = nullptr);

    void ask(const Request& request, const DesktopLaunch& launch);

    // Requests sent whose answer has neither come nor been given up on.
    int unanswered() const { return unanswered_; }

signals:
    // The last request outstanding was answered or given up on.
    void allAnswered();

private:
    QString applicationFolder_;
    QDBusConnection bus_;
    int unanswered_ = 0;
};

// The launch of a request that the user made at `timestamp`, the X server's
// time that GNOME Shell passes (0 when it has none): a startup id that
// carries the time, from which the window manager tells a window the user
// asked for from one that steals the focus.
DesktopLaunch launchAt(uint timestamp);

} // namespace tarbo
