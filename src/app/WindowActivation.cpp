#include "app/WindowActivation.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QWidget>
#include <QWindow>

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

xcb_window_t rootOf(xcb_connection_t* connection)
{
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    return screens.rem > 0 ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

// The startup notification protocol's "remove" message: a text in 20-byte pieces, the first sent as
// _NET_STARTUP_INFO_BEGIN and the rest as _NET_STARTUP_INFO, to the root window.
void sendStartupRemove(xcb_connection_t* connection, const QString& startupId)
{
    const xcb_window_t root = rootOf(connection);
    if (root == XCB_WINDOW_NONE)
        return;
    // The id is quoted as the protocol asks for spaces, quotes and backslashes.
    QString quoted = startupId;
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    const QByteArray message = "remove: ID=\"" + quoted.toUtf8() + '"';
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 8;
    event.window = root;
    event.type = atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(connection, "_NET_STARTUP_INFO");
    const qsizetype length = message.size() + 1;  // with its closing NUL
    for (qsizetype sent = 0; sent < length; sent += 20) {
        if (sent > 0)
            event.type = more;
        std::memset(event.data.data8, 0, sizeof event.data.data8);
        std::memcpy(event.data.data8, message.constData() + sent, size_t(std::min<qsizetype>(20, length - sent)));
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&event));
    }
}

// Asks the window manager to activate `window` with the launch's time, as a launcher-started
// window would be: the time is what lets it through focus-stealing prevention.
void requestActive(xcb_connection_t* connection, xcb_window_t window, quint32 time)
{
    const xcb_window_t root = rootOf(connection);
    if (root == XCB_WINDOW_NONE)
        return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(connection, "_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 1;  // from an application
    event.data.data32[1] = time;
    event.data.data32[2] = XCB_WINDOW_NONE;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
}

}  // namespace

namespace WindowActivation {

void bringToFront(QWidget& window)
{
    bringToFront(window, QString(), QString());
}

void bringToFront(QWidget& window, const QString& startupId, const QString& activationToken)
{
    if (window.isMinimized())
        window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    // The Wayland plugin hands this token to the compositor when the window asks to be activated.
    if (!activationToken.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    window.activateWindow();
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t* connection = x11->connection();
        if (connection && !startupId.isEmpty()) {
            if (const quint32 time = startupTime(startupId); time != 0 && window.windowHandle())
                requestActive(connection, xcb_window_t(window.windowHandle()->winId()), time);
            sendStartupRemove(connection, startupId);
            xcb_flush(connection);
        }
    }
}

quint32 startupTime(const QString& startupId)
{
    static const QRegularExpression time(QStringLiteral(R"(_TIME(\d{1,10})$)"));
    const QRegularExpressionMatch match = time.match(startupId);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const qulonglong value = match.captured(1).toULongLong(&ok);
    return ok && value <= 0xFFFFFFFFu ? quint32(value) : 0;
}

}  // namespace WindowActivation
