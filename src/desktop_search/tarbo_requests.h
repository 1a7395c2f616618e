#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

namespace tarbo {

// What the desktop's search asks of TARBO on the session bus: to open a
// topic's workbook, or Buscar tema with the words searched. The bus starts
// TARBO from its service file when it is not running. Nothing here waits:
// a request is sent and its answer, or the want of one within a bound, is
// only logged, so that the desktop's search never hangs on TARBO.
class TarboRequests : public QObject {
    Q_OBJECT
public:
    explicit TarboRequests(const QDBusConnection& bus, QObject* parent = nullptr);

    void openWorkbook(const QUrl& workbook, const QVariantMap& platformData);
    void findTopics(const QString& words, const QVariantMap& platformData);

    // Requests sent whose answer has neither come nor been given up on.
    int unanswered() const { return unanswered_; }

signals:
    // The last request outstanding was answered or given up on.
    void allAnswered();

private:
    void send(const QString& method, const QVariantList& arguments);

    QDBusConnection bus_;
    int unanswered_ = 0;
};

// The platform data of a request that the user made at `timestamp`, the X
// server's time that GNOME Shell passes (0 when it has none): a startup id
// that carries the time, from which the window manager tells a window the
// user asked for from one that steals the focus.
QVariantMap platformDataAt(uint timestamp);

} // namespace tarbo
