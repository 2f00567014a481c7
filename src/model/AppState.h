#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The whole state of the client: plain values, copied in and out of the store. Records refer
// to each other only by identifier texts (a dialog's node, a lot's id, an order's id).

struct Account {
    qint64 id = 0;
    QString username;
    QString displayName;
    QString color;
    double balance = 0;
    double frozen = 0;
    double rating = 0;
    qint64 reviews = 0;
    qint64 level = 0;
    bool verified = false;
    QString joined;
    bool online = false;

    bool operator==(const Account&) const = default;
};

struct AutoBump {
    bool enabled = false;
    qint64 intervalMin = 240;
    qint64 jitterSec = 60;
    bool onlyActive = true;
    std::optional<QString> lastRunAt;

    bool operator==(const AutoBump&) const = default;
};

struct AutoResponder {
    bool enabled = false;
    bool firstMessage = true;
    bool offline = false;
    qint64 cooldownMin = 15;
    QString workingFrom = QStringLiteral("10:00");
    QString workingTo = QStringLiteral("23:00");
    // Sent on a buyer's first message when firstMessage is on; placeholders are filled.
    QString greeting = defaultGreeting();

    static QString defaultGreeting() { return QStringLiteral("Здравствуйте, {username}! Я на связи и скоро отвечу."); }
    bool operator==(const AutoResponder&) const = default;
};

struct AutoDelivery {
    bool enabled = false;
    QString fallbackText;
    // What a buyer gets with the keys of a paid order; {key} stands for the keys, one a line.
    QString message = defaultMessage();

    static QString defaultMessage() { return QStringLiteral("Спасибо за покупку, {username}! Ваш ключ:\n{key}"); }
    bool operator==(const AutoDelivery&) const = default;
};

struct AFK {
    bool enabled = false;
    QString from = QStringLiteral("23:00");
    QString to = QStringLiteral("10:00");
    QString text;

    bool operator==(const AFK&) const = default;
};

struct AISettings {
    bool enabled = false;
    QString provider = QStringLiteral("ollama");
    QString url = QStringLiteral("http://127.0.0.1:11434");
    QString model;
    QString style = QStringLiteral("friendly");
    QString language = QStringLiteral("ru");
    // The server outside this computer the seller has been told the conversation goes to: a draft
    // asked of any other such server says so first, once. None while only loopback was used.
    std::optional<QString> notedRemoteHost = {};

    bool operator==(const AISettings&) const = default;
};

struct Channels {
    QString telegram;
    QString discord;

    bool operator==(const Channels&) const = default;
};

struct Settings {
    std::optional<QString> theme;
    QString accent = QStringLiteral("funpay");
    bool notifications = true;
    bool sound = true;
    QString density = QStringLiteral("comfortable");
    double budgetAlert = 1000;
    AutoBump autobump;
    AutoResponder autoresponder;
    AutoDelivery autodelivery;
    AFK afk;
    AISettings ai;
    Channels notifications_channel;
    // Optional keys: a file without them reads as the defaults.
    // Closing the window leaves the program running in the tray, where there is one.
    bool runInBackground = true;
    // Every start connects live with the key kept in the secret service.
    bool connectAtStart = false;
    // Whether anything automatic acts on the seller's account: "off" (also any unknown word),
    // "trial" (decides and logs, sends nothing) or "on".
    QString automationMode = QStringLiteral("off");
    // When the mode last left "off"; only orders paid since then get keys.
    std::optional<QString> automationSince;

    bool isDark() const { return theme == QStringLiteral("dark"); }
    // "Компактно": the lists of dialogs, lots and orders draw shorter rows.
    bool isCompact() const { return density == QStringLiteral("compact"); }
    bool operator==(const Settings&) const = default;
};

struct Chat {
    QString node;
    QString name;
    QString color;
    bool online = false;
    QString tag;
    QString game;
    QString orderId;
    QString lastMessage;
    QString lastAt;
    qint64 unread = 0;
    bool pinned = false;

    // Two avatar letters: the first letters of the first two words, or the first two letters.
    QString initials() const;
    bool isSupport() const { return tag == QStringLiteral("support"); }
    bool operator==(const Chat&) const = default;
};

struct Message {
    qint64 id = 0;
    qint64 authorId = 0;
    QString author;
    QString text;
    QString at;
    bool own = false;
    QString kind = QStringLiteral("text");  // "text", "order", "system"
    // How far a message the seller wrote here has got. Every message the marketplace's history
    // holds, and every message of the demo, is Delivered; the others are the seller's own, kept
    // in the dialog until the history holds them.
    enum class Delivery {
        Delivered,  // in the history (or never to be sent: the demo)
        Sending,    // on its way to the marketplace
        Sent,       // taken by the marketplace; its copy not yet read back
        Failed,     // not taken: kept until it is sent again or deleted
    };
    Delivery delivery = Delivery::Delivered;

    // The seller's own message that only this program holds so far.
    bool isLocal() const { return delivery != Delivery::Delivered; }
    // "sending", "sent", "failed"; empty for Delivered, which the file leaves out.
    static QString rawText(Delivery delivery);
    static std::optional<Delivery> deliveryFromRaw(const QString& raw);

    bool operator==(const Message&) const = default;
};

struct Review {
    qint64 rating = 0;
    QString text;
    bool answered = false;

    bool operator==(const Review&) const = default;
};

struct Order {
    QString id;
    QString lotId;
    QString game;
    QString title;
    double price = 0;
    double fee = 0;
    QString buyer;
    QString status;  // "paid", "delivered", "completed", "refunded", "dispute"
    QString createdAt;
    std::optional<Review> review;
    // The seller's answer to the review, kept here: the marketplace takes it only on the order's own page.
    std::optional<QString> reply = std::nullopt;

    // Russian label of the status; an unknown status is shown as it is.
    QString statusTitle() const;
    bool operator==(const Order&) const = default;
};

struct Template {
    QString id;
    QString title;
    QString text;
    QString hotkey;
    QString category;

    bool operator==(const Template&) const = default;
};

struct Rule {
    QString id;
    bool enabled = true;
    QString match;
    QString reply;
    bool onlyFirst = false;
    qint64 cooldownMin = 0;

    bool operator==(const Rule&) const = default;
};

struct Lot {
    QString id;
    QString node;
    QString game;
    QString title;
    double price = 0;
    qint64 amount = 0;
    bool active = true;
    bool autoDelivery = false;
    qint64 views = 0;
    QString raisedAt;
    QString createdAt;
    qint64 sold = 0;
    // Figures the marketplace's pages do not give. A lot read from them carries placeholders in
    // these fields, which the screens show as unknown ("—") rather than as zeros or the time of
    // reading; a raise made by the client makes `raisedAt` known.
    bool viewsUnknown = false;
    bool soldUnknown = false;
    bool createdUnknown = false;
    bool raisedUnknown = false;

    bool operator==(const Lot&) const = default;
};

struct Stock {
    qint64 delivered = 0;
    QList<QString> keys;

    bool operator==(const Stock&) const = default;
};

struct StatPoint {
    QString date;  // "yyyy-MM-dd"
    double revenue = 0;
    qint64 orders = 0;
    double base = 0;

    bool operator==(const StatPoint&) const = default;
};

struct Stats {
    QList<StatPoint> series;

    bool operator==(const Stats&) const = default;
};

struct LogEntry {
    QString at;
    QString kind;  // "raise", "error", "delivery", "autoreply", or anything else
    QString text;
    // What the entry is about, so a click can open it: a dialog's node, an order's id; empty: none.
    QString node = {};
    QString orderId = {};

    QString identity() const { return at + text; }
    bool operator==(const LogEntry&) const = default;
};

// One automatic key issue, kept from the moment its keys leave the queue: written to the state
// file before the message goes, so no crash can hand the same keys to two orders or the same order
// its keys twice.
struct Delivery {
    QString orderId;
    QString lotId;
    QList<QString> keys;
    QString node;    // the buyer's dialog
    QString state;   // "reserved" (keys taken, not known to be sent), "sent", "fallback" (no keys: told so)
    QString at;      // when the keys were taken

    bool operator==(const Delivery&) const = default;
};

struct AppState {
    // The version of the file this build writes. A file of a higher one holds what this build
    // does not know and would drop on its next save.
    static constexpr qint64 kVersion = 1;

    qint64 version = kVersion;
    QString mode = QStringLiteral("demo");
    Account account;
    Settings settings;
    QList<Chat> chats;
    QMap<QString, QList<Message>> messages;
    QList<Lot> lots;
    QList<Order> orders;
    QList<Template> templates;
    QList<Rule> rules;
    QMap<QString, Stock> stock;
    Stats stats;
    QList<LogEntry> autoLog;
    QList<Delivery> deliveries;
    // Dialogs the seller asked automation to leave alone, by node.
    QList<QString> pausedChats;

    // The state used when neither the state file nor the demo data can be read.
    static AppState empty();

    // Strict: every required key present with its JSON type, at any depth; no partial result.
    static std::optional<AppState> decode(const QByteArray& json, QString* error = nullptr);
    // Compact JSON; absent optional fields are left out.
    QByteArray encode() const;

    bool operator==(const AppState&) const = default;
};
