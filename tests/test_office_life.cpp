// The office that the program starts early, through the threaded link as the
// program uses it: ended on leaving unless it holds the user's work, and
// replaced when it freezes. Each case starts an office of its own, on a
// profile of this file.

#include "desktop/desktop_windows.h"
#include "office/public/office_backend.h"
#include "office/public/office_runs.h"
#include "spreadsheet/threaded_spreadsheet_link.h"
#include "support/failing_on_exception.h"
#include "support/office_probe.h"
#include "support/test_installation.h"
#include "support/users_office.h"
#include "workbooks/workbook_password.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <future>
#include <mutex>
#include <optional>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace tarbo;
using namespace tarbo::test;
using namespace std::chrono_literals;

namespace {

const QString kWorkbook = QStringLiteral("/Excel/1000UNID.xls");
const QString kWorkbookTitle = QStringLiteral("TARBO - 1000UNID.xls");

// Asks until the answer is yes, for a minute at most: beside the test's own
// thread, where QTRY does not reach.
bool eventually(const std::function<bool()>& yes)
{
    for (int tries = 0; tries < 120; ++tries) {
        if (yes())
            return true;
        QThread::msleep(500);
    }
    return false;
}

std::optional<XWindow> visibleWindowMatching(const QString& titlePart)
{
    for (const XWindow& window : visibleWindows()) {
        if (window.title.contains(titlePart))
            return window;
    }
    return std::nullopt;
}

// Answers a window of the office until it goes, for a minute at most. In
// the GTK look, keys typed as the window maps may be passed over: each answer
// is given a few seconds to take before it is given again.
bool answerUntilGone(const XWindow& window, const std::function<void()>& answer)
{
    const auto gone = [&] { return !visibleWindowOf(window.owner, window.title); };
    const QDeadlineTimer bound(60s);
    while (!gone() && !bound.hasExpired()) {
        answer();
        const QDeadlineTimer taking(3s);
        while (!gone() && !taking.hasExpired())
            QThread::msleep(100);
    }
    return gone();
}

// A window of the office's document recovery (the one it shows as it
// crashes, and the one it shows at its next start), but that of `notOf`.
std::optional<XWindow> recoveryWindow(pid_t notOf = 0)
{
    for (const XWindow& window : visibleWindows()) {
        if (window.title.contains(QStringLiteral("Document Recovery")) && window.owner != notOf)
            return window;
    }
    return std::nullopt;
}

// Whether a process's main thread sleeps in its event loop's poll.
bool mainThreadInPoll(pid_t process)
{
    QFile call(QStringLiteral("/proc/%1/task/%1/syscall").arg(process));
    if (!call.open(QIODevice::ReadOnly))
        return false;
    const long number = call.readAll().split(' ').value(0).toLong();
#ifdef SYS_poll
    if (number == SYS_poll)
        return true;
#endif
    return number == SYS_ppoll;
}

// A crash of the office as a fault in its own code would be: in its main
// thread, between two events. A signal that lands while the main thread is
// inside the GTK look's own signalling (or in another thread) leaves the
// office's crash handler waiting on a lock, and its recovery never shows.
void crashWhileIdle(pid_t process)
{
    QDeadlineTimer bound(10s);
    while (!bound.hasExpired() && !(mainThreadInPoll(process) && (QThread::msleep(50), mainThreadInPoll(process))))
        QThread::msleep(20);
    syscall(SYS_tgkill, process, process, SIGSEGV);
}

// The office's log (tarbo.office) while it lives, kept beside the test's
// own output: each line is also handed to `seen`, on the thread that logs
// it, so that a test can act at the very moment of a decision.
class OfficeLog {
public:
    explicit OfficeLog(std::function<void(const QString&)> seen = {}) : seen_(std::move(seen))
    {
        current_ = this;
        previous_ = qInstallMessageHandler(&OfficeLog::note);
    }
    ~OfficeLog()
    {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    OfficeLog(const OfficeLog&) = delete;
    OfficeLog& operator=(const OfficeLog&) = delete;

    // Its decisions: each stage change, each refusal and each kill, with
    // the office's number as N.
    QStringList decisions() const
    {
        static const QRegularExpression number(QStringLiteral("\\b\\d{2,}\\b(?! ms)"));
        const std::lock_guard lock(mutex_);
        QStringList decided;
        for (const QString& line : lines_) {
            if (line.contains(QStringLiteral(" -> ")) || line.contains(QStringLiteral("refusing"))
                || line.startsWith(QStringLiteral("killed")))
                decided << QString(line).replace(number, QStringLiteral("N"));
        }
        return decided;
    }

private:
    static void note(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (current_ && context.category && qstrcmp(context.category, "tarbo.office") == 0) {
            if (current_->seen_)
                current_->seen_(message);
            const std::lock_guard lock(current_->mutex_);
            current_->lines_ << message;
        }
        previous_(type, context, message);
    }

    static inline OfficeLog* current_ = nullptr;
    static inline QtMessageHandler previous_ = nullptr;
    std::function<void(const QString&)> seen_;
    mutable std::mutex mutex_;
    QStringList lines_;
};

} // namespace

class OfficeLifeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void leavingEndsAHiddenOfficeWhateverItsStage_data();
    void leavingEndsAHiddenOfficeWhateverItsStage();
    void leavingKeepsAnOfficeWithUnsavedChanges();
    void anOfficeSlowToEndIsKilledAtTheLeavingBound();
    void aWorkbookTheUserClosesIsMadeReadyAgain();
    void theFirstLoadTakesItsTurnWithTheOtherRuns();
    void aStoppedOfficeFailsTheCallAndTheNextStartsAFreshOne();
    void theUsersOwnDocumentShowsAndOutlivesTheProgram();
    void aStoppedOfficeWithTheUsersDocumentIsLeftAlone();
    void aCrashOfTheProgramsOfficeLosesNothingToRecover_data();
    void aCrashOfTheProgramsOfficeLosesNothingToRecover();
    void aRecoveryAtTheOfficesStartIsAnsweredFirstAndItsWorkbookBroughtForward();

private:
    std::unique_ptr<SpreadsheetApplication> showWorkbook(ThreadedSpreadsheetLink& link) const;
    // Changes a new spreadsheet of the user's, or the program's workbook,
    // in the program's office, which then crashes and saves them for its
    // recovery; `title` is the document's there.
    void crashWithChanges(bool usersNewSpreadsheet, const QString& title);

    // A profile that has had its first start, copied into each case's home:
    // an office ended with documents leaves its profile with something to
    // recover, which the next office there offers first.
    QTemporaryDir firstStarted_;
    std::optional<QTemporaryDir> home_;
    // This case's copy of a workbook of the sample installation, which
    // stays as the build laid it out.
    QString workbook_;
};

void OfficeLifeTest::initTestCase()
{
    // The office's life says why it ends as it does.
    QLoggingCategory::setFilterRules(QStringLiteral("tarbo.office.debug=true"));
    QVERIFY(firstStarted_.isValid());
    QVERIFY(giveProfileItsFirstDay(firstStarted_.path()));
    qunsetenv("XDG_CONFIG_HOME");
}

void OfficeLifeTest::init()
{
    home_.emplace();
    QCOMPARE(
        QProcess::execute(QStringLiteral("cp"),
                          {QStringLiteral("-a"), firstStarted_.filePath(QStringLiteral(".config")), home_->path()}),
        0);
    qputenv("HOME", QFile::encodeName(home_->path()));
    workbook_ = home_->filePath(QStringLiteral("libros")) + kWorkbook;
    QVERIFY(QDir().mkpath(QFileInfo(workbook_).path()));
    QVERIFY(QFile::copy(sampleInstallation() + kWorkbook, workbook_));
    QFile::setPermissions(workbook_, QFile::ReadOwner | QFile::WriteOwner);
}

void OfficeLifeTest::cleanup()
{
    for (const pid_t process : office::officeProcesses(home_->path()))
        kill(process, SIGKILL);
    QTRY_VERIFY(office::officeProcesses(home_->path()).isEmpty());
}

std::unique_ptr<SpreadsheetApplication> OfficeLifeTest::showWorkbook(ThreadedSpreadsheetLink& link) const
{
    std::unique_ptr<SpreadsheetApplication> application = link.create();
    application->setVisible(true);
    application->setCaption(QStringLiteral("TARBO"));
    application->openWorkbook(workbook_, readWorkbookPasswords(sampleInstallation()));
    return application;
}

void OfficeLifeTest::leavingEndsAHiddenOfficeWhateverItsStage_data()
{
    QTest::addColumn<int>("afterMs");
    QTest::newRow("just started") << 0;
    QTest::newRow("starting") << 700;
    QTest::newRow("answering, warmed") << 6000;
}

void OfficeLifeTest::leavingEndsAHiddenOfficeWhateverItsStage()
{
    failingOnException([&] {
        QFETCH(int, afterMs);
        ThreadedSpreadsheetLink link(office::makeOfficeBackend());
        link.startEarly();
        QTRY_VERIFY(std::ranges::any_of(office::officeProcesses(home_->path()), office::isOfficeItself));
        QTest::qWait(afterMs);

        QElapsedTimer clock;
        clock.start();
        // Whether its threads could be joined too depends on the machine's load
        // (the first start of the UNO runtime, say): the program ends either way.
        link.leave();

        QTRY_VERIFY_WITH_TIMEOUT(office::officeProcesses(home_->path()).isEmpty(), 10000);
        QVERIFY2(clock.elapsed() < 8000, qPrintable(QString::number(clock.elapsed())));
    });
}

void OfficeLifeTest::leavingKeepsAnOfficeWithUnsavedChanges()
{
    failingOnException([&] {
        ThreadedSpreadsheetLink link(office::makeOfficeBackend());
        link.startEarly();
        const std::unique_ptr<SpreadsheetApplication> application = showWorkbook(link);
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindow(kWorkbookTitle), 20000);
        const OfficeProbe probe;
        probe.changeContents(workbook_);
        // A workbook made ready and never shown is the program's to close.
        const QString ready = QFileInfo(workbook_).path() + QStringLiteral("/1100ARIT.xls");
        QVERIFY(QFile::copy(sampleInstallation() + QStringLiteral("/Excel/1100ARIT.xls"), ready));
        link.prepareWorkbook(ready, readWorkbookPasswords(sampleInstallation()));
        QTRY_COMPARE_WITH_TIMEOUT(probe.documentsOf(ready), 1, 20000);
        const OfficeLog log;

        link.leave();

        QCOMPARE(log.decisions(),
                 (QStringList{"the office N: at work -> leaving: the program leaves",
                              "the office N: leaving -> kept: it holds a window or unsaved changes of the user's"}));
        QTest::qWait(2000);
        QVERIFY(!office::officeProcesses(home_->path()).isEmpty());
        QCOMPARE(probe.documentsOf(workbook_), 1);
        QCOMPARE(probe.documentsOf(ready), 0);
        QVERIFY(visibleWindow(kWorkbookTitle));
        probe.forgetChanges(workbook_);
    });
}

// Told to end as the program leaves, an office that takes longer than the
// leaving bound to go (stopped as soon as it is told, the moment the log
// says so) is killed at the bound by the leaving itself, once: it is not
// judged frozen, and the program waits for it no longer than the bound,
// with no thread of its own left inside a call. It showed a workbook,
// closed since: it holds nothing of the user's.
void OfficeLifeTest::anOfficeSlowToEndIsKilledAtTheLeavingBound()
{
    failingOnException([&] {
        ThreadedSpreadsheetLink link(office::makeOfficeBackend());
        const std::unique_ptr<SpreadsheetApplication> application = showWorkbook(link);
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindow(kWorkbookTitle), 20000);
        application->quit();
        QTRY_VERIFY(!visibleWindow(kWorkbookTitle));
        const std::chrono::milliseconds bound = ApplicationLimits{}.leaving;
        const OfficeLog log([&](const QString& line) {
            if (line.contains(QStringLiteral("-> ending")))
                for (const pid_t process : office::officeProcesses(home_->path()))
                    kill(process, SIGSTOP);
        });

        QElapsedTimer clock;
        clock.start();
        const bool joined = link.leave();

        QVERIFY2(clock.elapsed() >= bound.count() && clock.elapsed() < bound.count() + 1500,
                 qPrintable(QString::number(clock.elapsed())));
        QVERIFY(joined);
        QCOMPARE(log.decisions(),
                 (QStringList{"the office N: at work -> leaving: the program leaves",
                              "the office N: leaving -> ending: it holds nothing of the user's",
                              QStringLiteral("the office N: ending -> ended: still there %1 ms after the program began "
                                             "to leave")
                                  .arg(bound.count()),
                              "killed the office N"}));
        QTRY_VERIFY_WITH_TIMEOUT(office::officeProcesses(home_->path()).isEmpty(), 5000);
    });
}

// The workbook made ready is the one the opening shows; once the user has
// closed its window, it is made ready again, hidden, for the next opening.
void OfficeLifeTest::aWorkbookTheUserClosesIsMadeReadyAgain()
{
    failingOnException([&] {
        ThreadedSpreadsheetLink link(office::makeOfficeBackend());
        link.startEarly();
        link.prepareWorkbook(workbook_, readWorkbookPasswords(sampleInstallation()));
        const OfficeProbe probe;
        QTRY_COMPARE_WITH_TIMEOUT(probe.documentsOf(workbook_), 1, 20000);
        const std::unique_ptr<SpreadsheetApplication> application = showWorkbook(link);
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindow(kWorkbookTitle), 20000);
        QCOMPARE(probe.documentsOf(workbook_), 1);

        probe.closeAsUser(workbook_);

        QTRY_VERIFY(!visibleWindow(kWorkbookTitle));
        QTRY_COMPARE_WITH_TIMEOUT(probe.documentsOf(workbook_), 1, 20000);
        QVERIFY(!visibleWindow(kWorkbookTitle));
    });
}

// Another run of the profile holds the turn of the office's first loads
// here: the program's first workbook waits until that run's turn ends. Once
// it has loaded, the office is set up, and the next one loads at once.
void OfficeLifeTest::theFirstLoadTakesItsTurnWithTheOtherRuns()
{
    failingOnException([&] {
        const int anotherRun =
            ::open(QFile::encodeName(office::firstLoadsLockFile()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(anotherRun >= 0);
        const auto closing = qScopeGuard([&] { ::close(anotherRun); });
        QCOMPARE(::flock(anotherRun, LOCK_EX), 0);
        ThreadedSpreadsheetLink link(office::makeOfficeBackend());
        const std::unique_ptr<SpreadsheetApplication> hidden = link.create();
        const OfficeProbe probe;
        std::optional<int> loadedDuringTheTurn;
        QTimer turnEnds;
        turnEnds.setSingleShot(true);
        QObject::connect(&turnEnds, &QTimer::timeout, [&] {
            loadedDuringTheTurn = probe.documentsOf(workbook_);
            ::flock(anotherRun, LOCK_UN);
        });
        turnEnds.start(2000);
        const WorkbookPasswords passwords = readWorkbookPasswords(sampleInstallation());
        hidden->openWorkbook(workbook_, passwords);
        QCOMPARE(loadedDuringTheTurn, std::optional(0));

        QCOMPARE(::flock(anotherRun, LOCK_EX), 0);
        const QString another = QFileInfo(workbook_).path() + QStringLiteral("/1100ARIT.xls");
        QVERIFY(QFile::copy(sampleInstallation() + QStringLiteral("/Excel/1100ARIT.xls"), another));
        QElapsedTimer clock;
        clock.start();
        hidden->openWorkbook(another, passwords);
        QVERIFY2(clock.elapsed() < ApplicationLimits{}.starting.count(), qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(probe.documentsOf(another), 1);
    });
}

void OfficeLifeTest::aStoppedOfficeFailsTheCallAndTheNextStartsAFreshOne()
{
    failingOnException([&] {
        // Started by the first creation, it is not warming up; at work, past
        // its first workbook (loaded hidden), it is no longer starting.
        const ApplicationLimits limits{.firstCheck = 500ms, .checkInterval = 500ms, .unanswered = 4000ms};
        ThreadedSpreadsheetLink link(office::makeOfficeBackend({.limits = limits}));
        const std::unique_ptr<SpreadsheetApplication> hidden = link.create();
        const WorkbookPasswords passwords = readWorkbookPasswords(sampleInstallation());
        hidden->openWorkbook(workbook_, passwords);
        const QString another = QFileInfo(workbook_).path() + QStringLiteral("/1100ARIT.xls");
        QVERIFY(QFile::copy(sampleInstallation() + QStringLiteral("/Excel/1100ARIT.xls"), another));
        const QList<pid_t> stopped = office::officeProcesses(home_->path());
        QVERIFY(!stopped.isEmpty());
        for (const pid_t process : stopped)
            kill(process, SIGSTOP);
        const OfficeLog log;

        QElapsedTimer clock;
        clock.start();
        try {
            hidden->openWorkbook(another, passwords);
            QFAIL("a stopped office opened the workbook");
        } catch (const SpreadsheetError& error) {
            QVERIFY2(error.notAnswering(), qPrintable(error.message()));
        }
        QVERIFY2(clock.elapsed() < 8000, qPrintable(QString::number(clock.elapsed())));
        QTRY_COMPARE(log.decisions(),
                     (QStringList{"the office N: at work -> not running: frozen: it does not answer, and never showed "
                                  "anything",
                                  "killed the office N"}));
        // It showed nothing of the user's: it is ended, and a fresh one serves,
        // starting again: its first load may take longer than a frozen call.
        QTRY_VERIFY_WITH_TIMEOUT(office::officeProcesses(home_->path()) != stopped, 5000);

        const std::unique_ptr<SpreadsheetApplication> fresh = showWorkbook(link);
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindow(kWorkbookTitle), 20000);
        for (const pid_t process : stopped)
            QVERIFY(!office::officeProcesses(home_->path()).contains(process));
        fresh->quit();
    });
}

// The office that the program started takes the user's own documents as
// any office does, and shows them; quitting closes the program's workbook
// only, and leaving keeps the office for the user's.
void OfficeLifeTest::theUsersOwnDocumentShowsAndOutlivesTheProgram()
{
    failingOnException([&] {
        ThreadedSpreadsheetLink link(office::makeOfficeBackend());
        link.startEarly();
        const std::unique_ptr<SpreadsheetApplication> application = showWorkbook(link);
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindow(kWorkbookTitle), 20000);
        const QString own = writeUsersSpreadsheet(home_->path());

        QVERIFY(openAsTheUser(own));
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindow(usersSpreadsheetTitle()), 20000);
        const OfficeProbe probe;
        probe.changeContents(own);
        application->quit();
        QVERIFY(!application->visible()); // the user's window is not the program's
        link.leave();

        QVERIFY(!visibleWindow(kWorkbookTitle));
        QVERIFY(!office::officeProcesses(home_->path()).isEmpty());
        QCOMPARE(probe.documentsOf(own), 1);
        QVERIFY(visibleWindow(usersSpreadsheetTitle()));
        probe.forgetChanges(own);
    });
}

// Frozen while it holds a document of the user's, the office is reported
// and left as it is, though the program never showed anything in it.
void OfficeLifeTest::aStoppedOfficeWithTheUsersDocumentIsLeftAlone()
{
    failingOnException([&] {
        // It loads no workbook: still starting, it is given as long.
        const ApplicationLimits limits{
            .firstCheck = 500ms, .checkInterval = 500ms, .unanswered = 4000ms, .starting = 4000ms};
        ThreadedSpreadsheetLink link(office::makeOfficeBackend({.limits = limits}));
        const std::unique_ptr<SpreadsheetApplication> hidden = link.create();
        OfficeProbe probe;
        probe.watchLoads();
        const QString own = writeUsersSpreadsheet(home_->path());
        QVERIFY(openAsTheUser(own));
        QTRY_VERIFY_WITH_TIMEOUT(probe.sawLoaded(own), 20000);
        // A call on the program's own connection: by its answer, the office's
        // word of the new document has come that way too.
        QVERIFY(!hidden->visible());
        const QList<pid_t> office = office::officeProcesses(home_->path());
        for (const pid_t process : office)
            kill(process, SIGSTOP);
        const auto thaw = qScopeGuard([&] {
            for (const pid_t process : office)
                kill(process, SIGCONT);
        });

        try {
            hidden->openWorkbook(workbook_, readWorkbookPasswords(sampleInstallation()));
            QFAIL("a stopped office opened the workbook");
        } catch (const SpreadsheetError& error) {
            QVERIFY2(error.notAnswering(), qPrintable(error.message()));
            QCOMPARE(error.message(),
                     QStringLiteral("LibreOffice no ha respondido en 4 segundos. Sigue abierto, con los "
                                    "libros que usted tenía en él."));
        }
        QCOMPARE(office::officeProcesses(home_->path()), office);
    });
}

// The office that the program starts keeps the office's recovery on: after
// a crash, the next start of the office offers what was changed and not
// saved there, a new spreadsheet of the user's as a workbook of the
// program's.
void OfficeLifeTest::aCrashOfTheProgramsOfficeLosesNothingToRecover_data()
{
    QTest::addColumn<bool>("usersNewSpreadsheet");
    QTest::addColumn<QString>("title");
    QTest::newRow("the user's new spreadsheet") << true << "Untitled 1";
    QTest::newRow("a workbook of the program's") << false << "1000UNID.xls";
}

void OfficeLifeTest::aCrashOfTheProgramsOfficeLosesNothingToRecover()
{
    failingOnException([&] {
        QFETCH(bool, usersNewSpreadsheet);
        QFETCH(QString, title);
        crashWithChanges(usersNewSpreadsheet, title);
    });
}

// After a crash, the office that the program starts next offers its
// recovery first. The program's command waits while the user answers, and
// tells of the office's window meanwhile; then the workbook that the
// recovery brought back is the one brought forward, not a second copy.
void OfficeLifeTest::aRecoveryAtTheOfficesStartIsAnsweredFirstAndItsWorkbookBroughtForward()
{
    failingOnException([&] {
        crashWithChanges(false, QStringLiteral("1000UNID.xls"));
        if (QTest::currentTestFailed())
            return;
        for (const pid_t process : office::officeProcesses(home_->path()))
            kill(process, SIGKILL);
        QTRY_VERIFY(office::officeProcesses(home_->path()).isEmpty());

        office::OfficeLaunch launch;
        launch.windowOf = windowOfProcessGroup;
        ThreadedSpreadsheetLink link(office::makeOfficeBackend(launch));
        QList<std::optional<QString>> told;
        link.setAwaitingUserNotice([&](const std::optional<QString>& window) { told.append(window); });
        link.startEarly();
        QTRY_VERIFY_WITH_TIMEOUT(recoveryWindow(), 30000);
        const QString recoveryTitle = recoveryWindow()->title;

        // The user answers the office while the program's command waits: Start,
        // the workbook's password, and Finish once the recovery is done. The
        // recovery's buttons by their keys (in the GTK look, Return goes to
        // its list of documents when that holds the keyboard); the password's
        // by Return, its default (the GTK look gives its OK no key).
        const QString password = *readWorkbookPasswords(sampleInstallation()).toOpen;
        const XWindow recovery = *recoveryWindow();
        const auto start = [&] {
            std::optional<XWindow> asking;
            eventually([&] {
                asking = visibleWindowMatching(QStringLiteral("Enter Password"));
                if (!asking)
                    typeKeys(recovery, {"alt+s"});
                return asking.has_value();
            });
            return asking;
        };
        const auto givePassword = [&](const XWindow& asking) {
            typeKeys(asking, {"ctrl+a"});
            typeText(asking, password);
            typeKeys(asking, {"Return"});
        };
        std::future<bool> answered = std::async(std::launch::async, [&] {
            QThread::sleep(2);
            const std::optional<XWindow> asking = start();
            const bool done = asking && answerUntilGone(*asking, [&] { givePassword(*asking); })
                              && answerUntilGone(recovery, [&] { typeKeys(recovery, {"alt+f"}); });
            // Unanswered, the office would hold the program's command for
            // ever: ended, it fails the command.
            if (!done) {
                for (const pid_t process : office::officeProcesses(home_->path()))
                    kill(process, SIGKILL);
            }
            return done;
        });
        const std::unique_ptr<SpreadsheetApplication> application = showWorkbook(link);
        QVERIFY(answered.get());

        QVERIFY2(told.size() >= 2 && told.first() == recoveryTitle && told.last() == std::nullopt,
                 qPrintable(QString::number(told.size())));
        QCOMPARE(OfficeProbe().documentsOf(workbook_), 1);
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindow(kWorkbookTitle), 10000);
    });
}

void OfficeLifeTest::crashWithChanges(bool usersNewSpreadsheet, const QString& title)
{
    ThreadedSpreadsheetLink link(office::makeOfficeBackend());
    std::unique_ptr<SpreadsheetApplication> application;
    if (usersNewSpreadsheet) {
        application = link.create();
        QVERIFY(newSpreadsheetAsTheUser());
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindow(title + QStringLiteral(" - LibreOffice Calc")), 20000);
    } else {
        application = showWorkbook(link);
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindow(kWorkbookTitle), 20000);
    }
    OfficeProbe().changeContents(usersNewSpreadsheet ? QString() : workbook_);

    // The office itself; its launcher stays, to start it again.
    for (const pid_t process : office::officeProcesses(home_->path())) {
        if (office::isOfficeItself(process))
            crashWhileIdle(process);
    }
    // The crashing office offers to save what it holds; saved, it starts
    // again, and offers it back.
    QTRY_VERIFY_WITH_TIMEOUT(recoveryWindow(), 20000);
    const XWindow crashing = *recoveryWindow();
    // Its OK saves; in the GTK look, Return goes to the list when it holds
    // the keyboard.
    QVERIFY(answerUntilGone(crashing, [&] { typeKeys(crashing, {"alt+o"}); }));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(recoveryList(home_->path()).value(title)), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(recoveryWindow(crashing.owner), 30000);
}

QTEST_GUILESS_MAIN(OfficeLifeTest)
#include "test_office_life.moc"
