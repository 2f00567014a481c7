// The JSON form of the state. Decoding is strict on purpose: a file with a missing or mistyped
// key anywhere is rejected whole, so the caller can fall back instead of running on half a state.

#include "model/AppState.h"

#include "model/JsonWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

struct DecodeError {
    QString path;
};

class Decoder {
public:
    explicit Decoder(QString path) : m_path(std::move(path)) {}

    QJsonValue require(const QJsonObject& object, const QString& key) const
    {
        const auto it = object.constFind(key);
        if (it == object.constEnd() || it->isUndefined())
            throw DecodeError{m_path + u'.' + key + QStringLiteral(" (missing)")};
        return *it;
    }

    QString text(const QJsonObject& object, const QString& key) const
    {
        const QJsonValue value = require(object, key);
        if (!value.isString())
            fail(key, "text");
        return value.toString();
    }

    std::optional<QString> optionalText(const QJsonObject& object, const QString& key) const
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        if (!value.isString())
            fail(key, "text");
        return value.toString();
    }

    // A key added after files were first written: absent (or null) reads as `fallback`.
    QString textOr(const QJsonObject& object, const QString& key, const QString& fallback) const
    {
        return optionalText(object, key).value_or(fallback);
    }

    // An added list: absent (or null) reads as empty; present, it must be a list.
    QJsonArray optionalArray(const QJsonObject& object, const QString& key) const
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined() || value.isNull())
            return {};
        if (!value.isArray())
            fail(key, "array");
        return value.toArray();
    }

    qint64 integer(const QJsonObject& object, const QString& key) const
    {
        const QJsonValue value = require(object, key);
        if (!value.isDouble())
            fail(key, "integer");
        // Integers stay exact as 64-bit values; a whole-valued real such as 3.0 is accepted too.
        const QVariant variant = value.toVariant();
        if (variant.typeId() == QMetaType::LongLong)
            return variant.toLongLong();
        const double real = value.toDouble();
        if (!std::isfinite(real) || std::trunc(real) != real || std::fabs(real) > 9.0e15)
            fail(key, "integer");
        return qint64(real);
    }

    double real(const QJsonObject& object, const QString& key) const
    {
        const QJsonValue value = require(object, key);
        if (!value.isDouble())
            fail(key, "number");
        return value.toDouble();
    }

    bool boolean(const QJsonObject& object, const QString& key) const
    {
        const QJsonValue value = require(object, key);
        if (!value.isBool())
            fail(key, "boolean");
        return value.toBool();
    }

    QJsonObject object(const QJsonObject& object, const QString& key) const
    {
        const QJsonValue value = require(object, key);
        if (!value.isObject())
            fail(key, "object");
        return value.toObject();
    }

    QJsonArray array(const QJsonObject& object, const QString& key) const
    {
        const QJsonValue value = require(object, key);
        if (!value.isArray())
            fail(key, "array");
        return value.toArray();
    }

    Decoder child(const QString& key) const { return Decoder(m_path + u'.' + key); }
    Decoder element(qsizetype index) const { return Decoder(m_path + u'[' + QString::number(index) + u']'); }

    QJsonObject asObject(const QJsonValue& value) const
    {
        if (!value.isObject())
            throw DecodeError{m_path + QStringLiteral(" (not an object)")};
        return value.toObject();
    }

    QJsonArray asArray(const QJsonValue& value) const
    {
        if (!value.isArray())
            throw DecodeError{m_path + QStringLiteral(" (not an array)")};
        return value.toArray();
    }

    QString asText(const QJsonValue& value) const
    {
        if (!value.isString())
            throw DecodeError{m_path + QStringLiteral(" (not a text)")};
        return value.toString();
    }

private:
    [[noreturn]] void fail(const QString& key, const char* expected) const
    {
        throw DecodeError{m_path + u'.' + key + QStringLiteral(" (not ") + QLatin1String(expected) + u')'};
    }

    QString m_path;
};

template<typename T, typename Read>
QList<T> decodeList(const Decoder& d, const QJsonObject& parent, const QString& key, Read read)
{
    const QJsonArray array = d.array(parent, key);
    QList<T> result;
    result.reserve(array.size());
    const Decoder listDecoder = d.child(key);
    for (qsizetype i = 0; i < array.size(); ++i) {
        const Decoder item = listDecoder.element(i);
        result.append(read(item, item.asObject(array.at(i))));
    }
    return result;
}

Account decodeAccount(const Decoder& d, const QJsonObject& o)
{
    return Account{d.integer(o, "id"),        d.text(o, "username"), d.text(o, "displayName"), d.text(o, "color"),
                   d.real(o, "balance"),      d.real(o, "frozen"),   d.real(o, "rating"),      d.integer(o, "reviews"),
                   d.integer(o, "level"),     d.boolean(o, "verified"), d.text(o, "joined"),   d.boolean(o, "online")};
}

Settings decodeSettings(const Decoder& d, const QJsonObject& o)
{
    Settings s;
    s.theme = d.optionalText(o, "theme");
    s.accent = d.text(o, "accent");
    s.notifications = d.boolean(o, "notifications");
    s.sound = d.boolean(o, "sound");
    s.density = d.text(o, "density");
    s.budgetAlert = d.real(o, "budgetAlert");

    const Decoder bd = d.child("autobump");
    const QJsonObject b = d.object(o, "autobump");
    s.autobump = AutoBump{bd.boolean(b, "enabled"), bd.integer(b, "intervalMin"), bd.integer(b, "jitterSec"),
                          bd.boolean(b, "onlyActive"), bd.optionalText(b, "lastRunAt")};

    const Decoder rd = d.child("autoresponder");
    const QJsonObject r = d.object(o, "autoresponder");
    s.autoresponder = AutoResponder{rd.boolean(r, "enabled"),      rd.boolean(r, "firstMessage"),
                                    rd.boolean(r, "offline"),      rd.integer(r, "cooldownMin"),
                                    rd.text(r, "workingFrom"),     rd.text(r, "workingTo")};
    // Added for automatic replies; absent in older files.
    s.autoresponder.greeting = rd.textOr(r, "greeting", AutoResponder::defaultGreeting());

    const Decoder dd = d.child("autodelivery");
    const QJsonObject del = d.object(o, "autodelivery");
    s.autodelivery = AutoDelivery{dd.boolean(del, "enabled"), dd.text(del, "fallbackText")};
    // Added for automatic key issuing; absent in older files.
    s.autodelivery.message = dd.textOr(del, "message", AutoDelivery::defaultMessage());

    const Decoder ad = d.child("afk");
    const QJsonObject afk = d.object(o, "afk");
    s.afk = AFK{ad.boolean(afk, "enabled"), ad.text(afk, "from"), ad.text(afk, "to"), ad.text(afk, "text")};

    const Decoder id = d.child("ai");
    const QJsonObject ai = d.object(o, "ai");
    s.ai = AISettings{id.boolean(ai, "enabled"), id.text(ai, "provider"), id.text(ai, "url"),
                      id.text(ai, "model"),      id.text(ai, "style"),    id.text(ai, "language")};

    const Decoder cd = d.child("notifications_channel");
    const QJsonObject c = d.object(o, "notifications_channel");
    s.notifications_channel = Channels{cd.text(c, "telegram"), cd.text(c, "discord")};

    // --- Settings: the automation switch (added; absent in older files, which start with nothing automatic)
    s.automationMode = d.textOr(o, "automationMode", QStringLiteral("off"));
    s.automationSince = d.optionalText(o, "automationSince");
    return s;
}

Chat decodeChat(const Decoder& d, const QJsonObject& o)
{
    return Chat{d.text(o, "node"),        d.text(o, "name"),    d.text(o, "color"),   d.boolean(o, "online"),
                d.text(o, "tag"),         d.text(o, "game"),    d.text(o, "orderId"), d.text(o, "lastMessage"),
                d.text(o, "lastAt"),      d.integer(o, "unread"), d.boolean(o, "pinned")};
}

Message decodeMessage(const Decoder& d, const QJsonObject& o)
{
    return Message{d.integer(o, "id"), d.integer(o, "authorId"), d.text(o, "author"), d.text(o, "text"),
                   d.text(o, "at"),    d.boolean(o, "own"),      d.text(o, "kind")};
}

Order decodeOrder(const Decoder& d, const QJsonObject& o)
{
    Order order{d.text(o, "id"),     d.text(o, "lotId"), d.text(o, "game"),   d.text(o, "title"),
                d.real(o, "price"),  d.real(o, "fee"),   d.text(o, "buyer"),  d.text(o, "status"),
                d.text(o, "createdAt"), std::nullopt};
    const QJsonValue review = o.value(QStringLiteral("review"));
    if (!review.isUndefined() && !review.isNull()) {
        const Decoder rd = d.child("review");
        const QJsonObject r = rd.asObject(review);
        order.review = Review{rd.integer(r, "rating"), rd.text(r, "text"), rd.boolean(r, "answered")};
    }
    return order;
}

Template decodeTemplate(const Decoder& d, const QJsonObject& o)
{
    return Template{d.text(o, "id"), d.text(o, "title"), d.text(o, "text"), d.text(o, "hotkey"),
                    d.text(o, "category")};
}

Rule decodeRule(const Decoder& d, const QJsonObject& o)
{
    return Rule{d.text(o, "id"),    d.boolean(o, "enabled"),   d.text(o, "match"),
                d.text(o, "reply"), d.boolean(o, "onlyFirst"), d.integer(o, "cooldownMin")};
}

Lot decodeLot(const Decoder& d, const QJsonObject& o)
{
    return Lot{d.text(o, "id"),         d.text(o, "node"),          d.text(o, "game"),    d.text(o, "title"),
               d.real(o, "price"),      d.integer(o, "amount"),     d.boolean(o, "active"),
               d.boolean(o, "autoDelivery"), d.integer(o, "views"), d.text(o, "raisedAt"),
               d.text(o, "createdAt"),  d.integer(o, "sold")};
}

StatPoint decodeStatPoint(const Decoder& d, const QJsonObject& o)
{
    return StatPoint{d.text(o, "date"), d.real(o, "revenue"), d.integer(o, "orders"), d.real(o, "base")};
}

LogEntry decodeLogEntry(const Decoder& d, const QJsonObject& o)
{
    LogEntry entry{d.text(o, "at"), d.text(o, "kind"), d.text(o, "text")};
    // --- LogEntry: what the entry is about (added; absent: nothing to open)
    entry.node = d.textOr(o, "node", QString());
    entry.orderId = d.textOr(o, "orderId", QString());
    return entry;
}

// --- Delivery (added record; the list is absent in older files)
Delivery decodeDelivery(const Decoder& d, const QJsonObject& o)
{
    Delivery delivery{d.text(o, "orderId"), d.text(o, "lotId"), {}, d.text(o, "node"), d.text(o, "state"),
                      d.text(o, "at")};
    const QJsonArray keys = d.array(o, "keys");
    const Decoder kd = d.child("keys");
    for (qsizetype i = 0; i < keys.size(); ++i)
        delivery.keys.append(kd.element(i).asText(keys.at(i)));
    return delivery;
}

AppState decodeState(const QJsonObject& root)
{
    const Decoder d(QStringLiteral("$"));
    AppState state;
    state.version = d.integer(root, "version");
    state.mode = d.text(root, "mode");
    state.account = decodeAccount(d.child("account"), d.object(root, "account"));
    state.settings = decodeSettings(d.child("settings"), d.object(root, "settings"));
    state.chats = decodeList<Chat>(d, root, "chats", decodeChat);

    const Decoder md = d.child("messages");
    const QJsonObject messages = d.object(root, "messages");
    for (auto it = messages.constBegin(); it != messages.constEnd(); ++it) {
        const Decoder listDecoder = md.child(it.key());
        const QJsonArray list = listDecoder.asArray(*it);
        QList<Message> decoded;
        decoded.reserve(list.size());
        for (qsizetype i = 0; i < list.size(); ++i) {
            const Decoder item = listDecoder.element(i);
            decoded.append(decodeMessage(item, item.asObject(list.at(i))));
        }
        state.messages.insert(it.key(), decoded);
    }

    state.lots = decodeList<Lot>(d, root, "lots", decodeLot);
    state.orders = decodeList<Order>(d, root, "orders", decodeOrder);
    state.templates = decodeList<Template>(d, root, "templates", decodeTemplate);
    state.rules = decodeList<Rule>(d, root, "rules", decodeRule);

    const Decoder sd = d.child("stock");
    const QJsonObject stock = d.object(root, "stock");
    for (auto it = stock.constBegin(); it != stock.constEnd(); ++it) {
        const Decoder item = sd.child(it.key());
        const QJsonObject o = item.asObject(*it);
        Stock entry{item.integer(o, "delivered"), {}};
        const QJsonArray keys = item.array(o, "keys");
        entry.keys.reserve(keys.size());
        for (qsizetype i = 0; i < keys.size(); ++i)
            entry.keys.append(item.child("keys").element(i).asText(keys.at(i)));
        state.stock.insert(it.key(), entry);
    }

    const Decoder statsDecoder = d.child("stats");
    state.stats.series =
        decodeList<StatPoint>(statsDecoder, d.object(root, "stats"), "series", decodeStatPoint);
    state.autoLog = decodeList<LogEntry>(d, root, "autoLog", decodeLogEntry);

    // --- AppState: delivery records and paused dialogs (added; absent in older files: none)
    const QJsonArray deliveries = d.optionalArray(root, "deliveries");
    const Decoder dd = d.child("deliveries");
    for (qsizetype i = 0; i < deliveries.size(); ++i) {
        const Decoder item = dd.element(i);
        state.deliveries.append(decodeDelivery(item, item.asObject(deliveries.at(i))));
    }
    const QJsonArray paused = d.optionalArray(root, "pausedChats");
    const Decoder pd = d.child("pausedChats");
    for (qsizetype i = 0; i < paused.size(); ++i)
        state.pausedChats.append(pd.element(i).asText(paused.at(i)));
    return state;
}

void writeSettings(JsonWriter& w, const Settings& s)
{
    w.beginObject();
    if (s.theme)
        w.field("theme"_L1, *s.theme);
    w.field("accent"_L1, s.accent).field("notifications"_L1, s.notifications).field("sound"_L1, s.sound);
    w.field("density"_L1, s.density).field("budgetAlert"_L1, s.budgetAlert);

    const AutoBump& b = s.autobump;
    w.key("autobump"_L1).beginObject();
    w.field("enabled"_L1, b.enabled).field("intervalMin"_L1, b.intervalMin).field("jitterSec"_L1, b.jitterSec);
    w.field("onlyActive"_L1, b.onlyActive);
    if (b.lastRunAt)
        w.field("lastRunAt"_L1, *b.lastRunAt);
    w.endObject();

    const AutoResponder& r = s.autoresponder;
    w.key("autoresponder"_L1).beginObject();
    w.field("enabled"_L1, r.enabled).field("firstMessage"_L1, r.firstMessage).field("offline"_L1, r.offline);
    w.field("cooldownMin"_L1, r.cooldownMin).field("workingFrom"_L1, r.workingFrom).field("workingTo"_L1, r.workingTo);
    w.field("greeting"_L1, r.greeting);
    w.endObject();

    w.key("autodelivery"_L1).beginObject();
    w.field("enabled"_L1, s.autodelivery.enabled).field("fallbackText"_L1, s.autodelivery.fallbackText);
    w.field("message"_L1, s.autodelivery.message);
    w.endObject();

    w.key("afk"_L1).beginObject();
    w.field("enabled"_L1, s.afk.enabled).field("from"_L1, s.afk.from).field("to"_L1, s.afk.to);
    w.field("text"_L1, s.afk.text);
    w.endObject();

    const AISettings& ai = s.ai;
    w.key("ai"_L1).beginObject();
    w.field("enabled"_L1, ai.enabled).field("provider"_L1, ai.provider).field("url"_L1, ai.url);
    w.field("model"_L1, ai.model).field("style"_L1, ai.style).field("language"_L1, ai.language);
    w.endObject();

    w.key("notifications_channel"_L1).beginObject();
    w.field("telegram"_L1, s.notifications_channel.telegram).field("discord"_L1, s.notifications_channel.discord);
    w.endObject();

    w.field("automationMode"_L1, s.automationMode);
    if (s.automationSince)
        w.field("automationSince"_L1, *s.automationSince);
    w.endObject();
}

void writeMessage(JsonWriter& w, const Message& m)
{
    w.beginObject();
    w.field("id"_L1, m.id).field("authorId"_L1, m.authorId).field("author"_L1, m.author).field("text"_L1, m.text);
    w.field("at"_L1, m.at).field("own"_L1, m.own).field("kind"_L1, m.kind);
    w.endObject();
}

}  // namespace

std::optional<AppState> AppState::decode(const QByteArray& json, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                  : QStringLiteral("$ (not an object)");
        return std::nullopt;
    }
    try {
        return decodeState(document.object());
    } catch (const DecodeError& failure) {
        if (error)
            *error = failure.path;
        return std::nullopt;
    }
}

QByteArray AppState::encode() const
{
    qsizetype messageCount = 0;
    for (const QList<Message>& list : messages)
        messageCount += list.size();
    JsonWriter w(4096 + messageCount * 200 + (chats.size() + lots.size() + orders.size()) * 300);

    w.beginObject();
    w.field("version"_L1, version).field("mode"_L1, mode);

    const Account& a = account;
    w.key("account"_L1).beginObject();
    w.field("id"_L1, a.id).field("username"_L1, a.username).field("displayName"_L1, a.displayName);
    w.field("color"_L1, a.color).field("balance"_L1, a.balance).field("frozen"_L1, a.frozen);
    w.field("rating"_L1, a.rating).field("reviews"_L1, a.reviews).field("level"_L1, a.level);
    w.field("verified"_L1, a.verified).field("joined"_L1, a.joined).field("online"_L1, a.online);
    w.endObject();

    w.key("settings"_L1);
    writeSettings(w, settings);

    w.key("chats"_L1).beginArray();
    for (const Chat& c : chats) {
        w.beginObject();
        w.field("node"_L1, c.node).field("name"_L1, c.name).field("color"_L1, c.color).field("online"_L1, c.online);
        w.field("tag"_L1, c.tag).field("game"_L1, c.game).field("orderId"_L1, c.orderId);
        w.field("lastMessage"_L1, c.lastMessage).field("lastAt"_L1, c.lastAt).field("unread"_L1, c.unread);
        w.field("pinned"_L1, c.pinned);
        w.endObject();
    }
    w.endArray();

    w.key("messages"_L1).beginObject();
    for (auto it = messages.constBegin(); it != messages.constEnd(); ++it) {
        w.key(it.key()).beginArray();
        for (const Message& m : it.value())
            writeMessage(w, m);
        w.endArray();
    }
    w.endObject();

    w.key("lots"_L1).beginArray();
    for (const Lot& l : lots) {
        w.beginObject();
        w.field("id"_L1, l.id).field("node"_L1, l.node).field("game"_L1, l.game).field("title"_L1, l.title);
        w.field("price"_L1, l.price).field("amount"_L1, l.amount).field("active"_L1, l.active);
        w.field("autoDelivery"_L1, l.autoDelivery).field("views"_L1, l.views).field("raisedAt"_L1, l.raisedAt);
        w.field("createdAt"_L1, l.createdAt).field("sold"_L1, l.sold);
        w.endObject();
    }
    w.endArray();

    w.key("orders"_L1).beginArray();
    for (const Order& o : orders) {
        w.beginObject();
        w.field("id"_L1, o.id).field("lotId"_L1, o.lotId).field("game"_L1, o.game).field("title"_L1, o.title);
        w.field("price"_L1, o.price).field("fee"_L1, o.fee).field("buyer"_L1, o.buyer).field("status"_L1, o.status);
        w.field("createdAt"_L1, o.createdAt);
        if (o.review) {
            w.key("review"_L1).beginObject();
            w.field("rating"_L1, o.review->rating).field("text"_L1, o.review->text);
            w.field("answered"_L1, o.review->answered);
            w.endObject();
        }
        w.endObject();
    }
    w.endArray();

    w.key("templates"_L1).beginArray();
    for (const Template& t : templates) {
        w.beginObject();
        w.field("id"_L1, t.id).field("title"_L1, t.title).field("text"_L1, t.text).field("hotkey"_L1, t.hotkey);
        w.field("category"_L1, t.category);
        w.endObject();
    }
    w.endArray();

    w.key("rules"_L1).beginArray();
    for (const Rule& r : rules) {
        w.beginObject();
        w.field("id"_L1, r.id).field("enabled"_L1, r.enabled).field("match"_L1, r.match).field("reply"_L1, r.reply);
        w.field("onlyFirst"_L1, r.onlyFirst).field("cooldownMin"_L1, r.cooldownMin);
        w.endObject();
    }
    w.endArray();

    w.key("stock"_L1).beginObject();
    for (auto it = stock.constBegin(); it != stock.constEnd(); ++it) {
        w.key(it.key()).beginObject();
        w.field("delivered"_L1, it->delivered);
        w.key("keys"_L1).beginArray();
        for (const QString& k : it->keys)
            w.value(k);
        w.endArray();
        w.endObject();
    }
    w.endObject();

    w.key("stats"_L1).beginObject().key("series"_L1).beginArray();
    for (const StatPoint& p : stats.series) {
        w.beginObject();
        w.field("date"_L1, p.date).field("revenue"_L1, p.revenue).field("orders"_L1, p.orders).field("base"_L1, p.base);
        w.endObject();
    }
    w.endArray().endObject();

    w.key("autoLog"_L1).beginArray();
    for (const LogEntry& e : autoLog) {
        w.beginObject();
        w.field("at"_L1, e.at).field("kind"_L1, e.kind).field("text"_L1, e.text);
        if (!e.node.isEmpty())
            w.field("node"_L1, e.node);
        if (!e.orderId.isEmpty())
            w.field("orderId"_L1, e.orderId);
        w.endObject();
    }
    w.endArray();

    w.key("deliveries"_L1).beginArray();
    for (const Delivery& r : deliveries) {
        w.beginObject();
        w.field("orderId"_L1, r.orderId).field("lotId"_L1, r.lotId).field("node"_L1, r.node);
        w.field("state"_L1, r.state).field("at"_L1, r.at);
        w.key("keys"_L1).beginArray();
        for (const QString& k : r.keys)
            w.value(k);
        w.endArray();
        w.endObject();
    }
    w.endArray();

    w.key("pausedChats"_L1).beginArray();
    for (const QString& node : pausedChats)
        w.value(node);
    w.endArray();

    w.endObject();
    return w.take();
}

AppState AppState::empty()
{
    AppState state;
    state.version = 1;
    state.mode = QStringLiteral("demo");
    state.account = Account{0, QStringLiteral("\u2014"), QStringLiteral("\u2014"), QStringLiteral("#7C5CFF"), 0, 0, 0,
                            0, 0, false, QString(), false};
    // Every other field's default is the built-in value.
    return state;
}
