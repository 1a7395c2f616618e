/*
 * Checks how a program claims its name on the session bus, serves the calls made to it, or hands
 * its own request to the program that already holds the name. A private bus stands in for the
 * user's session; on it meet a serving program in a worker thread, a start in the test's thread,
 * and gdbus as an outside caller. A call becomes a Request and a DesktopLaunch, which the serving
 * side writes down under a mutex for the test to compare. The bus is declared before the programs
 * that use it, so it outlives them. The remaining tests need no bus: they check the message built
 * for a hand-over, the time in a startup id and the menu entry's actions.
 */
#include "application_bus/application_calls.h"
#include "desktop/launch_focus.h"
#include "presence/session_presence.h"
#include "requests/command_line.h"

#include "support/gdbus_call.h"
#include "support/session_bus_daemon.h"
#include "support/workbook_files.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QtTest>

#include <signal.h>

using namespace tarbo;
using namespace tarbo::test;

namespace tarbo {

// QCOMPARE finds this overload through the argument's namespace, so it has to stand in tarbo, and
// QtTest frees the result with delete[], which is why qstrdup makes it. The two texts go in by one
// arg() call, so a percent sign and digit inside the workbook's path are not taken for a
// placeholder.
char* toString(const Request& request)
{
    return qstrdup(QStringLiteral("Request(%1, %2, %3)")
                       .arg(int(request.kind))
                       .arg(request.workbook, request.words)
                       .toUtf8()
                       .constData());
}

char* toString(const DesktopLaunch& launch)
{
    return qstrdup(QStringLiteral("Launch(%1, %2)").arg(launch.startupId, launch.activationToken).toUtf8().constData());
}

} // namespace tarbo

namespace {

using Kind = Request::Kind;
using Stage = SessionPresence::Stage;

// An installation with two workbooks and a user's copy of a third.
struct Folders : WorkbookFiles {
    // The third workbook is in the user's folder alone, so a call that names it succeeds only if
    // that folder is searched too.
    Folders() : WorkbookFiles({"{app}/Excel/1000UNID.xls", "{app}/Excel/0000INDI.xls", "{user}/Excel/1100ARIT.xls"}) {}
    WorkbookFolders workbooks() const { return workbookFolders(app.path(), user.path()); }
};

// Qt keeps the connection under this name for the whole process until disconnectFromBus(). Two
// parties in one test therefore need different names, or they would share a single connection.
QDBusConnection connectionTo(const PrivateSessionBus& bus, const QString& name)
{
    return QDBusConnection::connectToBus(bus.daemon().address(), name);
}

// A program that serves the name, on a thread of its own, as another
// process would be: a start in the test's thread may wait for its answer.
// What reaches it is written down.
class ServingProgram {
public:
    // When the constructor returns, the claim has been made and the receiver is set, so a test can
    // call the program straight away.
    ServingProgram(const PrivateSessionBus& bus, const Folders& folders)
        : presence_(
            new SessionPresence(folders.app.path(), folders.workbooks(), connectionTo(bus, QStringLiteral("serving"))))
    {
        // An object can only be pushed to another thread from the one it lives in, so the move is
        // made here, before the worker uses it.
        presence_->moveToThread(&thread_);
        thread_.start();
        // The call is queued to the worker, where the presence now lives, and blocks the test's
        // thread until it has run. That makes stage_ ready to read without a lock.
        QMetaObject::invokeMethod(
            presence_,
            [this] {
                stage_ = presence_->claimOrHandOver({}, {});
                presence_->deliverTo([this](const Request& request, const DesktopLaunch& launch) {
                    // The list is filled on the serving side while the test's thread may be
                    // reading it.
                    const QMutexLocker lock(&mutex_);
                    received_.append({request, launch});
                });
            },
            Qt::BlockingQueuedConnection);
    }
    ~ServingProgram()
    {
        // The presence is deleted in its own thread, while the event loop there still runs to take
        // the call. Only then is the thread stopped and, last, the connection given up.
        QMetaObject::invokeMethod(
            presence_, [this] { delete presence_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
        QDBusConnection::disconnectFromBus(QStringLiteral("serving"));
    }

    // The result of the claim made in the constructor; withdraw() does not update it.
    Stage stage() const { return stage_; }
    QList<SessionPresence::Call> received() const
    {
        // The copy is made under the lock, so the caller can look through it while more calls come
        // in.
        const QMutexLocker lock(&mutex_);
        return received_;
    }
    // Blocks until the worker has withdrawn, so whatever the test does next comes after it.
    void withdraw()
    {
        QMetaObject::invokeMethod(
            presence_, [this] { presence_->withdraw(); }, Qt::BlockingQueuedConnection);
    }

private:
    QThread thread_;
    SessionPresence* presence_;
    Stage stage_ = Stage::Unclaimed;
    // Mutable because received() is const and still has to lock.
    mutable QMutex mutex_;
    QList<SessionPresence::Call> received_;
};

// A start in the test's thread, on a connection of its own.
struct Start {
    Start(const PrivateSessionBus& bus, const Folders& folders, const QString& connection = QStringLiteral("start"))
        : name(connection), presence(folders.app.path(), folders.workbooks(), connectionTo(bus, connection))
    {
    }
    // Frees the connection's name. Otherwise the next test to ask for it would get the connection
    // to this test's bus, which has gone by then.
    ~Start() { QDBusConnection::disconnectFromBus(name); }

    QString name;
    SessionPresence presence;
};

// A call of the program's interface as the desktop's launchers and shells
// make it, through gdbus.
GdbusReply desktopCall(const PrivateSessionBus& bus, const QString& method, const QStringList& arguments)
{
    // The arguments are in GVariant's text form, as gdbus reads them from its command line.
    return gdbusCall(bus.daemon().address(), busName(), busObjectPath(), kApplicationInterface + '.' + method,
                     arguments);
}

// The D-Bus error that a refused call is expected to bring back.
const QString kInvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");

// A desktop entry's keys, as "group/key".
QHash<QString, QString> desktopEntry(const QString& path)
{
    // Keys are stored with their group in front, because Name and Exec occur in several groups. A
    // file that cannot be read gives an empty table, so the comparisons with it fail.
    QHash<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    QString group;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        // Dropping the first and last characters turns [Desktop Entry] into Desktop Entry. Other
        // lines are cut at their first equals sign, so a value may contain more of them; comments
        // and blank lines are passed over.
        if (line.startsWith(QLatin1Char('[')))
            group = line.mid(1, line.size() - 2);
        else if (line.contains(QLatin1Char('=')) && !line.startsWith(QLatin1Char('#')))
            keys.insert(group + QLatin1Char('/') + line.section(QLatin1Char('='), 0, 0),
                        line.section(QLatin1Char('='), 1));
    }
    return keys;
}

} // namespace

// A test that needs a bus starts one of its own, so the name is free when it begins and nothing is
// left over from the test before.
class SessionPresenceTest : public QObject {
    Q_OBJECT
private slots:
    void callsFromTheDesktopAsk_data();
    void callsFromTheDesktopAsk();
    void aSecondStartHandsItsRequestOver_data();
    void aSecondStartHandsItsRequestOver();
    void theCallThatHandsARequestOver_data();
    void theCallThatHandsARequestOver();
    void aProgramThatLeavesGivesTheNameUp();
    void withoutABusTheProgramRunsAlone();
    void anOwnerThatDoesNotAnswerIsLeftAfterTheBound();
    void aProgramStartedByTheBusTakesTheCallItWasStartedFor();
    void aProgramStartedByTheBusWithoutACallStartsPlainly();
    void theLaunchTimeOfAStartupId_data();
    void theLaunchTimeOfAStartupId();
    void theMenuEntrysActionsAreTheOnesServed();
};

// Arguments hold {app} and {user} where a folder goes, since the folders exist only once a test
// runs. The launch column matters just for the calls that are accepted.
void SessionPresenceTest::callsFromTheDesktopAsk_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QStringList>("arguments"); // as gdbus takes them
    QTest::addColumn<QList<Request>>("requests"); // none: refused
    QTest::addColumn<DesktopLaunch>("launch");

    const Request unidades{.kind = Kind::OpenWorkbook, .workbook = QStringLiteral("/Excel/1000UNID.xls")};
    const QList<Request> refused;
    QTest::newRow("Activate") << "Activate" << QStringList{"{}"} << QList<Request>{Request{}} << DesktopLaunch{};
    QTest::newRow("Activate from an X11 launcher")
        << "Activate" << QStringList{"{'desktop-startup-id': <'lanzador-42_TIME1234'>}"} << QList<Request>{Request{}}
        << DesktopLaunch{.startupId = QStringLiteral("lanzador-42_TIME1234")};
    // The unknown key is passed over and the token still arrives.
    QTest::newRow("Activate from a Wayland launcher")
        << "Activate" << QStringList{"{'activation-token': <'ficha'>, 'otra-cosa': <3>}"} << QList<Request>{Request{}}
        << DesktopLaunch{.activationToken = QStringLiteral("ficha")};
    // A hint of the wrong type is dropped but the call is still accepted, unlike a wrong parameter
    // of an action, which is refused.
    QTest::newRow("Activate with a startup id that is no text")
        << "Activate" << QStringList{"{'desktop-startup-id': <7>}"} << QList<Request>{Request{}} << DesktopLaunch{};
    QTest::newRow("Open the installed workbook") << "Open" << QStringList{"['file://{app}/Excel/1000UNID.xls']", "{}"}
                                                 << QList<Request>{unidades} << DesktopLaunch{};
    // %55 is the letter U, so the URI has to be decoded before the path is compared with the
    // workbook's.
    QTest::newRow("Open by a URI with its letters escaped")
        << "Open" << QStringList{"['file://{app}/Excel/1000%55NID.xls']", "{}"} << QList<Request>{unidades}
        << DesktopLaunch{};
    // The request names the workbook relative to its folder, so a user's copy and an installed one
    // are asked for in the same form.
    QTest::newRow("Open the user's copy")
        << "Open" << QStringList{"['file://{user}/Excel/1100ARIT.xls']", "{'desktop-startup-id': <'x_TIME9'>}"}
        << QList<Request>{{.kind = Kind::OpenWorkbook, .workbook = QStringLiteral("/Excel/1100ARIT.xls")}}
        << DesktopLaunch{.startupId = QStringLiteral("x_TIME9")};
    // One call, two requests, in the order of the URIs and not in that of the names on disk.
    QTest::newRow("Open two workbooks")
        << "Open" << QStringList{"['file://{app}/Excel/0000INDI.xls', 'file://{app}/Excel/1000UNID.xls']", "{}"}
        << QList<Request>{{.kind = Kind::OpenWorkbook, .workbook = QStringLiteral("/Excel/0000INDI.xls")}, unidades}
        << DesktopLaunch{};
    QTest::newRow("Open a file that is not the handbook's")
        << "Open" << QStringList{"['file:///etc/passwd']", "{}"} << refused << DesktopLaunch{};
    // One bad file refuses the whole call: the good workbook beside it is not opened either. The
    // path begins in the installation but climbs out of it by its dots.
    QTest::newRow("Open a workbook and a file that is not")
        << "Open" << QStringList{"['file://{app}/Excel/1000UNID.xls', 'file://{app}/../../etc/passwd']", "{}"}
        << refused << DesktopLaunch{};
    QTest::newRow("Open a URL that is no file")
        << "Open" << QStringList{"['https://www.tarbo.example/Excel/1000UNID.xls']", "{}"} << refused
        << DesktopLaunch{};
    // An empty array has no element to tell its type, so the text has to say it: as for strings
    // here, av for variants below.
    QTest::newRow("Open nothing") << "Open" << QStringList{"@as []", "{}"} << refused << DesktopLaunch{};
    QTest::newRow("Buscar tema with words")
        << "ActivateAction" << QStringList{"buscar-tema", "[<'vigas acero'>]", "{}"}
        << QList<Request>{{.kind = Kind::FindTopics, .words = QStringLiteral("vigas acero")}} << DesktopLaunch{};
    // No parameter is a valid call: a request without words, distinct from one that is refused.
    QTest::newRow("Buscar tema as it was") << "ActivateAction" << QStringList{"buscar-tema", "@av []", "{}"}
                                           << QList<Request>{{.kind = Kind::FindTopics}} << DesktopLaunch{};
    QTest::newRow("Buscar tema with a number")
        << "ActivateAction" << QStringList{"buscar-tema", "[<3>]", "{}"} << refused << DesktopLaunch{};
    QTest::newRow("Buscar tema with two parameters")
        << "ActivateAction" << QStringList{"buscar-tema", "[<'a'>, <'b'>]", "{}"} << refused << DesktopLaunch{};
    QTest::newRow("Ayuda") << "ActivateAction" << QStringList{"ayuda", "@av []", "{'activation-token': <'f'>}"}
                           << QList<Request>{{.kind = Kind::ShowHelp}}
                           << DesktopLaunch{.activationToken = QStringLiteral("f")};
    QTest::newRow("Ayuda with a parameter")
        << "ActivateAction" << QStringList{"ayuda", "[<'x'>]", "{}"} << refused << DesktopLaunch{};
    QTest::newRow("an action the entry has not")
        << "ActivateAction" << QStringList{"salir", "@av []", "{}"} << refused << DesktopLaunch{};
}

// What the running program receives from a call; a call it refuses gets an
// error back and leaves nothing to do.
void SessionPresenceTest::callsFromTheDesktopAsk()
{
    QFETCH(QString, method);
    QFETCH(QStringList, arguments);
    QFETCH(QList<Request>, requests);
    QFETCH(DesktopLaunch, launch);
    const Folders folders;
    const PrivateSessionBus bus;
    // A bus that did not start is reported here with its own error, not later as a puzzling
    // failure of the call.
    QVERIFY2(!bus.daemon().address().isEmpty(), qPrintable(bus.daemon().error()));
    const ServingProgram serving(bus, folders);
    QCOMPARE(serving.stage(), Stage::Serving);
    // The table's marks become the paths of this run's folders.
    for (QString& argument : arguments)
        argument = folders.fill(argument);

    const GdbusReply answer = desktopCall(bus, method, arguments);

    if (requests.isEmpty()) {
        QVERIFY(!answer.ok);
        QVERIFY2(answer.printed.contains(kInvalidArgs), qPrintable(answer.printed));
        // Nothing can be awaited when nothing should come, so a late delivery gets a moment to
        // show itself.
        QTest::qWait(200);
        QCOMPARE(serving.received().size(), 0);
        return;
    }
    QVERIFY2(answer.ok, qPrintable(answer.printed));
    QCOMPARE(answer.values, QVariantList{});
    // The answer may reach gdbus before the request is written down, so the count is awaited.
    QTRY_COMPARE(serving.received().size(), requests.size());
    for (qsizetype i = 0; i < requests.size(); ++i) {
        QCOMPARE(serving.received().at(i).first, requests.at(i));
        // With two workbooks in one call, both requests carry the launch of that call.
        QCOMPARE(serving.received().at(i).second, launch);
    }
}

void SessionPresenceTest::aSecondStartHandsItsRequestOver_data()
{
    QTest::addColumn<Request>("request");
    QTest::newRow("the plain start") << Request{};
    QTest::newRow("a workbook") << Request{.kind = Kind::OpenWorkbook,
                                           .workbook = QStringLiteral("/Excel/1000UNID.xls")};
    QTest::newRow("words") << Request{.kind = Kind::FindTopics, .words = QStringLiteral("placas")};
    QTest::newRow("Buscar tema as it was") << Request{.kind = Kind::FindTopics};
    QTest::newRow("the help") << Request{.kind = Kind::ShowHelp};
}

// The second start's request, and its launch, reach the first program just
// as they were made; the second has nothing more to do.
void SessionPresenceTest::aSecondStartHandsItsRequestOver()
{
    QFETCH(Request, request);
    const Folders folders;
    const PrivateSessionBus bus;
    const ServingProgram serving(bus, folders);
    Start second(bus, folders);
    // Both fields are filled, so the loss of either on the way would show.
    const DesktopLaunch launch{QStringLiteral("lanzador_TIME77"), QStringLiteral("ficha")};

    // HandedOver means that the other program took the request; this start does not get the name.
    QCOMPARE(second.presence.claimOrHandOver(request, launch), Stage::HandedOver);

    QTRY_COMPARE(serving.received().size(), 1);
    QCOMPARE(serving.received().first().first, request);
    QCOMPARE(serving.received().first().second, launch);
}

void SessionPresenceTest::theCallThatHandsARequestOver_data()
{
    QTest::addColumn<Request>("request");
    QTest::addColumn<DesktopLaunch>("launch");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments");

    QTest::newRow("the plain start") << Request{} << DesktopLaunch{} << "Activate" << QVariantList{QVariantMap{}};
    // A URI as GLib's callers write one, which any of them reads back.
    QTest::newRow("a workbook, in a folder whose name has a space and an accent")
        << Request{.kind = Kind::OpenWorkbook, .workbook = QStringLiteral("/Excel/1000UNID.xls")}
        << DesktopLaunch{.startupId = QStringLiteral("lanzador_TIME9")} << "Open"
        << QVariantList{QStringList{"file:///opt/C%C3%A1lculo%20estructural/Excel/1000UNID.xls"},
                        QVariantMap{{"desktop-startup-id", "lanzador_TIME9"}}};
    // The words travel as the single element of the action's parameter list, the form in which the
    // desktop sends them too.
    QTest::newRow("words") << Request{.kind = Kind::FindTopics, .words = QStringLiteral("vigas acero")}
                           << DesktopLaunch{.activationToken = QStringLiteral("ficha")} << "ActivateAction"
                           << QVariantList{"buscar-tema", QVariantList{"vigas acero"},
                                           QVariantMap{{"activation-token", "ficha"}}};
}

// The call that a later start, or the desktop's search, makes of the program
// that holds the name, as the desktop's own callers make it.
void SessionPresenceTest::theCallThatHandsARequestOver()
{
    QFETCH(Request, request);
    QFETCH(DesktopLaunch, launch);
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);

    // Only the message is built, so no bus is needed. In the workbook's row the folder's á becomes
    // %C3%A1, its two bytes in UTF-8, and the space %20.
    const QDBusMessage call = callFor(request, launch, QStringLiteral("/opt/Cálculo estructural"));

    QCOMPARE(call.type(), QDBusMessage::MethodCallMessage);
    // Service, path and interface are written out here and not taken from the program's own
    // functions, so a change to those would be noticed.
    QCOMPARE(call.service(), QStringLiteral("example.tarbo.Tarbo"));
    QCOMPARE(call.path(), QStringLiteral("/example/tarbo/Tarbo"));
    QCOMPARE(call.interface(), QStringLiteral("org.freedesktop.Application"));
    QCOMPARE(call.member(), method);
    QCOMPARE(call.arguments(), arguments);
}

void SessionPresenceTest::aProgramThatLeavesGivesTheNameUp()
{
    const Folders folders;
    const PrivateSessionBus bus;
    ServingProgram serving(bus, folders);

    // The serving program still exists and its connection is still open, so if the name is free
    // now, withdraw() has freed it.
    serving.withdraw();

    Start later(bus, folders);
    QCOMPARE(later.presence.claimOrHandOver({}, {}), Stage::Serving);
    // Both programs live in this process, so the process id says that the name is held from here;
    // the stage above tells that the later one holds it.
    QCOMPARE(bus.daemon().ownerOf(busName()), std::optional<qint64>(QCoreApplication::applicationPid()));
    QCOMPARE(serving.received().size(), 0);
}

void SessionPresenceTest::withoutABusTheProgramRunsAlone()
{
    const Folders folders;
    // An empty folder: there is no socket at the address below, so the connection cannot be made.
    const QTemporaryDir nowhere;
    const QString name = QStringLiteral("no-bus");
    SessionPresence presence(
        folders.app.path(), folders.workbooks(),
        QDBusConnection::connectToBus(QStringLiteral("unix:path=") + nowhere.path() + "/bus", name));

    QCOMPARE(presence.claimOrHandOver({}, {}), Stage::Alone);
    // Without a bus there is no call to wait for, and asking for one leaves the stage as it was.
    QVERIFY(!presence.awaitBusCall());
    QCOMPARE(presence.stage(), Stage::Alone);
    QDBusConnection::disconnectFromBus(name);
}

// A program that holds the name but has stopped answering: the start waits
// for it as long as the bound, then runs alone.
void SessionPresenceTest::anOwnerThatDoesNotAnswerIsLeftAfterTheBound()
{
    const Folders folders;
    const PrivateSessionBus bus;
    const FrozenTarbo holder(bus.daemon());
    // Without a running holder the name would be free and the start would simply serve, which is
    // another case.
    QVERIFY(holder.process() > 0);
    Start start(bus, folders);
    QElapsedTimer clock;
    clock.start();

    // The last argument is the bound, here one second, in milliseconds.
    QCOMPARE(start.presence.claimOrHandOver({.kind = Kind::ShowHelp}, {}, 1000), Stage::Alone);

    // The bus's timers keep to 5 % of their time.
    QVERIFY2(clock.elapsed() >= 950, qPrintable(QString::number(clock.elapsed())));
    // The name is still the frozen program's: the start gave up waiting and did not take it over.
    QCOMPARE(bus.daemon().ownerOf(busName()), std::optional<qint64>(holder.process()));
}

// The bus holds a call for the name while it starts the program that serves
// it (here a stand-in process that serves nothing and says when it runs; the
// test takes the name in its place): the call reaches the program as soon
// as it has the name.
void SessionPresenceTest::aProgramStartedByTheBusTakesTheCallItWasStartedFor()
{
    const Folders folders;
    const PrivateSessionBus bus;
    const QString started = folders.fill(QStringLiteral("{outside}/iniciado"));
    // The shell writes its process id and then becomes sleep by exec, which keeps that id, so the
    // number in the file is the one to kill at the end.
    QVERIFY(bus.addService(busName(), QStringLiteral("/bin/sh -c 'echo $$ > %1; exec sleep 60'").arg(started)));
    QProcess desktop;
    // Makes --session mean the private bus for gdbus.
    desktop.setProcessEnvironment(bus.daemon().clientEnvironment());
    // Started without waiting, because gdbus ends only when the call is answered, and the answer
    // depends on the steps that follow in this same thread.
    desktop.start(QStringLiteral("gdbus"),
                  {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"), busName(),
                   QStringLiteral("--object-path"), busObjectPath(), QStringLiteral("--method"),
                   kApplicationInterface + QStringLiteral(".ActivateAction"), kFindTopicsAction,
                   QStringLiteral("[<'vigas'>]"), QStringLiteral("{'desktop-startup-id': <'menu_TIME5'>}")});
    // Runs on every way out, a failed check included, so neither the sleeping process nor gdbus is
    // left behind.
    const auto endService = qScopeGuard([&] {
        QFile pid(started);
        if (pid.open(QIODevice::ReadOnly))
            kill(pid_t(pid.readAll().trimmed().toLongLong()), SIGKILL);
        desktop.kill();
        desktop.waitForFinished(5000);
    });
    // Once the file has its content the bus has started the service, which it does because of the
    // call; the name can then be taken.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(started).size() > 0, 10000);
    Start start(bus, folders);

    const std::optional<SessionPresence::Call> call = start.presence.awaitBusCall();

    QVERIFY(call);
    // The extra parentheses keep the macro from splitting the braces at their comma.
    QCOMPARE(call->first, (Request{.kind = Kind::FindTopics, .words = QStringLiteral("vigas")}));
    QCOMPARE(call->second, DesktopLaunch{.startupId = QStringLiteral("menu_TIME5")});
    QCOMPARE(start.presence.stage(), Stage::Serving);
    // gdbus ends with code 0 when its call is answered without an error, so the caller was served
    // and not just heard.
    QVERIFY(desktop.waitForFinished(10000));
    QCOMPARE(desktop.exitCode(), 0);
}

void SessionPresenceTest::aProgramStartedByTheBusWithoutACallStartsPlainly()
{
    const Folders folders;
    const PrivateSessionBus bus;
    Start started(bus, folders);
    QElapsedTimer clock;
    clock.start();

    // The bound is short because it has to run out in full: no call is coming.
    QVERIFY(!started.presence.awaitBusCall(300));

    QVERIFY(clock.elapsed() >= 300);
    // The name is kept after the empty wait, so later calls reach this program.
    QCOMPARE(started.presence.stage(), Stage::Serving);
    QCOMPARE(bus.daemon().ownerOf(busName()), std::optional<qint64>(QCoreApplication::applicationPid()));
}

// The time is the number after _TIME at the very end of the id. The other rows give an empty
// value, not zero.
void SessionPresenceTest::theLaunchTimeOfAStartupId_data()
{
    QTest::addColumn<QString>("startupId");
    QTest::addColumn<std::optional<quint32>>("time");
    QTest::newRow("GNOME Shell's") << "gnome-shell/tarbo/1234-0-anfitrion_TIME98765" << std::optional<quint32>(98765);
    QTest::newRow("none") << "" << std::optional<quint32>();
    QTest::newRow("no time") << "lanzador-42" << std::optional<quint32>();
    // A zero counts as no time.
    QTest::newRow("time zero") << "lanzador_TIME0" << std::optional<quint32>();
    QTest::newRow("not at the end") << "x_TIME12_y" << std::optional<quint32>();
    // 4294967296 is 2 to the power of 32, one more than a quint32 can hold; it is turned down, not
    // cut to zero.
    QTest::newRow("beyond 32 bits") << "x_TIME4294967296" << std::optional<quint32>();
}

void SessionPresenceTest::theLaunchTimeOfAStartupId()
{
    QFETCH(QString, startupId);
    QFETCH(std::optional<quint32>, time);
    QCOMPARE(launchTime(startupId), time);
}

// The menu entry starts the program for D-Bus, and each of its actions
// names one the program serves; its Exec= line, for launchers without
// D-Bus, asks the same.
void SessionPresenceTest::theMenuEntrysActionsAreTheOnesServed()
{
    const QHash<QString, QString> entry =
        desktopEntry(QStringLiteral(TARBO_SOURCE_DIR "/desktop/" TARBO_APP_ID ".desktop"));
    QCOMPARE(entry.value(QStringLiteral("Desktop Entry/DBusActivatable")), QStringLiteral("true"));
    QCOMPARE(entry.value(QStringLiteral("Desktop Entry/Exec")), QStringLiteral("tarbo"));
    // Such lists usually end in a semicolon, which would leave an empty last action if empty parts
    // were not skipped.
    const QStringList actions =
        entry.value(QStringLiteral("Desktop Entry/Actions")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // The order counts as well, since it is the one in which the entry lists its actions.
    QCOMPARE(actions, (QStringList{kFindTopicsAction, kHelpAction}));
    for (const QString& action : actions) {
        const QString group = QStringLiteral("Desktop Action ") + action;
        const std::optional<Request> served = requestOfAction(action, {});
        // Checked before the value is used below; an action the program does not know gives none.
        QVERIFY2(served, qPrintable(action));
        // The line is split at single spaces, which suits an Exec= line without quoted words.
        const CommandLine exec =
            readCommandLine(entry.value(group + QStringLiteral("/Exec")).split(QLatin1Char(' ')), {});
        QCOMPARE(exec.outcome, CommandLine::Outcome::Run);
        // Both ways in, the call over the bus and the command line, have to lead to the same
        // request.
        QCOMPARE(exec.request, *served);
    }
    QCOMPARE(entry.value(QStringLiteral("Desktop Action buscar-tema/Name")), QStringLiteral("Buscar tema"));
    QCOMPARE(entry.value(QStringLiteral("Desktop Action ayuda/Name")), QStringLiteral("Ayuda"));
}

// There are no windows here, so the application object without a GUI is enough; its event loop
// serves the waits.
QTEST_GUILESS_MAIN(SessionPresenceTest)
#include "test_session_presence.moc"
