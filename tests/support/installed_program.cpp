/*
 * Runs the real program as a child process under a home folder of its own and drives its windows
 * as a user would. The constructors settle folder, environment and command, and start() launches
 * the process with them. Windows are looked up by the program's process id, and the two free
 * functions build on that to go from the splash to the main window and from there to the exit.
 * Destruction ends the program first and then the office processes of the same home.
 */
#include "support/installed_program.h"

#include "app/texts.h"
#include "support/test_installation.h"
#include "widgets/twips.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QThread>
#include <QtTest>

#include <signal.h>

namespace tarbo::test {

namespace {

// The part of the path below the source is kept: from /a to /b, /a/x/y.txt becomes /b/x/y.txt.
// Only files are visited, so empty folders are not recreated.
void copyFolder(const QString& from, const QString& to)
{
    // Hidden files are left behind: among them the office's lock files of
    // workbooks open elsewhere.
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        // QFile::copy does not create missing folders.
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

} // namespace

// The delegated constructor sets up the home and environment; the folder and command it was given
// empty are filled in here, once the copy has a path.
InstalledProgram::InstalledProgram(Office office) : InstalledProgram({}, {}, {})
{
    applicationFolder_ = installationCopy_.emplace().path();
    copyFolder(sampleInstallation(), applicationFolder_);
    if (office == Office::NoPlugin)
        QDir(path(QStringLiteral("/plugins"))).removeRecursively();
    program_.setProgram(path(QStringLiteral("/tarbo")));
}

// Borrows the folder and home without owning them, so the first run must outlive this one.
// Destroying this one also ends the office of the shared home.
InstalledProgram::InstalledProgram(const InstalledProgram& sameUser)
    : applicationFolder_(sameUser.applicationFolder_), home_(sameUser.home_)
{
    program_.setProcessEnvironment(sameUser.program_.processEnvironment());
    program_.setProgram(sameUser.program_.program());
    program_.setArguments(sameUser.program_.arguments());
}

// ownHome_ is declared before home_ and therefore exists already when the initializer of home_
// fills it.
InstalledProgram::InstalledProgram(const QString& applicationFolder, const QString& command,
                                   const QStringList& arguments)
    : applicationFolder_(applicationFolder), home_(ownHome_.emplace().path())
{
    // Everything of the user's session under the home folder: no folder
    // named apart from it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home_);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        environment.remove(QString::fromLatin1(name));
    // No session bus, unless the test gives one of its own: a program would
    // hand its start to another test's on a bus they shared.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + home_ + "/sin-bus");
    program_.setProcessEnvironment(environment);
    program_.setProgram(command);
    program_.setArguments(arguments);
}

// The program goes first, so that it cannot start another office. The office's processes are then
// listed and killed again every 100 ms until none is left or 10 seconds are over. The temporary
// folders are removed after this body, as members.
InstalledProgram::~InstalledProgram()
{
    program_.kill();
    program_.waitForFinished(5000);
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        const QList<pid_t> office = office::officeProcesses(home_);
        if (office.isEmpty())
            break;
        for (pid_t process : office)
            kill(process, SIGKILL);
        QThread::msleep(100);
    }
}

void InstalledProgram::setEnvironment(const QString& name, const QString& value)
{
    // processEnvironment() returns a copy, so the change has to be set back, and it counts only
    // for a later start.
    QProcessEnvironment environment = program_.processEnvironment();
    environment.insert(name, value);
    program_.setProcessEnvironment(environment);
}

void InstalledProgram::removeEnvironment(const QString& name)
{
    QProcessEnvironment environment = program_.processEnvironment();
    environment.remove(name);
    program_.setProcessEnvironment(environment);
}

std::optional<XWindow> InstalledProgram::window(const QString& title) const
{
    return visibleWindowOf(pid_t(program_.processId()), title);
}

bool InstalledProgram::start()
{
    program_.start();
    return program_.waitForStarted();
}

void InstalledProgram::signal(int signalNumber) const
{
    kill(static_cast<pid_t>(program_.processId()), signalNumber);
}

bool InstalledProgram::clickSplashAceptar() const
{
    const std::optional<XWindow> splash = window(QStringLiteral("Form1"));
    if (!splash)
        return false;
    // The button is found by its place in the splash, in twips: left 5280 plus half of 1095, top
    // 3240 plus half of 375, so near (5827, 3427) from the window's corner.
    const QPoint aceptar = splash->geometry.topLeft() + twipsRect(5280, 3240, 1095, 375).center();
    return clickAt(aceptar, 1);
}

bool reachMainWindow(const InstalledProgram& program)
{
    // The QtTest macros leave a failed function with a plain return, which needs a void one; the
    // lambda gives them that. The result is false as well when the test had failed before this
    // call.
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT(program.window("Form1"), 10000);
        QVERIFY(program.clickSplashAceptar());

        // The message about corporate editions comes while the splash is on
        // screen; on a busy machine that can take a few seconds.
        QTRY_VERIFY_WITH_TIMEOUT(program.window("TARBO Ed. Corporativas"), 60000);
        QVERIFY(program.window("Form1"));
        QVERIFY(!program.window(texts::kMainWindowTitle));
        typeKeys(*program.window("TARBO Ed. Corporativas"), {"Return"});

        QTRY_VERIFY_WITH_TIMEOUT(program.window(texts::kMainWindowTitle), 60000);
        QTRY_VERIFY(!program.window("Form1"));
        QVERIFY(!program.window("TARBO Ed. Corporativas"));
    }();
    return !QTest::currentTestFailed();
}

bool salir(const InstalledProgram& program)
{
    [&] {
        QVERIFY(program.window(texts::kMainWindowTitle));
        QVERIFY(chooseFromMenu(*program.window(texts::kMainWindowTitle), "alt+a", {"s"}));
        QTRY_VERIFY_WITH_TIMEOUT(program.window("SALIR"), 10000);
        typeKeys(*program.window("SALIR"), {"Return"});
        // The retries let Qt handle events, through which QProcess notices that the program has
        // ended.
        QTRY_VERIFY_WITH_TIMEOUT(!program.running(), 30000);
    }();
    return !QTest::currentTestFailed();
}

} // namespace tarbo::test
