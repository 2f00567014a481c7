#pragma once

#include "model/AppState.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class AppStore;
class LiveEvents;
class NotificationService;
class QDBusPendingCallWatcher;
class QWidget;

// Tells the seller about what the live session finds while the window is in the background (a
// buyer's message, a new paid order, the end of the session) through the desktop's notification
// service. Clicking a notification brings the window forward on that dialog, order or the
// settings. Without a notification service (or a session bus) nothing is shown and nothing fails.
//
// With "Звук нового сообщения" on, a buyer's new message also sounds: the freedesktop sound
// "message-new-instant", through the notification's sound hint, or played here (libcanberra)
// when no notification is shown, as while the window is in front.
class DesktopNotifier : public QObject {
    Q_OBJECT

public:
    DesktopNotifier(AppStore& store, LiveEvents& events, QWidget& window, QObject* parent = nullptr);

    static constexpr auto kAppId = "tools.tarvello.Tarvello";
    // Longer texts are cut: a notification is a glimpse, the dialog has the rest.
    static constexpr int kBodyGraphemes = 240;
    static constexpr auto kMessageSound = "message-new-instant";

    // Plays a sound of the desktop's sound theme by its name; libcanberra unless a test gives another.
    using SoundPlayer = std::function<void(const QString& name)>;
    void setSoundPlayer(SoundPlayer player) { m_playSound = std::move(player); }

    // What automation has to tell the seller (a key not issued, a queue running low), with the
    // dialog or order a click opens.
    void alert(const QString& summary, const QString& body, const QString& node, const QString& orderId);

private:
    struct Target {
        QString node;
        QString orderCode;      // empty for a message
        bool settings = false;  // the connection needs the seller
    };
    struct Notice {
        QString key;  // one notification per dialog or order: the next replaces it
        QString summary;
        QString body;
        QString category;
        Target target;
        QString sound = {};  // a sound theme's name for the service to play; empty: silent
    };

    bool wanted() const;
    void onIncoming(const QString& node, const QList<Message>& messages);
    void onNewOrder(const Order& order);
    void onSessionEnded(const QString& text);
    void post(Notice notice);
    void send(const Notice& notice);
    void onShown(QDBusPendingCallWatcher* call, const Notice& notice);
    void onCapabilities(QDBusPendingCallWatcher* call);
    void onAction(uint id, const QString& actionKey);
    void onClosed(uint id);
    void open(const Target& target);
    NotificationService* service();

    AppStore& m_store;
    QWidget& m_window;
    NotificationService* m_service = nullptr;
    // Whether the service reads markup in the body, so a buyer's "<" must be escaped. Unknown
    // until the service answers; notices wait for that answer.
    std::optional<bool> m_markup;
    SoundPlayer m_playSound;
    bool m_askingCapabilities = false;
    QList<Notice> m_waiting;
    QHash<uint, Target> m_shown;
    QHash<QString, uint> m_idByKey;
    // Keys whose notification the service is showing now, and the newer notice each waits with.
    QSet<QString> m_sending;
    QHash<QString, Notice> m_afterShown;
};
