// What Abrir tells the user when a workbook cannot be opened, through the
// link and the office plugin as the program uses them: one sentence naming
// the workbook, then why, each said once. The cases with an office start
// one of their own, on a profile of this file.

#include "office/public/office_backend.h"
#include "spreadsheet/threaded_spreadsheet_link.h"
#include "support/failing_on_exception.h"
#include "support/stand_in_office.h"
#include "support/test_installation.h"
#include "support/users_office.h"
#include "workbooks/open_procedure.h"
#include "workbooks/workbook_password.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

using namespace tarbo;
using namespace tarbo::test;
using namespace std::chrono_literals;

namespace {

// A pointer held in memory only. The procedure needs one to run, and no case here checks it, so it
// just remembers the last shape set.
class Pointer : public MousePointer {
public:
    void setHourglass() override { hourglass_ = true; }
    void setDefault() override { hourglass_ = false; }
    bool isHourglass() const override { return hourglass_; }

private:
    bool hourglass_ = false;
};

// Decides the program to launch: an empty name for NotInstalled, a script that exits with 1 for
// CannotStart, and the launch's own default for Installed.
enum class Office { NotInstalled, CannotStart, Installed };
// How the office is met: its workbook is opened as it would be, or (Frozen)
// a workbook is shown first and the office then stops before the next.
enum class Met { AsItIs, Frozen };

const QString kUnidades = QStringLiteral("/Excel/1000UNID.xls");
// Opened only by the frozen case, which shows kUnidades first, so that the call left unanswered
// concerns a second workbook.
const QString kAritmetica = QStringLiteral("/Excel/1100ARIT.xls");
const QString kDamaged = QStringLiteral("/Excel/ROTO.xls");
// Must stay absent: initTestCase creates the other three names in the installation but not this
// one.
const QString kMissing = QStringLiteral("/Excel/NOEXISTE.xls");
// A call that goes unanswered this long means a frozen office here.
constexpr std::chrono::seconds kUnanswered{3};

} // namespace

// QTest columns keep their values by metatype, so both enums need this before addColumn and QFETCH
// can use them. It specialises a Qt template and therefore stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Office)
Q_DECLARE_METATYPE(Met)

class OpenFailuresTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void eachFailureIsToldInOneSentenceAndItsReason_data();
    void eachFailureIsToldInOneSentenceAndItsReason();

private:
    void endOffices() const;

    QTemporaryDir home_;
    QTemporaryDir installation_;
};

// Builds the profile and the installation once for all rows. The rows only read the workbooks, so
// their order does not matter for the files.
void OpenFailuresTest::initTestCase()
{
    QVERIFY(home_.isValid() && installation_.isValid());
    // An office started later inherits this environment. With XDG_CONFIG_HOME still set, its
    // settings could go outside the temporary home, and endOffices looks for processes by that
    // home.
    qputenv("HOME", QFile::encodeName(home_.path()));
    qunsetenv("XDG_CONFIG_HOME");
    QVERIFY(giveProfileItsFirstDay(home_.path()));

    // The sample installation's workbooks, and bytes that are no spreadsheet
    // under a workbook's name.
    QVERIFY(QDir().mkpath(installation_.filePath(QStringLiteral("Excel"))));
    for (const QString& workbook : {kUnidades, kAritmetica})
        QVERIFY(QFile::copy(sampleInstallation() + workbook, installation_.path() + workbook));
    // The content is random and differs between runs, so the row relies only on its not being a
    // spreadsheet. The file is flushed and closed when the object goes out of scope.
    QFile damaged(installation_.path() + kDamaged);
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    for (int i = 0; i < 4096; ++i)
        damaged.putChar(char(QRandomGenerator::global()->generate()));
}

// Runs after each row, and so also covers a frozen case whose first opening fails before the guard
// in the test body exists.
void OpenFailuresTest::cleanup()
{
    endOffices();
}

// Whatever office a case left, stopped or not.
void OpenFailuresTest::endOffices() const
{
    // SIGKILL ends a stopped process too, whereas SIGTERM would stay pending until the process was
    // continued.
    for (const pid_t process : office::officeProcesses(home_.path()))
        kill(process, SIGKILL);
    // kill returns before the process is gone. Waiting here keeps the next row from meeting the
    // office of this one.
    QTRY_VERIFY(office::officeProcesses(home_.path()).isEmpty());
}

void OpenFailuresTest::eachFailureIsToldInOneSentenceAndItsReason_data()
{
    QTest::addColumn<Office>("office");
    QTest::addColumn<Met>("met");
    QTest::addColumn<QString>("workbook");
    // False passes the same wrong text for both passwords.
    QTest::addColumn<bool>("rightPassword");
    // The answer given when the procedure asks whether a folder can be written. No file permission
    // is changed.
    QTest::addColumn<bool>("writableInstallation");
    QTest::addColumn<QString>("message"); // {app}: the installation's folder

    QTest::newRow("no office") << Office::NotInstalled << Met::AsItIs << kUnidades << true << true
                               << "No se ha podido abrir el libro 1000UNID.xls.\n\nLibreOffice Calc no está instalado "
                                  "en este equipo. Para instalarlo, escriba en una terminal:\nsudo apt install "
                                  "libreoffice-calc";
    QTest::newRow("an office that cannot start")
        << Office::CannotStart << Met::AsItIs << kUnidades << true << true
        << "No se ha podido abrir el libro 1000UNID.xls.\n\nLibreOffice se ha cerrado antes de estar listo. Vuelva a "
           "intentarlo: TARBO lo iniciará de nuevo. Si vuelve a ocurrir, abra LibreOffice Calc desde el menú del "
           "escritorio para ver si arranca.\n\nLo último que ha escrito LibreOffice:\nX11 error: Can't open display: "
           ":77";
    QTest::newRow("a damaged workbook")
        << Office::Installed << Met::AsItIs << kDamaged << true << true
        << "No se ha podido abrir el libro ROTO.xls.\n\nEl archivo está dañado o no es un libro de cálculo.";
    QTest::newRow("a missing workbook")
        << Office::Installed << Met::AsItIs << kMissing << true << true
        << "No se ha podido abrir el libro NOEXISTE.xls.\n\nNo está en la carpeta {app}/Excel, o no se puede leer.";
    QTest::newRow("a wrong password")
        << Office::Installed << Met::AsItIs << kUnidades << false << true
        << "No se ha podido abrir el libro 1000UNID.xls.\n\nLa contraseña no es válida para este libro.";
    QTest::newRow("a read-only installation without a user folder")
        << Office::Installed << Met::AsItIs << kUnidades << true << false
        << "No se ha podido abrir el libro 1000UNID.xls.\n\nLa instalación es de solo lectura y esta sesión no tiene "
           "carpeta de datos donde copiarlo.";
    // Last: the stopped office, killed, may leave something to recover.
    QTest::newRow("a frozen office") << Office::Installed << Met::Frozen << kAritmetica << true << true
                                     << "No se ha podido abrir el libro 1100ARIT.xls.\n\nLibreOffice no ha respondido "
                                        "en 3 segundos. Sigue abierto, con los libros que usted tenía en él.";
}

// Each row builds its own link and procedure, opens the workbook and compares the whole message,
// so a reason told twice or a missing paragraph fails as well as a wrong word.
void OpenFailuresTest::eachFailureIsToldInOneSentenceAndItsReason()
{
    failingOnException([&] {
        QFETCH(Office, office);
        QFETCH(Met, met);
        QFETCH(QString, workbook);
        QFETCH(bool, rightPassword);
        QFETCH(bool, writableInstallation);
        QFETCH(QString, message);
        const StandInOffice cannotStart("echo \"X11 error: Can't open display: :77\" >&2\nexit 1\n");
        // The limit is also part of the expected text: kUnanswered is 3, and the frozen row
        // expects "en 3 segundos". Change both together.
        office::OfficeLaunch launch{.limits = {.firstCheck = 500ms, .checkInterval = 500ms, .unanswered = kUnanswered}};
        if (office != Office::Installed)
            launch.program = office == Office::CannotStart ? cannotStart.program() : QString();
        // Declared before the application and the guard, so it is destroyed after them: at the end
        // the offices are killed first, then the application goes, then the link.
        ThreadedSpreadsheetLink link(office::makeOfficeBackend(launch));
        Pointer pointer;
        const WorkbookPasswords passwords =
            rightPassword ? readWorkbookPasswords(sampleInstallation()) : WorkbookPasswords{"no-es-esta", "no-es-esta"};
        std::unique_ptr<SpreadsheetApplication> application;
        // The empty second argument means no user data folder. With the predicate answering false,
        // there is then nowhere to put a copy, which is the read-only row.
        OpenProcedure procedure(
            {link, pointer,
             UserWorkbooks(installation_.path(), {}, [&](const QString&) { return writableInstallation; }), passwords},
            application);
        if (met == Met::Frozen) {
            // This opening has to succeed, as it starts the office that is stopped next. It stands
            // outside the try, so a failure here is not taken for the expected one.
            procedure.open(kUnidades);
            // SIGSTOP leaves the process alive but silent, so the next call runs into the time
            // limit instead of finding a closed office.
            for (const pid_t process : office::officeProcesses(home_.path()))
                kill(process, SIGSTOP);
        }
        // A stopped office would hold the link's leaving up.
        const auto ended = qScopeGuard([&] { endOffices(); });

        try {
            procedure.open(workbook);
            QFAIL("the workbook opened");
        } catch (const SpreadsheetError& error) {
            // replace changes the string in place, hence the copy. Only the missing workbook's row
            // holds {app}; the others pass through unchanged.
            QCOMPARE(error.message(), QString(message).replace(QStringLiteral("{app}"), installation_.path()));
        }
    });
}

// No widget is made here, so the main without a GUI application is enough and the test needs no
// display.
QTEST_GUILESS_MAIN(OpenFailuresTest)
#include "test_open_failures.moc"
