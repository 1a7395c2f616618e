#include "support/installed_program.h"

#include "app/twips.h"
#include "support/test_installation.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QThread>

#include <signal.h>

namespace tarbo::test {

namespace {

void copyFolder(const QString& from, const QString& to)
{
    // Hidden files are left behind: among them the office's lock files of
    // workbooks open elsewhere.
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

} // namespace

InstalledProgram::InstalledProgram(Office office)
{
    copyFolder(sampleInstallation(), installation_.path());
    if (office == Office::NoPlugin)
        QDir(path(QStringLiteral("/plugins"))).removeRecursively();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home_.path());
    program_.setProcessEnvironment(environment);
    program_.setProgram(path(QStringLiteral("/tarbo")));
}

InstalledProgram::~InstalledProgram()
{
    program_.kill();
    program_.waitForFinished(5000);
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        const QList<pid_t> office = officeProcesses(home_.path());
        if (office.isEmpty())
            break;
        for (pid_t process : office)
            kill(process, SIGKILL);
        QThread::msleep(100);
    }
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
    const std::optional<XWindow> splash = visibleWindow(QStringLiteral("Form1"));
    if (!splash)
        return false;
    const QPoint aceptar = splash->geometry.topLeft() + twipsRect(5280, 3240, 1095, 375).center();
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(aceptar.x()),
                                                         QString::number(aceptar.y()), QStringLiteral("click"),
                                                         QStringLiteral("1")}) == 0;
}

} // namespace tarbo::test
