/*
 * Puts an icon with a two-item menu in the system tray and keeps its tooltip in step with the
 * store. Data goes one way: store signals lead to refresh(), which reads the store afresh and has
 * toolTipFor() build the text. User actions leave only as the openRequested and quitRequested
 * signals, so whoever owns the object must connect them. The icon stays hidden until show() is
 * called.
 */
#include "app/TrayIcon.h"

#include "model/Fmt.h"
#include "store/AppStore.h"

#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

// A QMenu accepts only a widget as parent, so the unique_ptr owns it, while the icon is a child of
// this object.
TrayIcon::TrayIcon(AppStore& store, QObject* parent)
    : QObject(parent), m_store(store), m_menu(std::make_unique<QMenu>()), m_icon(new QSystemTrayIcon(this))
{
    m_menu->setObjectName(QStringLiteral("trayMenu"));
    m_open = m_menu->addAction(QStringLiteral("Открыть Tarvello"));
    m_open->setObjectName(QStringLiteral("trayOpenAction"));
    connect(m_open, &QAction::triggered, this, &TrayIcon::openRequested);
    m_menu->addSeparator();
    // The automation mode's three choices come here, between opening and quitting, with the
    // engine that acts on them.
    m_quit = m_menu->addAction(QStringLiteral("Выйти"));
    m_quit->setObjectName(QStringLiteral("trayQuitAction"));
    connect(m_quit, &QAction::triggered, this, &TrayIcon::quitRequested);

    m_icon->setIcon(QGuiApplication::windowIcon().isNull()
                        ? QIcon(QStringLiteral(":/icons/tools.tarvello.Tarvello.svg"))
                        : QGuiApplication::windowIcon());
    // The tray icon does not take ownership of the menu, hence the order kept in the destructor.
    m_icon->setContextMenu(m_menu.get());
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // A click opens the window; the menu has its own button.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            Q_EMIT openRequested();
    });
    connect(&m_store, &AppStore::liveModeChanged, this, &TrayIcon::refresh);
    connect(&m_store, &AppStore::liveHealthChanged, this, &TrayIcon::refresh);
    // Other state changes are skipped, since they cannot alter the unread count or mode shown.
    connect(&m_store, &AppStore::stateChanged, this, [this](StateParts parts) {
        if (parts & (StatePart::Chats | StatePart::Mode))
            refresh();
    });
    // Fills the tooltip at once, before any store signal arrives.
    refresh();
}

// The icon leaves the tray before the menu it shows goes.
TrayIcon::~TrayIcon()
{
    // Left to QObject's child cleanup, the icon would outlive m_menu, because members are
    // destroyed before the base class.
    delete m_icon;
}

bool TrayIcon::available()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::show()
{
    m_icon->show();
}

bool TrayIcon::isVisible() const
{
    return m_icon->isVisible();
}

QString TrayIcon::toolTip() const
{
    return m_icon->toolTip();
}

void TrayIcon::showMessage(const QString& text)
{
    m_icon->showMessage(QStringLiteral("Tarvello"), text, m_icon->icon());
}

// Static and fed only by its arguments: Demo with offlineLive and unread 0 gives "Tarvello —
// офлайн". backingOff matters only for Live.
QString TrayIcon::toolTipFor(const LiveMode& mode, bool offlineLive, qint64 unread, bool backingOff)
{
    QString state;
    switch (mode.kind) {
    case LiveMode::Kind::Live:
        state = backingOff ? QStringLiteral("LIVE, нет связи с FunPay") : QStringLiteral("LIVE");
        break;
    case LiveMode::Kind::Connecting: state = QStringLiteral("подключение к FunPay…"); break;
    case LiveMode::Kind::Error: state = mode.text; break;
    case LiveMode::Kind::Demo: state = offlineLive ? QStringLiteral("офлайн") : QStringLiteral("демо"); break;
    }
    QString text = QStringLiteral("Tarvello — ") + state;
    // Zero unread adds nothing, not even the separator.
    if (unread > 0)
        text += QStringLiteral(" · ") + Fmt::count(unread, QStringLiteral("непрочитанное"),
                                                   QStringLiteral("непрочитанных"), QStringLiteral("непрочитанных"));
    return text;
}

void TrayIcon::refresh()
{
    // A set retryAt is what counts as backing off.
    m_icon->setToolTip(toolTipFor(m_store.liveMode(), m_store.offlineLive(), m_store.unreadTotal(),
                                  m_store.liveHealth().retryAt.has_value()));
}
