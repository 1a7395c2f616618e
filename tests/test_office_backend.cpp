// How creating an application object fails when the office cannot serve.
// No office runs here: each case points the backend at a program that is not one.

#include "office/public/office_backend.h"
#include "support/stand_in_office.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <future>

#include <unistd.h>

using namespace tarbo;
using tarbo::test::StandInOffice;
using namespace std::chrono_literals;

namespace {

// A launch of `program` whose start may take `bound` to answer.
office::OfficeLaunch launchOf(const QString& program, std::chrono::milliseconds bound)
{
    return {.program = program, .limits = {.starting = bound}};
}

QString creationFailure(SpreadsheetLink& backend, SpreadsheetError::Kind* kind = nullptr)
{
    try {
        backend.create();
        return QString();
    } catch (const SpreadsheetError& error) {
        if (kind)
            *kind = error.cannotStart() ? SpreadsheetError::Kind::CannotStart : SpreadsheetError::Kind::Failed;
        return error.message();
    }
}

} // namespace

class OfficeBackendTest : public QObject {
    Q_OBJECT

private slots:
    void createFailsWithTheReason_data();
    void createFailsWithTheReason();
    void anOfficeThatCannotStartIsToldInItsOwnWordsAndTriedAgain_data();
    void anOfficeThatCannotStartIsToldInItsOwnWordsAndTriedAgain();
    void anOfficeThatEndsOnceIsStartedAgainWithinTheSameBound();
    void anOfficeWaitingForItsUserInAWindowHasNoBoundMeanwhile();
    void afterLeavingNoOfficeIsStarted();
    void leavingKillsAnOfficeThatNeverAnsweredAndSaysWhy();
};

void OfficeBackendTest::createFailsWithTheReason_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("reason");

    QTest::newRow("no office installed") << QString() << spreadsheetNotInstalled();
    QTest::newRow("office cannot be run") << "/nonexistent/soffice"
                                          << "No se puede ejecutar el programa de LibreOffice /nonexistent/soffice.";
}

void OfficeBackendTest::createFailsWithTheReason()
{
    QFETCH(QString, program);
    QFETCH(QString, reason);
    const std::unique_ptr<SpreadsheetLink> backend = office::makeOfficeBackend(launchOf(program, 2s));

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(creationFailure(*backend), reason);
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
}

// An office that ends before it answers has not started, whatever its exit
// status says (LibreOffice's own is 0 when it cannot reach a display); one
// that ends with 0 may have handed over to an office running before, and
// is given a moment for that. Such an office is started once more at once;
// when that one ends too, the user hears of it within two seconds of its
// end, with what to do and the office's last words. One that never answers
// is waited for as long as the start's bound. After an office that could
// not start, the next creation starts it again (twice, if need be).
void OfficeBackendTest::anOfficeThatCannotStartIsToldInItsOwnWordsAndTriedAgain_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("startBoundMs");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("cannotStart");
    QTest::addColumn<int>("withinMs");

    const QString ended = QStringLiteral(
        "LibreOffice se ha cerrado antes de estar listo. Vuelva a intentarlo: TARBO lo iniciará de nuevo. Si vuelve a "
        "ocurrir, abra LibreOffice Calc desde el menú del escritorio para ver si arranca.");
    const QString itsLines = QStringLiteral("\n\nLo último que ha escrito LibreOffice:\n");
    QTest::newRow("prints its reason and exits 1")
        << QByteArray("echo 'Warning: failed to launch javaldx'\nsleep 0.5\n"
                      "echo \"X11 error: Can't open display: :77\" >&2\nexit 1\n")
        << 30000 << ended + itsLines + "Warning: failed to launch javaldx\nX11 error: Can't open display: :77" << true
        << 2 * 500 + 1000;
    QTest::newRow("ends at once with 0, saying nothing")
        << QByteArray("exit 0\n") << 30000 << ended << true << 2 * 1500 + 1000;
    QTest::newRow("says more lines than are kept")
        << QByteArray("for i in 1 2 3 4 5 6 7 8 9; do echo \"linea $i\"; done\nexit 3\n") << 30000
        << ended + itsLines + "linea 4\nlinea 5\nlinea 6\nlinea 7\nlinea 8\nlinea 9" << true << 1000;
    QTest::newRow("never answers") << QByteArray("exec sleep 60\n") << 2000
                                   << "LibreOffice no ha respondido en 2 segundos." << false << 2000 + 1000;
}

void OfficeBackendTest::anOfficeThatCannotStartIsToldInItsOwnWordsAndTriedAgain()
{
    QFETCH(QByteArray, body);
    QFETCH(int, startBoundMs);
    QFETCH(QString, said);
    QFETCH(bool, cannotStart);
    QFETCH(int, withinMs);
    const StandInOffice office(body);
    const std::unique_ptr<SpreadsheetBackend> backend =
        office::makeOfficeBackend(launchOf(office.program(), std::chrono::milliseconds(startBoundMs)));

    for (int attempt = 1; attempt <= 2; ++attempt) {
        QElapsedTimer clock;
        clock.start();
        SpreadsheetError::Kind kind = SpreadsheetError::Kind::Failed;
        QCOMPARE(creationFailure(*backend, &kind), said);
        QCOMPARE(kind == SpreadsheetError::Kind::CannotStart, cannotStart);
        QVERIFY2(clock.elapsed() < withinMs, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(office.starts(), cannotStart ? 2 * attempt : 1);
    }
    backend->leave();
}

// The office started once more after an end before its answer has what is
// left of the start's bound, not a bound of its own: the user waits no
// longer than for one start. The first end is not told of.
void OfficeBackendTest::anOfficeThatEndsOnceIsStartedAgainWithinTheSameBound()
{
    const StandInOffice office("if [ ! -e \"$0.terminado\" ]; then\n"
                               "  touch \"$0.terminado\"; sleep 1.5\n"
                               "  echo 'X Error of failed request:  BadWindow (invalid Window parameter)' >&2\n"
                               "  exit 1\n"
                               "fi\n"
                               "exec sleep 60\n");
    const std::unique_ptr<SpreadsheetBackend> backend = office::makeOfficeBackend(launchOf(office.program(), 3s));

    QElapsedTimer clock;
    clock.start();
    const QString failure = creationFailure(*backend);
    QCOMPARE(failure, QStringLiteral("LibreOffice no ha respondido en 3 segundos."));
    QCOMPARE(office.starts(), 2);
    // From the first start: a bound of its own would have ended 1.5 s later.
    QVERIFY2(clock.elapsed() >= 3000 && clock.elapsed() < 3000 + 1000, qPrintable(QString::number(clock.elapsed())));
    backend->leave();
}

// Its document recovery, or a question about its profile: while a process of
// the office shows its user a window, it is waited for whatever the start's
// bound; once the window has gone, it has the bound again from then.
void OfficeBackendTest::anOfficeWaitingForItsUserInAWindowHasNoBoundMeanwhile()
{
    const StandInOffice office("exec sleep 60\n");
    QElapsedTimer clock;
    std::atomic<qint64> askedAboutGroup = 0;
    office::OfficeLaunch launch = launchOf(office.program(), 1s);
    launch.windowOf = [&](qint64 group) -> std::optional<QString> {
        askedAboutGroup = group;
        return clock.elapsed() < 2500 ? std::optional(QStringLiteral("Recuperación de documentos")) : std::nullopt;
    };
    const std::unique_ptr<SpreadsheetBackend> backend = office::makeOfficeBackend(launch);
    clock.start();

    std::future<QString> creation = std::async(std::launch::async, [&] { return creationFailure(*backend); });
    QTRY_COMPARE(backend->windowAwaitingUser(), std::optional(QStringLiteral("Recuperación de documentos")));
    QCOMPARE(getpgid(static_cast<pid_t>(askedAboutGroup.load())), askedAboutGroup.load()); // the office's own group

    QVERIFY(creation.wait_for(10s) == std::future_status::ready);
    // The window was last seen a look before it went.
    const qint64 lastSeen = 2500 - launch.limits.windowLook.count();
    QVERIFY2(clock.elapsed() >= lastSeen + 1000 && clock.elapsed() < 2500 + 1000 + 1500,
             qPrintable(QString::number(clock.elapsed())));
    const QString failure = creation.get();
    QCOMPARE(failure, QStringLiteral("LibreOffice no ha respondido en 1 segundos."));
    QCOMPARE(backend->windowAwaitingUser(), std::nullopt);
    // What the office asks its user is the user's to answer: leaving the
    // program does not end an office that asks it.
    backend->leave();
}

// Leaving stops every start: a creation still waiting for the office gives
// up, and none after it starts another office that nobody would end.
void OfficeBackendTest::afterLeavingNoOfficeIsStarted()
{
    // An "office" that writes down each start and never answers.
    const StandInOffice office("exec sleep 60\n");
    const std::unique_ptr<SpreadsheetBackend> backend = office::makeOfficeBackend(launchOf(office.program(), 30s));
    const auto creation = [&] { return creationFailure(*backend); };

    backend->startEarly();
    std::future<QString> waiting = std::async(std::launch::async, creation);
    QTRY_COMPARE(office.starts(), 1);
    backend->leave();

    QVERIFY(waiting.wait_for(5s) == std::future_status::ready);
    QVERIFY(!waiting.get().isEmpty());
    QCOMPARE(creation(), programEnding());
    QCOMPARE(office.starts(), 1);
}

// An office that this run started, that never answered and never showed
// anything, holds nothing to lose: leaving kills it at once, not at the
// leaving bound, and the log says why.
void OfficeBackendTest::leavingKillsAnOfficeThatNeverAnsweredAndSaysWhy()
{
    const StandInOffice office("echo $$ > \"$0.pid\"\nexec sleep 60\n");
    const std::unique_ptr<SpreadsheetBackend> backend = office::makeOfficeBackend(launchOf(office.program(), 30s));
    backend->startEarly();
    QFile pidFile(office.program() + QStringLiteral(".pid"));
    QTRY_VERIFY(QFileInfo(pidFile).size() > 0);
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const pid_t started = pid_t(pidFile.readAll().trimmed().toInt());
    QCOMPARE(backend->stage(), ApplicationStage::Starting);
    QLoggingCategory::setFilterRules(QStringLiteral("tarbo.office.debug=true"));
    const auto quiet = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression(QStringLiteral("^the office %1: leaving -> ended: it gives no answer, and "
                                                           "never showed anything$")
                                                .arg(started)));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^killed the office %1$").arg(started)));

    QElapsedTimer clock;
    clock.start();
    backend->leave();

    QVERIFY2(clock.elapsed() < backend->limits().leaving.count() / 2, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(backend->stage(), ApplicationStage::Ended);
    QTRY_VERIFY(!office::processRuns(started));
}

QTEST_GUILESS_MAIN(OfficeBackendTest)
#include "test_office_backend.moc"
