#pragma once

#include "requests/handbook_workbooks.h"
#include "requests/request.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <utility>

class QEventLoop;

namespace tarbo {

// The program on the user's session bus, one per session. It serves
// org.freedesktop.Application under the menu entry's name, or hands what it
// was asked to the program that serves it already. Without a bus, or when
// that program does not answer in time, it runs alone, as two programs on
// one office always could. Its stages and decisions go to the log category
// "tarbo.presence".
class SessionPresence : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    enum class Stage {
        Unclaimed, // not on the bus yet
        Serving, // holds the name: requests come to it
        HandedOver, // the program holding the name took this start's request
        Alone, // runs without the name
        Withdrawn, // gave the name up as the program leaves
    };
    using Receiver = std::function<void(const Request&, const DesktopLaunch&)>;
    using Call = std::pair<Request, DesktopLaunch>;

    // How long a start waits for the program holding the name to answer,
    // and for the call that the bus started it for.
    static constexpr int kAnswerBoundMs = 1000;
    static constexpr int kCallBoundMs = 3000;

    SessionPresence(QString applicationFolder, WorkbookFolders folders,
                    QDBusConnection bus = QDBusConnection::sessionBus());
    ~SessionPresence() override;

    // A start from the command line: takes the name, or hands the request
    // on (Activate, Open or ActivateAction) to the program that holds it.
    Stage claimOrHandOver(const Request& request, const DesktopLaunch& launch, int answerBoundMs = kAnswerBoundMs);
    // A start by the bus for a call it holds: takes the name (the call then
    // goes to whoever holds it), and waits for the first call. Nothing when
    // this program does not serve, or no call came within the bound.
    std::optional<Call> awaitBusCall(int boundMs = kCallBoundMs);
    // From now on the requests that come over the bus go to the receiver,
    // after those that came before it.
    void deliverTo(Receiver receiver);
    // Gives the name up, so that a later start takes it.
    void withdraw();
    Stage stage() const { return stage_; }

public slots: // org.freedesktop.Application, through its adaptor
    void Activate(const QVariantMap& platformData);
    void Open(const QStringList& uris, const QVariantMap& platformData);
    void ActivateAction(const QString& action, const QVariantList& parameter, const QVariantMap& platformData);

private:
    bool claim();
    void setStage(Stage stage);
    // The calls are answered first, and carried out afterwards, outside them.
    void receive(const QList<Request>& requests, const DesktopLaunch& launch);
    void deliver(const Call& call);
    void refuse(const QString& reason);

    QString applicationFolder_;
    WorkbookFolders folders_;
    QDBusConnection bus_;
    Stage stage_ = Stage::Unclaimed;
    Receiver receiver_;
    QList<Call> held_; // came before the receiver
    QEventLoop* awaiting_ = nullptr;
};

} // namespace tarbo
