// The window's wait for the spreadsheet application, with a backend of the
// test's own that takes its time, on the offscreen platform.

#include "spreadsheet/program_timers.h"
#include "spreadsheet/spreadsheet_plugin.h"
#include "spreadsheet/threaded_spreadsheet_link.h"
#include "workbooks/spreadsheet_exit.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

using namespace tarbo;
using namespace std::chrono_literals;

namespace {

const ApplicationLimits kShortLimits{
    .firstCheck = 100ms, .checkInterval = 100ms, .unanswered = 600ms, .starting = 1500ms, .leaving = 1000ms};

// A backend busy from its early start to the end of its warm-up, which runs
// `whileWarming`: creation and checkAnswers wait meanwhile, as for the
// office's main lock, and then run `whileCreating` (on the worker thread)
// and `whileChecking`. It can be frozen: then creation, warm-up and
// checkAnswers wait until it is ended or thawed. It says it waits for its
// user in the window `awaitingUserIn` names while that is set.
class SlowBackend : public SpreadsheetBackend {
public:
    std::function<void()> whileCreating;
    std::function<void()> whileWarming;
    std::function<void()> whileChecking;
    std::mutex windowMutex;
    std::optional<QString> awaitingUserIn;
    std::atomic<int> endRequests = 0;
    std::atomic<std::thread::id> releasedOn;
    std::mutex preparedMutex;
    QStringList prepared; // the workbooks made ready, in turn
    std::atomic<ApplicationStage> atStage = ApplicationStage::AtWork;
    std::chrono::milliseconds leavingTakes{0};

    void freeze()
    {
        const std::lock_guard lock(mutex_);
        frozen_ = true;
    }
    void thaw()
    {
        const std::lock_guard lock(mutex_);
        frozen_ = false;
        thawed_.notify_all();
    }

    std::unique_ptr<SpreadsheetApplication> create() override
    {
        waitWhileBusy();
        if (whileCreating)
            whileCreating();
        return std::make_unique<Application>(*this);
    }
    void startEarly() override
    {
        const std::lock_guard lock(mutex_);
        warming_ = true;
    }
    void warmUp(const std::function<bool()>&) override
    {
        if (whileWarming)
            whileWarming();
        std::unique_lock lock(mutex_);
        thawed_.wait(lock, [&] { return !frozen_; });
        warming_ = false;
        thawed_.notify_all();
    }
    void checkAnswers() override
    {
        waitWhileBusy();
        if (whileChecking)
            whileChecking();
    }
    bool killUnanswering() override
    {
        ++endRequests;
        thaw();
        return true;
    }
    std::optional<QString> windowAwaitingUser() override
    {
        const std::lock_guard lock(windowMutex);
        return awaitingUserIn;
    }
    void leave() override { std::this_thread::sleep_for(leavingTakes); }
    ApplicationLimits limits() const override { return kShortLimits; }
    ApplicationStage stage() override
    {
        const std::lock_guard lock(mutex_);
        return warming_ ? ApplicationStage::WarmingUp : atStage.load();
    }
    void prepareWorkbook(const QString& path, const WorkbookPasswords&) override
    {
        const std::lock_guard lock(preparedMutex);
        prepared << path;
    }
    void tellWhenShownWorkbookGoes(std::function<void()> gone) override { shownGone = std::move(gone); }
    std::function<void()> shownGone; // what the link asked to be told
    QStringList preparedSoFar()
    {
        const std::lock_guard lock(preparedMutex);
        return prepared;
    }

private:
    class Application : public SpreadsheetApplication {
    public:
        explicit Application(SlowBackend& backend) : backend_(backend) {}
        ~Application() override { backend_.releasedOn = std::this_thread::get_id(); }
        bool visible() override { return false; }
        void setVisible(bool) override {}
        void setCaption(const QString&) override {}
        void openWorkbook(const QString&, const WorkbookPasswords&) override {}
        void showCommandBar(const QString&) override {}
        void quit() override {}

    private:
        SlowBackend& backend_;
    };

    void waitWhileBusy()
    {
        std::unique_lock lock(mutex_);
        thawed_.wait(lock, [&] { return !frozen_ && !warming_; });
    }

    std::mutex mutex_;
    std::condition_variable thawed_;
    bool frozen_ = false;
    bool warming_ = false;
};

// A backend whose creations wait for the office to answer (answer()),
// counting those made. Outlives the link it is given to.
struct GatedCreation {
    std::promise<void> gate;
    std::shared_future<void> answered = gate.get_future().share();
    std::atomic<int> made = 0;

    std::unique_ptr<SlowBackend> backend()
    {
        auto backend = std::make_unique<SlowBackend>();
        backend->whileCreating = [this] {
            answered.wait();
            ++made;
        };
        return backend;
    }
    void answer() { gate.set_value(); }
};

// A window of the program: two buttons, a program timer, and a repaint that
// an internal timer asks for, as an animation would; all it sees goes into `log`.
class ProgramWindow : public QWidget {
public:
    ProgramWindow()
    {
        resize(300, 200);
        for (const char* name : {"first", "second"}) {
            auto* button = new QPushButton(QString::fromLatin1(name), this);
            button->setObjectName(QString::fromLatin1(name));
            button->setGeometry(name[0] == 'f' ? QRect(10, 10, 100, 40) : QRect(150, 10, 100, 40));
            connect(button, &QPushButton::clicked, this, [this, button] { log << button->objectName(); });
        }
        programTimer.setInterval(50);
        markAsProgramTimer(&programTimer);
        connect(&programTimer, &QTimer::timeout, this, [this] { log << QStringLiteral("tick"); });
        animation.setInterval(20);
        connect(&animation, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    }

    QStringList log;
    std::atomic<int> paints = 0;
    QTimer programTimer;
    QTimer animation;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
    void closeEvent(QCloseEvent* event) override
    {
        log << QStringLiteral("close");
        event->ignore();
    }
};

// What the window system would send while the call runs: clicks and a close
// request, queued as input, not delivered at once.
void clickLater(QWindow* window, QPoint at)
{
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, at, window->mapToGlobal(at), buttons, Qt::LeftButton, type);
    }
}

// A warm-up of many short steps, which asks before each whether the user
// wants the application; a creation that waits (for at most five seconds)
// until the warm-up has given way.
class SteppedWarmUp : public SpreadsheetBackend {
public:
    std::atomic<int> stepsDone = 0;
    std::atomic<bool> gaveWay = false;

    std::unique_ptr<SpreadsheetApplication> create() override
    {
        for (int tick = 0; tick < 500 && !gaveWay; ++tick)
            std::this_thread::sleep_for(10ms);
        throw SpreadsheetError(QStringLiteral("sin aplicación en esta prueba"));
    }
    void startEarly() override {}
    void warmUp(const std::function<bool()>& wanted) override
    {
        for (int step = 0; step < 1000; ++step) {
            if (wanted()) {
                gaveWay = true;
                return;
            }
            std::this_thread::sleep_for(10ms);
            ++stepsDone;
        }
    }
    void checkAnswers() override {}
    bool killUnanswering() override { return false; }
    std::optional<QString> windowAwaitingUser() override { return std::nullopt; }
    void leave() override {}
    ApplicationLimits limits() const override { return kShortLimits; }
    ApplicationStage stage() override { return ApplicationStage::AtWork; }
};

} // namespace

Q_DECLARE_METATYPE(tarbo::ApplicationStage)

class ThreadedLinkTest : public QObject {
    Q_OBJECT

private slots:
    void inputAndProgramTimersWaitForTheCallAndFollowInOrder();
    void anApplicationThatAnswersIsWaitedForAsLongAsItTakes();
    void anApplicationWarmingUpIsWaitedForBeyondUnanswered();
    void aWindowTheApplicationShowsItsUserIsToldOfWhileTheCallWaits();
    void aFrozenApplicationFailsTheCallWithinTheBoundAndIsKilled_data();
    void aFrozenApplicationFailsTheCallWithinTheBoundAndIsKilled();
    void leavingWaitsForTheBackendsEndAndKillsNothingAsFrozen();
    void theApplicationObjectIsReleasedOnTheWorker();
    void aCallTheWindowWaitsForStopsTheWarmUpAtItsNextStep();
    void madeInBackgroundTheCallerGoesOnAndTheFirstCallWaits();
    void workbooksAreMadeReadyAfterTheWarmUpTheLastAskedOnly();
    void theLastAskedForIsMadeReadyAgainWhenAShownWorkbookGoes();
    void leavingDoesNotWaitForAnApplicationStillBeingMade();
    void madeInBackgroundWithoutAnApplicationEveryCallFails_data();
    void madeInBackgroundWithoutAnApplicationEveryCallFails();
    void withoutThePluginEveryCreationSaysHowToInstall_data();
    void withoutThePluginEveryCreationSaysHowToInstall();
};

void ThreadedLinkTest::inputAndProgramTimersWaitForTheCallAndFollowInOrder()
{
    ProgramWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWindow* handle = window.windowHandle();
    auto backend = std::make_unique<SlowBackend>();
    int paintsDuringCall = 0;
    backend->whileCreating = [&] {
        const int paintsBefore = window.paints;
        clickLater(handle, QPoint(60, 30)); // first
        clickLater(handle, QPoint(200, 30)); // second
        QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(handle);
        std::this_thread::sleep_for(400ms);
        paintsDuringCall = window.paints - paintsBefore;
    };
    ThreadedSpreadsheetLink link(std::move(backend));
    window.programTimer.start();
    window.animation.start();

    const std::unique_ptr<SpreadsheetApplication> application = link.create();

    QVERIFY2(window.log.isEmpty(), qPrintable(window.log.join(' ')));
    QVERIFY2(paintsDuringCall > 0, "the window went on painting");
    window.programTimer.setInterval(60000); // only the held tick is left to come
    QTRY_VERIFY(window.log.contains("close"));
    QCOMPARE(window.log, (QStringList{"tick", "first", "second", "close"}));
}

void ThreadedLinkTest::anApplicationThatAnswersIsWaitedForAsLongAsItTakes()
{
    auto backend = std::make_unique<SlowBackend>();
    backend->whileCreating = [] { std::this_thread::sleep_for(1500ms); }; // beyond `unanswered`
    ThreadedSpreadsheetLink link(std::move(backend));

    QVERIFY(link.create());
}

// Busy with the program's own warm-up, the application leaves a question
// unanswered for longer than `unanswered` (though not `starting`), and
// answers it a moment after the warm-up: it is slow, not frozen.
void ThreadedLinkTest::anApplicationWarmingUpIsWaitedForBeyondUnanswered()
{
    auto owned = std::make_unique<SlowBackend>();
    SlowBackend& backend = *owned;
    backend.whileWarming = [] { std::this_thread::sleep_for(1200ms); };
    backend.whileChecking = [] { std::this_thread::sleep_for(300ms); };
    backend.whileCreating = [] { std::this_thread::sleep_for(500ms); };
    ThreadedSpreadsheetLink link(std::move(owned));
    link.startEarly();

    try {
        QVERIFY(link.create());
    } catch (const SpreadsheetError& error) {
        QFAIL(qPrintable(error.message()));
    }
    QCOMPARE(backend.endRequests.load(), 0);
}

// The call waits for the user's answer in the application's own window
// (its document recovery), however long: the window is told of while it
// shows, and no more once it has gone or the call is over.
void ThreadedLinkTest::aWindowTheApplicationShowsItsUserIsToldOfWhileTheCallWaits()
{
    auto owned = std::make_unique<SlowBackend>();
    SlowBackend& backend = *owned;
    const auto showWindow = [&](std::optional<QString> title) {
        const std::lock_guard lock(backend.windowMutex);
        backend.awaitingUserIn = std::move(title);
    };
    std::atomic<bool> answered = false;
    backend.whileCreating = [&] {
        while (!answered)
            std::this_thread::sleep_for(10ms);
    };
    ThreadedSpreadsheetLink link(std::move(owned));
    QList<std::optional<QString>> told;
    link.setAwaitingUserNotice([&](const std::optional<QString>& window) { told.append(window); });
    const QString recovery = QStringLiteral("Recuperación de documentos");
    showWindow(recovery);
    // The user answers well beyond `unanswered` and `starting`.
    QTimer::singleShot(2500, [&] { showWindow(std::nullopt); });
    QTimer::singleShot(2800, [&] { answered = true; });

    try {
        QVERIFY(link.create());
    } catch (const SpreadsheetError& error) {
        QFAIL(qPrintable(error.message()));
    }
    QCOMPARE(told, (QList<std::optional<QString>>{recovery, std::nullopt}));
    QCOMPARE(backend.endRequests.load(), 0);

    // A call that ends while the window shows takes the notice away too.
    told.clear();
    answered = false;
    showWindow(recovery);
    QTimer::singleShot(500, [&] { answered = true; });
    QVERIFY(link.create());
    QCOMPARE(told, (QList<std::optional<QString>>{recovery, std::nullopt}));
}

// The backend's stage says which bound a question passes: the usual one
// once the application is at work, the starting one before, and while the
// warm-up is at work in it.
void ThreadedLinkTest::aFrozenApplicationFailsTheCallWithinTheBoundAndIsKilled_data()
{
    QTest::addColumn<ApplicationStage>("stage");
    QTest::addColumn<bool>("startedEarly");
    QTest::addColumn<int>("boundMs");
    QTest::newRow("at work") << ApplicationStage::AtWork << false << 600;
    QTest::newRow("not running: the call starts it") << ApplicationStage::NotRunning << false << 1500;
    QTest::newRow("starting") << ApplicationStage::Starting << false << 1500;
    QTest::newRow("answering, before its first load") << ApplicationStage::Answering << false << 1500;
    QTest::newRow("warming up") << ApplicationStage::AtWork << true << 1500;
}

void ThreadedLinkTest::aFrozenApplicationFailsTheCallWithinTheBoundAndIsKilled()
{
    QFETCH(ApplicationStage, stage);
    QFETCH(bool, startedEarly);
    QFETCH(int, boundMs);
    auto owned = std::make_unique<SlowBackend>();
    SlowBackend& backend = *owned;
    backend.atStage = stage;
    ThreadedSpreadsheetLink link(std::move(owned));
    backend.freeze();
    if (startedEarly)
        link.startEarly();

    QElapsedTimer clock;
    clock.start();
    try {
        link.create();
        QFAIL("a frozen application answered");
    } catch (const SpreadsheetError& error) {
        QVERIFY(error.notAnswering());
        QCOMPARE(error.message(), QStringLiteral("LibreOffice no ha respondido en %1 segundos y se ha cerrado; la "
                                                 "próxima orden lo abrirá de nuevo.")
                                      .arg(boundMs / 1000));
    }
    QVERIFY2(clock.elapsed() >= boundMs && clock.elapsed() < boundMs + 1400,
             qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(backend.endRequests.load(), 1);

    // Killed, it is gone: the next call finds a fresh one.
    QVERIFY(link.create());
}

// Leaving, the backend ends the application within the leaving bound: the
// link waits for it, judges nothing frozen meanwhile (an application slow
// to end is no frozen one), and joins its threads once it is over.
void ThreadedLinkTest::leavingWaitsForTheBackendsEndAndKillsNothingAsFrozen()
{
    auto owned = std::make_unique<SlowBackend>();
    SlowBackend& backend = *owned;
    backend.leavingTakes = kShortLimits.leaving + 300ms;
    ThreadedSpreadsheetLink link(std::move(owned));
    QVERIFY(link.create());

    QElapsedTimer clock;
    clock.start();
    QVERIFY(link.leave());

    QCOMPARE(backend.endRequests.load(), 0);
    QVERIFY2(clock.elapsed() >= backend.leavingTakes.count()
                 && clock.elapsed() < (kShortLimits.leaving + kShortLimits.joining).count(),
             qPrintable(QString::number(clock.elapsed())));
}

void ThreadedLinkTest::theApplicationObjectIsReleasedOnTheWorker()
{
    auto owned = std::make_unique<SlowBackend>();
    SlowBackend& backend = *owned;
    ThreadedSpreadsheetLink link(std::move(owned));

    link.create().reset();

    QTRY_VERIFY(backend.releasedOn.load() != std::thread::id());
    QVERIFY(backend.releasedOn.load() != std::this_thread::get_id());
}

// The warm-up never keeps the user waiting for more than one of its steps;
// what is made beside the window (the preparation's pre-start) does not
// stop it.
void ThreadedLinkTest::aCallTheWindowWaitsForStopsTheWarmUpAtItsNextStep()
{
    auto owned = std::make_unique<SteppedWarmUp>();
    SteppedWarmUp& backend = *owned;
    ThreadedSpreadsheetLink link(std::move(owned));
    link.startEarly();
    const std::unique_ptr<SpreadsheetApplication> prepared =
        link.makeInBackground([](SpreadsheetLink&) { return nullptr; });
    QTRY_VERIFY(backend.stepsDone > 20);
    QVERIFY(!backend.gaveWay);

    QVERIFY_THROWS_EXCEPTION(SpreadsheetError, link.create());

    QVERIFY(backend.gaveWay);
    QVERIFY(backend.stepsDone < 1000);
}

// Making a workbook ready waits for nothing: it runs beside the calls, after
// the warm-up, and a request not yet begun gives way to a later one.
void ThreadedLinkTest::workbooksAreMadeReadyAfterTheWarmUpTheLastAskedOnly()
{
    std::promise<void> warmed;
    auto owned = std::make_unique<SlowBackend>();
    SlowBackend& backend = *owned;
    backend.whileWarming = [done = warmed.get_future().share()] { done.wait(); };
    ThreadedSpreadsheetLink link(std::move(owned));
    link.startEarly();

    for (const char* path : {"/Excel/A.xls", "/Excel/B.xls", "/Excel/C.xls"})
        link.prepareWorkbook(QString::fromLatin1(path), {});

    QVERIFY(backend.preparedSoFar().isEmpty());
    warmed.set_value();
    QTRY_COMPARE(backend.preparedSoFar(), QStringList{"/Excel/C.xls"});
}

// The user who closed a workbook's window may open it again: told so by the
// backend, on a thread of its own, the link makes the last workbook asked
// for ready again; none before any was asked for.
void ThreadedLinkTest::theLastAskedForIsMadeReadyAgainWhenAShownWorkbookGoes()
{
    auto owned = std::make_unique<SlowBackend>();
    SlowBackend& backend = *owned;
    ThreadedSpreadsheetLink link(std::move(owned));
    QVERIFY(backend.shownGone);
    const auto goes = [&] { std::thread(backend.shownGone).join(); };

    goes();
    link.prepareWorkbook(QStringLiteral("/Excel/A.xls"), {});
    QTRY_COMPARE(backend.preparedSoFar(), QStringList{"/Excel/A.xls"});
    goes();
    QTRY_COMPARE(backend.preparedSoFar(), QStringList(2, QStringLiteral("/Excel/A.xls")));
}

// The window's preparation does not wait for the application: the object
// comes back while the backend is still making it, and its first call waits.
void ThreadedLinkTest::madeInBackgroundTheCallerGoesOnAndTheFirstCallWaits()
{
    GatedCreation creation;
    ThreadedSpreadsheetLink link(creation.backend());

    const std::unique_ptr<SpreadsheetApplication> application =
        link.makeInBackground([](SpreadsheetLink& direct) { return direct.create(); });
    QVERIFY(application);
    QCOMPARE(creation.made.load(), 0);

    QTimer::singleShot(300, [&] { creation.answer(); });
    try {
        QVERIFY(!application->visible());
    } catch (const SpreadsheetError& error) {
        QFAIL(qPrintable(error.message()));
    }
    QCOMPARE(creation.made.load(), 1);
}

// Salir while the office starts: the application the window prepared is
// still being made, holds nothing of the program's, and leaving goes on at
// once instead of waiting for the office to answer. One made, in the
// background or at once, is quit as before.
void ThreadedLinkTest::leavingDoesNotWaitForAnApplicationStillBeingMade()
{
    GatedCreation creation;
    ThreadedSpreadsheetLink link(creation.backend());
    QTimer::singleShot(3000, [&] { creation.answer(); }); // a wait would end here

    std::unique_ptr<SpreadsheetApplication> starting =
        link.makeInBackground([](SpreadsheetLink& direct) { return direct.create(); });
    QVERIFY(!starting->isMade());
    quitSpreadsheet(starting);
    QCOMPARE(creation.made.load(), 0);
    QVERIFY(!starting);

    QTRY_COMPARE(creation.made.load(), 1);
    std::unique_ptr<SpreadsheetApplication> answered =
        link.makeInBackground([](SpreadsheetLink& direct) { return direct.create(); });
    QTRY_VERIFY(answered->isMade());
    std::unique_ptr<SpreadsheetApplication> created = link.create();
    QVERIFY(created->isMade());
}

void ThreadedLinkTest::madeInBackgroundWithoutAnApplicationEveryCallFails_data()
{
    QTest::addColumn<bool>("makerFails");
    QTest::addColumn<QString>("reason");
    QTest::newRow("the maker fails") << true << "fallo del arranque";
    QTest::newRow("the maker makes none") << false << "No se ha podido iniciar LibreOffice";
}

void ThreadedLinkTest::madeInBackgroundWithoutAnApplicationEveryCallFails()
{
    QFETCH(bool, makerFails);
    QFETCH(QString, reason);
    ThreadedSpreadsheetLink link(std::make_unique<SlowBackend>());

    const std::unique_ptr<SpreadsheetApplication> application =
        link.makeInBackground([makerFails](SpreadsheetLink&) -> std::unique_ptr<SpreadsheetApplication> {
            if (makerFails)
                throw SpreadsheetError(QStringLiteral("fallo del arranque"));
            return nullptr;
        });

    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            application->setVisible(true);
            QFAIL("a call went to no application");
        } catch (const SpreadsheetError& error) {
            QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
        }
    }
}

void ThreadedLinkTest::withoutThePluginEveryCreationSaysHowToInstall_data()
{
    QTest::addColumn<QByteArray>("pluginBytes"); // empty: no plugin at all
    QTest::newRow("no plugin") << QByteArray();
    QTest::newRow("a plugin that does not load") << QByteArray("not a library");
}

void ThreadedLinkTest::withoutThePluginEveryCreationSaysHowToInstall()
{
    QFETCH(QByteArray, pluginBytes);
    QTemporaryDir plugins;
    if (!pluginBytes.isEmpty()) {
        QFile plugin(plugins.filePath("libtarbo_office.so"));
        QVERIFY(plugin.open(QIODevice::WriteOnly));
        plugin.write(pluginBytes);
    }
    ThreadedSpreadsheetLink link(loadSpreadsheetBackend(plugins.path(), {}));
    link.startEarly();

    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            link.create();
            QFAIL("an application was created");
        } catch (const SpreadsheetError& error) {
            QVERIFY(!error.notAnswering());
            QVERIFY2(error.message().contains("LibreOffice Calc no está instalado"), qPrintable(error.message()));
            QVERIFY2(error.message().contains("sudo apt install libreoffice-calc"), qPrintable(error.message()));
        }
    }
}

QTEST_MAIN(ThreadedLinkTest)
#include "test_threaded_link.moc"
