#include "support/x_desktop.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <optional>

#include <unistd.h>
#include <xcb/xcb.h>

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
    return process != 0 && environment.open(QIODevice::ReadOnly) && environment.readAll().split('\0').contains(kRunMark);
}

// The process that made a window, as the window says; 0 when it does not.
quint32 ownerOf(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t netWmPid)
{
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, netWmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    quint32 process = 0;
    if (reply && xcb_get_property_value_length(reply) == 4)
        process = *static_cast<const quint32*>(xcb_get_property_value(reply));
    free(reply);
    return process;
}

QString xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(5000))
        process.kill();
    return QString::fromUtf8(process.readAllStandardOutput());
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, qstrlen(name), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return found;
}

// A text property of a window; empty when the window has none or is gone.
QByteArray textProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, 4096), nullptr);
    QByteArray text;
    if (reply)
        text = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    free(reply);
    return text;
}

// A mapped top-level window (without a window manager, a child of the root)
// of this test's processes, as the server has it at the moment of asking.
struct TopLevel {
    xcb_window_t id;
    QString title;
    QByteArray windowClass;
    QRect geometry;
    pid_t owner;
};

// Asked of the server directly, one window at a time: a window that goes
// away meanwhile (a splash closing as the main window shows) is passed
// over, and the others are still found.
QList<TopLevel> mappedTopLevels()
{
    QList<TopLevel> found;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return found;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t netWmName = atom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    const xcb_atom_t netWmPid = atom(connection, "_NET_WM_PID");
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    const xcb_window_t* children = tree ? xcb_query_tree_children(tree) : nullptr;
    for (int i = 0; tree && i < xcb_query_tree_children_length(tree); ++i) {
        const xcb_window_t window = children[i];
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
        const quint32 owner = ownerOf(connection, window, netWmPid);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && belongsToThisTest(owner);
        free(attributes);
        xcb_get_geometry_reply_t* geometry =
            viewable ? xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr) : nullptr;
        if (!geometry)
            continue;
        QString title = QString::fromUtf8(textProperty(connection, window, netWmName, utf8));
        if (title.isEmpty())
            title = QString::fromLatin1(textProperty(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
        found.append({window, title, textProperty(connection, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING),
                      QRect(geometry->x, geometry->y, geometry->width, geometry->height), pid_t(owner)});
        free(geometry);
    }
    free(tree);
    xcb_disconnect(connection);
    return found;
}

} // namespace

QList<XWindow> visibleWindows()
{
    QList<XWindow> windows;
    for (const TopLevel& window : mappedTopLevels()) {
        if (!window.title.isEmpty())
            windows.append({QString::number(window.id), window.title, window.geometry, window.owner});
    }
    return windows;
}

int visibleWindowCount()
{
    int count = 0;
    for (const TopLevel& window : mappedTopLevels())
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
