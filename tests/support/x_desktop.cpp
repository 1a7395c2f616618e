#include "support/x_desktop.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <optional>

namespace tarbo::test {

namespace {

QString xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(5000))
        process.kill();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QRect geometryOf(const QString& id)
{
    // "X=0\nY=0\nWIDTH=788\nHEIGHT=559\n..."
    QHash<QString, int> values;
    for (const QString& line : xdotool({"getwindowgeometry", "--shell", id}).split('\n', Qt::SkipEmptyParts))
        values.insert(line.section('=', 0, 0), line.section('=', 1).toInt());
    return QRect(values.value("X"), values.value("Y"), values.value("WIDTH"), values.value("HEIGHT"));
}

} // namespace

QList<XWindow> visibleWindows()
{
    QList<XWindow> windows;
    for (const QString& id : xdotool({"search", "--maxdepth", "1", "--onlyvisible", "--name", "."}).split('\n', Qt::SkipEmptyParts))
        windows.append({id, xdotool({"getwindowname", id}).trimmed(), geometryOf(id)});
    return windows;
}

int visibleWindowCount()
{
    return int(xdotool({"search", "--maxdepth", "1", "--onlyvisible", "--class", "."}).split('\n', Qt::SkipEmptyParts).size());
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

void typeKeys(const XWindow& window, const QStringList& keys)
{
    xdotool(QStringList{"windowfocus", "--sync", window.id});
    typeKeys(keys);
}

void typeKeys(const QStringList& keys)
{
    xdotool(QStringList{"key", "--delay", "150"} + keys);
}

void clickAt(const QPoint& point, int button)
{
    xdotool({"mousemove", QString::number(point.x()), QString::number(point.y()), "click", QString::number(button)});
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
