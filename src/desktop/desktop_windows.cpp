#include "desktop/desktop_windows.h"

#include <QByteArray>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include <unistd.h>
#include <xcb/xcb.h>

namespace tarbo {

namespace {

// A reply of the X server, freed with it.
template <typename Reply>
using ServerReply = std::unique_ptr<Reply, decltype(&free)>;

template <typename Reply>
ServerReply<Reply> owned(Reply* reply)
{
    // xcb allocates replies and errors with malloc and leaves them to the caller, so free is the
    // matching deleter. It is not called for a null reply.
    return ServerReply<Reply>(reply, &free);
}

// A connection of its own for each question: safe from any thread, and
// never in the way of the toolkit's.
class ServerConnection {
public:
    // xcb_connect never returns null: a failed attempt also gives an object, which connected()
    // tests and the destructor still has to release.
    ServerConnection() : connection_(xcb_connect(nullptr, nullptr)) {}
    ~ServerConnection() { xcb_disconnect(connection_); }
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    bool connected() const { return !xcb_connection_has_error(connection_); }
    xcb_connection_t* get() const { return connection_; }
    // The root of the server's first screen. The setup exists only on a working connection, so
    // connected() must have been checked before.
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root; }

    xcb_atom_t atom(const char* name) const
    {
        // The 0 (only_if_exists) has the server create a name it does not know yet, so NONE comes
        // back only when the request itself fails.
        const auto reply = owned(xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(qstrlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // A property's bytes; empty when the window has none or is gone.
    QByteArray property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, uint32_t longs = 4096) const
    {
        // The length counts 32-bit units: the default 4096 reads at most 16384 bytes. A property
        // of another type than the one asked for comes back without a value, so it reads as empty
        // too.
        const auto reply = owned(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, property, type, 0, longs), nullptr));
        return reply ? QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                  xcb_get_property_value_length(reply.get()))
                     : QByteArray();
    }

private:
    xcb_connection_t* connection_;
};

// The windows a window manager manages, in the order it lists them; without
// one, the root window's children.
std::vector<xcb_window_t> topLevels(const ServerConnection& server)
{
    const QByteArray managed = server.property(server.root(), server.atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    if (!managed.isEmpty()) {
        const auto* ids = reinterpret_cast<const xcb_window_t*>(managed.constData());
        // The size is in bytes and an id takes four, so 12 bytes give three windows. The vector
        // copies the ids, which go away with the byte array.
        return {ids, ids + managed.size() / sizeof(xcb_window_t)};
    }
    const auto tree = owned(xcb_query_tree_reply(server.get(), xcb_query_tree(server.get(), server.root()), nullptr));
    if (!tree)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    // Copied as well, since the children lie inside the reply that is freed on return.
    return {children, children + xcb_query_tree_children_length(tree.get())};
}

bool viewable(const ServerConnection& server, xcb_window_t window)
{
    const auto attributes =
        owned(xcb_get_window_attributes_reply(server.get(), xcb_get_window_attributes(server.get(), window), nullptr));
    // Viewable means that the window and all its ancestors are mapped. A window that has gone
    // gives no reply and counts as not viewable.
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::optional<QRect> geometryOnScreen(const ServerConnection& server, xcb_window_t window)
{
    const auto geometry = owned(xcb_get_geometry_reply(server.get(), xcb_get_geometry(server.get(), window), nullptr));
    // The geometry's own x and y are relative to the parent, which is often a window manager's
    // frame. Translating the window's corner (0, 0) to the root gives its place on the screen;
    // only width and height come from the geometry.
    const auto place = owned(xcb_translate_coordinates_reply(
        server.get(), xcb_translate_coordinates(server.get(), window, server.root(), 0, 0), nullptr));
    // The window can vanish between the two requests, so both replies are needed.
    if (!geometry || !place)
        return std::nullopt;
    return QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
}

} // namespace

QList<ShownWindow> shownWindows(const std::function<bool(qint64 process)>& ofProcess)
{
    QList<ShownWindow> shown;
    const ServerConnection server;
    if (!server.connected())
        return shown;
    const xcb_atom_t netWmName = server.atom("_NET_WM_NAME");
    const xcb_atom_t utf8 = server.atom("UTF8_STRING");
    const xcb_atom_t netWmPid = server.atom("_NET_WM_PID");
    for (const xcb_window_t window : topLevels(server)) {
        const QByteArray owner = server.property(window, netWmPid, XCB_ATOM_CARDINAL, 1);
        // One 32-bit value is expected; a window without it gets process 0, and the filter is
        // still asked about that 0.
        const qint64 process = owner.size() == 4 ? *reinterpret_cast<const quint32*>(owner.constData()) : 0;
        // The filter comes first because it spares refused windows the round trips that follow.
        if ((ofProcess && !ofProcess(process)) || !viewable(server, window))
            continue;
        const std::optional<QRect> geometry = geometryOnScreen(server, window);
        if (!geometry)
            continue;
        QString title = QString::fromUtf8(server.property(window, netWmName, utf8));
        // Older programs set only WM_NAME, whose STRING type is Latin-1 rather than UTF-8.
        if (title.isEmpty())
            title = QString::fromLatin1(server.property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
        shown.append({window, title, server.property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING), *geometry, process});
    }
    return shown;
}

std::optional<QString> windowOfProcessGroup(qint64 processGroup)
{
    const auto inGroup = [&](qint64 process) {
        // getpgid(0) would answer for the calling process, so a window that names no process could
        // pass as one of our own group without the first test.
        return process > 0 && getpgid(static_cast<pid_t>(process)) == processGroup;
    };
    for (const ShownWindow& window : shownWindows(inGroup)) {
        if (!window.title.isEmpty())
            return window.title;
    }
    return std::nullopt;
}

namespace {

// Sends a client message, checked: the server has taken it before the
// connection closes (a busy server drops what a closed connection left
// unread).
bool sendMessage(const ServerConnection& server, xcb_window_t to, xcb_window_t about, const char* type,
                 std::initializer_list<uint32_t> data, uint32_t eventMask)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = about;
    message.type = server.atom(type);
    // data32 has room for five values, so the list must not be longer. Words left out stay 0 from
    // the initialisation above.
    std::copy(data.begin(), data.end(), message.data.data32);
    const auto error = owned(xcb_request_check(
        server.get(), xcb_send_event_checked(server.get(), 0, to, eventMask, reinterpret_cast<const char*>(&message))));
    return !error;
}

} // namespace

bool bringWindowForward(quint32 id)
{
    const ServerConnection server;
    if (!server.connected())
        return false;
    // A window manager that lists its windows takes the request from a
    // window list (source 2); without one, the window is raised and given
    // the keyboard directly.
    if (!server.property(server.root(), server.atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW).isEmpty())
        return sendMessage(server, server.root(), id, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0},
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    // This request is not checked by itself. The checked focus request after it waits for the
    // server, which handles requests in order, so the raise has been handled before the connection
    // closes.
    xcb_configure_window(server.get(), id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    const auto error = owned(xcb_request_check(
        server.get(), xcb_set_input_focus_checked(server.get(), XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME)));
    return !error;
}

namespace {

// A value of a startup notification's message, quoted where it must be.
QByteArray startupValue(const QString& value)
{
    QByteArray bytes = value.toUtf8();
    if (!bytes.contains(' ') && !bytes.contains('"') && !bytes.contains('\\'))
        return bytes;
    bytes.replace("\\", "\\\\").replace("\"", "\\\"");
    return '"' + bytes + '"';
}

} // namespace

// A startup notification's message goes to the root window in pieces of
// twenty bytes, the first of type _NET_STARTUP_INFO_BEGIN, its end marked by
// a zero byte; the pieces name a window of the sender's own, made for them.
bool announceLaunchEnded(const QString& startupId)
{
    const ServerConnection server;
    if (!server.connected())
        return false;
    const xcb_window_t sender = xcb_generate_id(server.get());
    const uint32_t overrideRedirect = 1;
    xcb_create_window(server.get(), XCB_COPY_FROM_PARENT, sender, server.root(), -100, -100, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    const QByteArray message = "remove: ID=" + startupValue(startupId) + '\0';
    const xcb_atom_t first = server.atom("_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t next = server.atom("_NET_STARTUP_INFO");
    for (qsizetype at = 0; at < message.size(); at += 20) {
        xcb_client_message_event_t piece{};
        piece.response_type = XCB_CLIENT_MESSAGE;
        piece.format = 8;
        piece.window = sender;
        piece.type = at == 0 ? first : next;
        std::copy_n(message.constData() + at, std::min<qsizetype>(20, message.size() - at), piece.data.data8);
        xcb_send_event(server.get(), 0, server.root(), XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&piece));
    }
    // Checked last: the server has taken every piece before it.
    const auto error = owned(xcb_request_check(server.get(), xcb_destroy_window_checked(server.get(), sender)));
    return !error;
}

bool requestWindowClose(quint32 id)
{
    const ServerConnection server;
    if (!server.connected())
        return false;
    // With an empty event mask the server delivers the message to the client that created the
    // window. That program decides what to do and may ask its user first.
    return sendMessage(server, id, id, "WM_PROTOCOLS", {server.atom("WM_DELETE_WINDOW"), XCB_CURRENT_TIME},
                       XCB_EVENT_MASK_NO_EVENT);
}

} // namespace tarbo
