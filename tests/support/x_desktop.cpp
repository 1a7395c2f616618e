#include "support/x_desktop.h"

#include "desktop/desktop_windows.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <optional>

#include <unistd.h>

namespace tarbo::test {

namespace {

// Every process this test program starts, and those they start in turn (the
// program, its office), carry this mark in their environment: on a display
// that other work shares, the windows of this test are those of its own
// processes.
const QByteArray kRunMark = [] {
    const QByteArray mark = QByteArray::number(getpid());
    qputenv("TARBO_TEST_RUN", mark);
    return "TARBO_TEST_RUN=" + mark;
}();

bool belongsToThisTest(quint32 process)
{
    if (process == quint32(getpid()))
        return true;
    QFile environment(QStringLiteral("/proc/%1/environ").arg(process));
    return process != 0 && environment.open(QIODevice::ReadOnly)
           && environment.readAll().split('\0').contains(kRunMark);
}

QString xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(5000))
        process.kill();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The windows of this test's processes, as the server has them at the
// moment of asking.
QList<ShownWindow> mappedTopLevels()
{
    return shownWindows([](qint64 process) { return belongsToThisTest(quint32(process)); });
}

} // namespace

QList<XWindow> visibleWindows()
{
    QList<XWindow> windows;
    for (const ShownWindow& window : mappedTopLevels()) {
        if (!window.title.isEmpty())
            windows.append({QString::number(window.id), window.title, window.geometry, pid_t(window.process)});
    }
    return windows;
}

int visibleWindowCount()
{
    int count = 0;
    for (const ShownWindow& window : mappedTopLevels())
        count += window.windowClass.isEmpty() ? 0 : 1;
    return count;
}

QStringList visibleWindowTitles()
{
    QStringList titles;
    for (const XWindow& window : visibleWindows())
        titles.append(window.title);
    return titles;
}

std::optional<XWindow> visibleWindow(const QString& title)
{
    for (const XWindow& window : visibleWindows()) {
        if (window.title == title)
            return window;
    }
    return std::nullopt;
}

std::optional<XWindow> visibleWindowOf(pid_t owner, const QString& title)
{
    for (const XWindow& window : visibleWindows()) {
        if (window.owner == owner && window.title == title)
            return window;
    }
    return std::nullopt;
}

void typeKeys(const XWindow& window, const QStringList& keys)
{
    xdotool(QStringList{"windowfocus", "--sync", window.id});
    typeKeys(keys);
}

bool chooseFromMenu(const XWindow& window, const QString& menuKey, const QStringList& itemKeys)
{
    [&] {
        const int before = visibleWindowCount();
        typeKeys(window, {menuKey});
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindowCount() > before, 10000);
        typeKeys(itemKeys);
    }();
    return !QTest::currentTestFailed();
}

void typeText(const XWindow& window, const QString& text)
{
    xdotool(QStringList{"windowfocus", "--sync", window.id});
    xdotool(QStringList{"type", "--delay", "50", text});
}

void typeKeys(const QStringList& keys)
{
    xdotool(QStringList{"key", "--delay", "150"} + keys);
}

void clickAt(const QPoint& point, int button)
{
    xdotool({"mousemove", QString::number(point.x()), QString::number(point.y()), "click", QString::number(button)});
}

void pressKeys(const QStringList& keys)
{
    xdotool({"mousemove", "0", "0"});
    typeKeys(keys);
}

bool requestClose(const XWindow& window)
{
    bool isNumber = false;
    const quint32 id = window.id.toUInt(&isNumber);
    return isNumber && requestWindowClose(id);
}

void resizeAsWindowManager(const XWindow& window, const QSize& size)
{
    xdotool({"windowsize", "--sync", window.id, QString::number(size.width()), QString::number(size.height())});
}

QList<pid_t> processesOfThisRun()
{
    QList<pid_t> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isProcess = false;
        const pid_t process = entry.toInt(&isProcess);
        if (isProcess && process != getpid() && belongsToThisTest(quint32(process)))
            found.append(process);
    }
    return found;
}

QList<pid_t> officeProcesses(const QString& home)
{
    const QByteArray profileHome = "HOME=" + QFile::encodeName(home);
    QList<pid_t> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isProcess = false;
        const pid_t process = entry.toInt(&isProcess);
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(entry));
        QFile environment(QStringLiteral("/proc/%1/environ").arg(entry));
        if (!isProcess || !command.open(QIODevice::ReadOnly) || !environment.open(QIODevice::ReadOnly))
            continue;
        if (command.readAll().contains("soffice") && environment.readAll().split('\0').contains(profileHome))
            found.append(process);
    }
    return found;
}

} // namespace tarbo::test
