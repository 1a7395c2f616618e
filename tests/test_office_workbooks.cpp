// The office backend on the real office, under a private X server. One office serves
// the whole file; the tests run in order and share it, as the program does.

#include "office/public/office_backend.h"
#include "office/public/workbook_writer.h"
#include "support/failing_on_exception.h"
#include "support/office_probe.h"
#include "support/test_installation.h"
#include "support/users_office.h"
#include "workbooks/workbook_password.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <thread>

using namespace tarbo;
using namespace tarbo::test;

namespace {

// The fixtures' own password, not the installation's.
const QString kTestPassword = QStringLiteral("prueba-7319");
const QString kFirst = QStringLiteral("PRUEBA.xls");
const QString kSecond = QStringLiteral("SEGUNDO.xls");
const QString kNotAWorkbook = QStringLiteral("ROTO.xls");

QString titleOf(const QString& file)
{
    return QStringLiteral("TARBO - ") + file;
}

} // namespace

class OfficeWorkbooksTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void createGivesAHiddenApplication();
    void openShowsTheWorkbookEditableUnderTheCaption();
    void openingTheSameWorkbookAgainKeepsOneWindow();
    void aWorkbookTheUserHasOpenIsBroughtForwardNotLoadedAgain_data();
    void aWorkbookTheUserHasOpenIsBroughtForwardNotLoadedAgain();
    void aWorkbookMadeReadyIsTheOneItsOpeningShows();
    void makingAnotherReadyClosesTheOneBefore();
    void theSampleWorkbooksOpenEditableWithTheInstallationPassword();
    void showCommandBarShowsTheToolbar_data();
    void showCommandBarShowsTheToolbar();
    void showCommandBarRefusesAnUnknownBar();
    void openFailsQuicklyAndLeavesNoDialog_data();
    void openFailsQuicklyAndLeavesNoDialog();
    void aWorkbookThatCannotBeMadeReadyLeavesNothing_data();
    void aWorkbookThatCannotBeMadeReadyLeavesNothing();
    void aWorkbookMadeReadyWithAWrongPasswordToModifyFailsItsOpening();
    void aLockLeftByTheSameUserIsPassedOver();
    void closingItsWindowsMakesAnApplicationInvisible();
    void aKilledOfficeFailsAndTheNextCreateStartsAnother();
    void quitKeepsAWorkbookWithUnsavedChangesOnCancel();
    void quitClosesTheWindowsAndLeavingEndsTheOffice();
    void cleanupTestCase();

private:
    QString workbook(const QString& file) const { return installation_.filePath(QStringLiteral("Excel/") + file); }
    WorkbookPasswords passwords() const { return readWorkbookPasswords(installation_.path()); }
    // A new application object, visible and titled, that has opened `path`
    // (a file of the installation's workbooks, when given by its name only).
    std::unique_ptr<SpreadsheetApplication> shownApplication(const QString& path);

    QTemporaryDir home_;
    QTemporaryDir installation_;
    std::unique_ptr<SpreadsheetBackend> backend_;
    std::unique_ptr<OfficeProbe> probe_;
    std::unique_ptr<SpreadsheetApplication> shown_; // the application whose window the user keeps
};

void OfficeWorkbooksTest::initTestCase()
{
    failingOnException([&] {
        QVERIFY(home_.isValid() && installation_.isValid());
        // The office keeps its profile in the home folder: this file gets a new one.
        qputenv("HOME", QFile::encodeName(home_.path()));
        qunsetenv("XDG_CONFIG_HOME");
        QVERIFY(giveProfileItsFirstDay(home_.path()));

        QFile settings(installation_.filePath(QStringLiteral("tarbo.ini")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[Libros]\nContrasena=" + kTestPassword.toUtf8() + "\n");
        settings.close();
        QVERIFY(QDir().mkpath(installation_.filePath(QStringLiteral("Excel"))));

        backend_ = office::makeOfficeBackend();
        backend_->create(); // starts the office, so that it is this program's
        office::ProtectedWorkbookWriter writer;
        for (const QString& file : {kFirst, kSecond})
            writer.write(workbook(file), {{QStringLiteral("Libro de prueba"), file}}, kTestPassword);
        // Bytes that are no spreadsheet, under a workbook's name: the office
        // would take them for text and ask how to import them.
        QFile damaged(workbook(kNotAWorkbook));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        for (int i = 0; i < 4096; ++i)
            damaged.putChar(char(QRandomGenerator::global()->generate()));
        damaged.close();
        probe_ = std::make_unique<OfficeProbe>();
    });
}

void OfficeWorkbooksTest::createGivesAHiddenApplication()
{
    failingOnException([&] {
        const std::unique_ptr<SpreadsheetApplication> application = backend_->create();
        QVERIFY(!application->visible());
        QVERIFY(visibleWindowTitles().isEmpty());
    });
}

std::unique_ptr<SpreadsheetApplication> OfficeWorkbooksTest::shownApplication(const QString& path)
{
    std::unique_ptr<SpreadsheetApplication> application = backend_->create();
    application->setVisible(true);
    application->setCaption(QStringLiteral("TARBO"));
    application->openWorkbook(path.contains(QLatin1Char('/')) ? path : workbook(path), passwords());
    return application;
}

void OfficeWorkbooksTest::openShowsTheWorkbookEditableUnderTheCaption()
{
    failingOnException([&] {
        shown_ = shownApplication(kFirst);

        // The window and nothing else: no password dialog, no other question.
        QTRY_COMPARE(visibleWindowTitles(), QStringList{titleOf(kFirst)});
        QVERIFY(shown_->visible());
        QVERIFY(!probe_->isReadOnly(workbook(kFirst)));

        shown_->setCaption(QStringLiteral("Manual"));
        QTRY_COMPARE(visibleWindowTitles(), QStringList{QStringLiteral("Manual - ") + kFirst});
        shown_->setCaption(QStringLiteral("TARBO"));
        QTRY_COMPARE(visibleWindowTitles(), QStringList{titleOf(kFirst)});

        shown_->setVisible(false);
        QTRY_VERIFY(visibleWindowTitles().isEmpty());
        QVERIFY(!shown_->visible());
        shown_->setVisible(true);
        QTRY_COMPARE(visibleWindowTitles(), QStringList{titleOf(kFirst)});
    });
}

void OfficeWorkbooksTest::openingTheSameWorkbookAgainKeepsOneWindow()
{
    failingOnException([&] {
        shown_->openWorkbook(workbook(kFirst), passwords());

        QCOMPARE(probe_->documentsOf(workbook(kFirst)), 1);
        QCOMPARE(visibleWindowTitles(), QStringList{titleOf(kFirst)});
    });
}

void OfficeWorkbooksTest::aWorkbookTheUserHasOpenIsBroughtForwardNotLoadedAgain_data()
{
    QTest::addColumn<bool>("savedThere");
    QTest::newRow("opened from its file") << false;
    QTest::newRow("saved under its name") << true;
}

// However the user's document came to hold the file, opening the file
// shows that document, under the caption, instead of a second copy.
void OfficeWorkbooksTest::aWorkbookTheUserHasOpenIsBroughtForwardNotLoadedAgain()
{
    failingOnException([&] {
        QFETCH(bool, savedThere);
        const QString own = writeUsersSpreadsheet(home_.path());
        const QString file = savedThere ? home_.filePath(QStringLiteral("guardado.fods")) : own;
        QVERIFY(openAsTheUser(own));
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindow(usersSpreadsheetTitle()), 20000);
        if (savedThere)
            probe_->saveAs(own, file);

        const std::unique_ptr<SpreadsheetApplication> application = shownApplication(file);

        QCOMPARE(probe_->documentsOf(file), 1);
        QTRY_VERIFY(visibleWindow(titleOf(QFileInfo(file).fileName())));
        probe_->closeAsUser(file);
        QTRY_COMPARE(visibleWindowTitles(), QStringList{titleOf(kFirst)});
    });
}

// Made ready beforehand, a workbook waits hidden; its opening then makes
// that very document editable, titles it and shows it.
void OfficeWorkbooksTest::aWorkbookMadeReadyIsTheOneItsOpeningShows()
{
    failingOnException([&] {
        backend_->prepareWorkbook(workbook(kSecond), passwords());
        QCOMPARE(probe_->documentsOf(workbook(kSecond)), 1);
        QCOMPARE(visibleWindowTitles(), QStringList{titleOf(kFirst)});
        OfficeProbe loads;
        loads.watchLoads();

        const std::unique_ptr<SpreadsheetApplication> application = shownApplication(kSecond);

        QTRY_VERIFY(visibleWindow(titleOf(kSecond)));
        QCOMPARE(probe_->documentsOf(workbook(kSecond)), 1);
        QVERIFY(!loads.sawLoaded(workbook(kSecond)));
        QVERIFY(!probe_->isReadOnly(workbook(kSecond)));
        // The program's own, not one the user had open: quitting closes it.
        application->quit();
        QCOMPARE(probe_->documentsOf(workbook(kSecond)), 0);
        QTRY_COMPARE(visibleWindowTitles(), QStringList{titleOf(kFirst)});
    });
}

// One workbook is kept ready at a time; one the office holds already is not
// loaded again.
void OfficeWorkbooksTest::makingAnotherReadyClosesTheOneBefore()
{
    failingOnException([&] {
        backend_->prepareWorkbook(workbook(kSecond), passwords());
        QCOMPARE(probe_->documentsOf(workbook(kSecond)), 1);

        backend_->prepareWorkbook(workbook(kFirst), passwords());

        QCOMPARE(probe_->documentsOf(workbook(kSecond)), 0);
        QCOMPARE(probe_->documentsOf(workbook(kFirst)), 1);
        QCOMPARE(visibleWindowTitles(), QStringList{titleOf(kFirst)});
    });
}

void OfficeWorkbooksTest::theSampleWorkbooksOpenEditableWithTheInstallationPassword()
{
    failingOnException([&] {
        // A copy: the sample installation stays as the build laid it out.
        const QString sample = installation_.filePath(QStringLiteral("1000UNID.xls"));
        QVERIFY(QFile::copy(sampleInstallation() + QStringLiteral("/Excel/1000UNID.xls"), sample));
        const std::unique_ptr<SpreadsheetApplication> application = backend_->create();

        application->openWorkbook(sample, readWorkbookPasswords(sampleInstallation()));

        QVERIFY(!probe_->isReadOnly(sample));
        probe_->closeAsUser(sample);
    });
}

void OfficeWorkbooksTest::showCommandBarShowsTheToolbar_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("resource");
    QTest::newRow("Standard") << "Standard"
                              << "private:resource/toolbar/standardbar";
    QTest::newRow("Formatting") << "Formatting"
                                << "private:resource/toolbar/formatobjectbar";
}

void OfficeWorkbooksTest::showCommandBarShowsTheToolbar()
{
    failingOnException([&] {
        QFETCH(QString, name);
        QFETCH(QString, resource);
        const std::optional<XWindow> shown = visibleWindow(titleOf(kFirst));
        QVERIFY(shown);
        if (shown->geometry.width() < 200) // no room for a toolbar
            resizeAsWindowManager(*shown, {1000, 700});
        QTRY_VERIFY(probe_->toolbarShows(workbook(kFirst), resource));
        probe_->hideToolbar(workbook(kFirst), resource);
        QTRY_VERIFY(!probe_->toolbarShows(workbook(kFirst), resource));

        shown_->showCommandBar(name);

        QVERIFY(probe_->toolbarShows(workbook(kFirst), resource));
    });
}

void OfficeWorkbooksTest::showCommandBarRefusesAnUnknownBar()
{
    QVERIFY_THROWS_EXCEPTION(SpreadsheetError, shown_->showCommandBar(QStringLiteral("Drawing")));
}

void OfficeWorkbooksTest::openFailsQuicklyAndLeavesNoDialog_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("toOpen");
    QTest::addColumn<QString>("toModify");
    QTest::addColumn<QString>("reason");
    // The reason alone: the workbook's name is the open procedure's to say.
    const QString wrongPassword = QStringLiteral("La contraseña no es válida para este libro.");
    QTest::newRow("wrong password") << kSecond << "no-es-esta"
                                    << "no-es-esta" << wrongPassword;
    QTest::newRow("wrong password to modify") << kSecond << kTestPassword << "no-es-esta" << wrongPassword;
    QTest::newRow("missing file") << "NOEXISTE.xls" << kTestPassword << kTestPassword
                                  << "No está en la carpeta {folder}, o no se puede leer.";
    QTest::newRow("not a workbook") << kNotAWorkbook << kTestPassword << kTestPassword
                                    << "El archivo está dañado o no es un libro de cálculo.";
}

void OfficeWorkbooksTest::openFailsQuicklyAndLeavesNoDialog()
{
    failingOnException([&] {
        QFETCH(QString, file);
        QFETCH(QString, toOpen);
        QFETCH(QString, toModify);
        QFETCH(QString, reason);
        const std::unique_ptr<SpreadsheetApplication> application = backend_->create();
        application->setVisible(true);
        application->setCaption(QStringLiteral("TARBO"));

        QElapsedTimer clock;
        clock.start();
        try {
            application->openWorkbook(workbook(file), {toOpen, toModify});
            QFAIL("the workbook opened");
        } catch (const SpreadsheetError& error) {
            QCOMPARE(error.message(), QString(reason).replace(QStringLiteral("{folder}"),
                                                              installation_.filePath(QStringLiteral("Excel"))));
        }

        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(probe_->documentsOf(workbook(file)), 0);
        QTRY_COMPARE(visibleWindowTitles(), QStringList{titleOf(kFirst)});
    });
}

void OfficeWorkbooksTest::aWorkbookThatCannotBeMadeReadyLeavesNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("toOpen");
    QTest::newRow("wrong password") << kSecond << "no-es-esta";
    QTest::newRow("missing file") << "NOEXISTE.xls" << kTestPassword;
    QTest::newRow("not a workbook") << kNotAWorkbook << kTestPassword;
}

// What would make its opening fail leaves nothing behind, and no dialog.
void OfficeWorkbooksTest::aWorkbookThatCannotBeMadeReadyLeavesNothing()
{
    failingOnException([&] {
        QFETCH(QString, file);
        QFETCH(QString, toOpen);

        backend_->prepareWorkbook(workbook(file), {toOpen, toOpen});

        QCOMPARE(probe_->documentsOf(workbook(file)), 0);
        QTRY_COMPARE(visibleWindowTitles(), QStringList{titleOf(kFirst)});
    });
}

// The password to modify is put to the office as the workbook is made
// editable, at its opening: refused, the opening fails as any other would,
// and the workbook goes.
void OfficeWorkbooksTest::aWorkbookMadeReadyWithAWrongPasswordToModifyFailsItsOpening()
{
    failingOnException([&] {
        const WorkbookPasswords wrong{kTestPassword, QStringLiteral("no-es-esta")};
        backend_->prepareWorkbook(workbook(kSecond), wrong);
        const std::unique_ptr<SpreadsheetApplication> application = backend_->create();
        application->setVisible(true);

        try {
            application->openWorkbook(workbook(kSecond), wrong);
            QFAIL("the workbook opened");
        } catch (const SpreadsheetError& error) {
            QCOMPARE(error.message(), QStringLiteral("La contraseña no es válida para este libro."));
        }

        QCOMPARE(probe_->documentsOf(workbook(kSecond)), 0);
        QTRY_COMPARE(visibleWindowTitles(), QStringList{titleOf(kFirst)});
    });
}

// The lock of an office that died, on another machine or with another
// profile of the same user: the office would ask whether to open anyway.
void OfficeWorkbooksTest::aLockLeftByTheSameUserIsPassedOver()
{
    failingOnException([&] {
        QFile lock(installation_.filePath(QStringLiteral("Excel/.~lock.") + kSecond + QLatin1Char('#')));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray(",") + getpwuid(getuid())->pw_name
                   + ",otro-equipo,01.01.2024 10:00,file:///otro/perfil;");
        lock.close();

        const std::unique_ptr<SpreadsheetApplication> application = shownApplication(kSecond);

        QTRY_COMPARE(visibleWindowTitles().size(), 2);
        QVERIFY(visibleWindow(titleOf(kSecond)));
        QVERIFY(!probe_->isReadOnly(workbook(kSecond)));
        probe_->closeAsUser(workbook(kSecond));
        QTRY_COMPARE(visibleWindowTitles(), QStringList{titleOf(kFirst)});
    });
}

void OfficeWorkbooksTest::closingItsWindowsMakesAnApplicationInvisible()
{
    failingOnException([&] {
        const std::unique_ptr<SpreadsheetApplication> other = shownApplication(kSecond);
        QVERIFY(other->visible());

        probe_->closeAsUser(workbook(kSecond));
        QTRY_VERIFY(!other->visible());
        QVERIFY(shown_->visible());

        // The office's last document: its window stays, showing the Start Center.
        probe_->closeAsUser(workbook(kFirst));
        QTRY_VERIFY(!shown_->visible());
    });
}

void OfficeWorkbooksTest::aKilledOfficeFailsAndTheNextCreateStartsAnother()
{
    failingOnException([&] {
        // Killed with documents on its recovery list, the office would offer
        // them back at its next start on this profile, before the cases that
        // follow: they are closed, and the list written, first.
        shown_->quit();
        QTRY_VERIFY_WITH_TIMEOUT(recoveryList(home_.path()).isEmpty(), 30000);
        const QList<pid_t> office = office::officeProcesses(home_.path());
        QVERIFY(!office.isEmpty());
        for (const pid_t process : office)
            kill(process, SIGKILL);
        QTRY_VERIFY(office::officeProcesses(home_.path()).isEmpty());

        QVERIFY_THROWS_EXCEPTION(SpreadsheetError, shown_->visible());

        shown_ = backend_->create();
        QVERIFY(!shown_->visible());
        QVERIFY(!office::officeProcesses(home_.path()).isEmpty());
    });
}

void OfficeWorkbooksTest::quitKeepsAWorkbookWithUnsavedChangesOnCancel()
{
    failingOnException([&] {
        shown_ = shownApplication(kFirst);
        QTRY_COMPARE(visibleWindowTitles(), QStringList{titleOf(kFirst)});
        probe_->changeContents(workbook(kFirst));

        // While the office waits for its user, it answers on another
        // connection, made before (once the office is ending, it may take no new
        // ones): it is not taken for a frozen one.
        backend_->checkAnswers();
        qint64 answeredInMs = -1;
        std::thread asker([&] {
            QElapsedTimer shown;
            shown.start();
            while (!visibleWindow(QStringLiteral("Save Document?")) && shown.elapsed() < 20000)
                QThread::msleep(100);
            QElapsedTimer clock;
            clock.start();
            try {
                backend_->checkAnswers();
                answeredInMs = clock.elapsed();
            } catch (const SpreadsheetError&) {
            }
        });
        DialogAnswer cancel(QStringLiteral("^Save Document"), QStringLiteral("Escape"), 3000);
        shown_->quit();
        asker.join();

        QVERIFY(cancel.answered());
        QVERIFY2(answeredInMs >= 0 && answeredInMs < 1000, qPrintable(QString::number(answeredInMs)));
        QCOMPARE(probe_->documentsOf(workbook(kFirst)), 1);
        QTRY_COMPARE(visibleWindowTitles(), QStringList{titleOf(kFirst)});
        QVERIFY(!office::officeProcesses(home_.path()).isEmpty());
    });
}

// Quit closes the program's workbooks; the office itself goes as the
// program leaves.
void OfficeWorkbooksTest::quitClosesTheWindowsAndLeavingEndsTheOffice()
{
    failingOnException([&] {
        probe_->forgetChanges(workbook(kFirst));

        shown_->quit();

        QTRY_VERIFY(visibleWindowTitles().isEmpty());
        QVERIFY(!office::officeProcesses(home_.path()).isEmpty());
        backend_->leave();
        QTRY_VERIFY(office::officeProcesses(home_.path()).isEmpty());
    });
}

void OfficeWorkbooksTest::cleanupTestCase()
{
    // Whatever a failed test left behind.
    for (const pid_t process : office::officeProcesses(home_.path()))
        kill(process, SIGKILL);
}

QTEST_GUILESS_MAIN(OfficeWorkbooksTest)
#include "test_office_workbooks.moc"
