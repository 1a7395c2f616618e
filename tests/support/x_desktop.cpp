#include "support/x_desktop.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <optional>

#include <xcb/xcb.h>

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

void pressKeys(const QStringList& keys)
{
    xdotool({"mousemove", "0", "0"});
    typeKeys(keys);
}

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, qstrlen(name), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return found;
}

} // namespace

bool requestClose(const XWindow& window)
{
    bool isNumber = false;
    const xcb_window_t id = window.id.toUInt(&isNumber);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (!isNumber || xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = atom(connection, "WM_PROTOCOLS");
    message.data.data32[0] = atom(connection, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // Checked, so that the server has taken the request before we hang up: a
    // busy server drops what a closed connection left unread.
    xcb_generic_error_t* error = xcb_request_check(
        connection, xcb_send_event_checked(connection, 0, id, XCB_EVENT_MASK_NO_EVENT,
                                           reinterpret_cast<const char*>(&message)));
    const bool sent = !error;
    free(error);
    xcb_disconnect(connection);
    return sent;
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
