// The state decoded through QJsonDocument's tree. Strict on purpose: a file with a missing or
// mistyped key anywhere is rejected whole, so the caller can fall back instead of running on half a
// state. The quick reader (StateReader) hands every file it does not read to this one.

#include "model/StateTreeDecoder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Thrown at the first value that does not fit and caught in StateTreeDecoder::decode, so one bad
// value unwinds the whole decoding. The text holds both the place and the reason, such as
// "$.account.id (not integer)", and becomes the caller's error text as it stands.
struct DecodeError {
    QString path;
};

// Holds nothing but the path used in error texts; the JSON object is handed to each call
// separately. The caller must therefore pair them: reading a nested object through its parent's
// decoder would give the same values but name the wrong place in a fault.
class Decoder {
public:
    explicit Decoder(QString path) : m_path(std::move(path)) {}

    QJsonValue require(const QJsonObject& object, const QString& key) const
    {
        // A key holding null counts as found here, so it is the type test in the calling method
        // that turns null away. For a required key null is thus a fault, while the optional
        // readers take it as absent.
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

    // QJsonObject::value gives an undefined value for a key that is not there, so absence and null
    // both end as nullopt. A value of another type is still a fault, not a reason to fall back.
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
        // Only an absent or null key gets the fallback: an empty text in the file stays empty, and
        // a number under this key still throws.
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

    // Takes any JSON number whose value is whole and rejects the rest: 2.5 truncates to 2, differs
    // from itself, and fails as "not integer".
    qint64 integer(const QJsonObject& object, const QString& key) const
    {
        const QJsonValue value = require(object, key);
        if (!value.isDouble())
            fail(key, "integer");
        // Integers stay exact as 64-bit values; a whole-valued real such as 3.0 is accepted too.
        const QVariant variant = value.toVariant();
        // Checked before the double is touched, because a double cannot hold every 64-bit integer:
        // 9007199254740993 would come back as 9007199254740992.
        if (variant.typeId() == QMetaType::LongLong)
            return variant.toLongLong();
        const double real = value.toDouble();
        // The limit lies just under 2^53 (about 9.007e15), up to which a double holds each whole
        // number exactly. It also keeps the cast below within the range of qint64; infinities and
        // NaN are stopped here too.
        if (!std::isfinite(real) || std::trunc(real) != real || std::fabs(real) > 9.0e15)
            fail(key, "integer");
        return qint64(real);
    }

    // QJsonValue::isDouble is true for whole numbers as well, so a price written as 5 reads as
    // 5.0.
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

    // A key that older files do not have: absent (or null) reads as `fallback`.
    bool optionalBoolean(const QJsonObject& object, const QString& key, bool fallback) const
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined() || value.isNull())
            return fallback;
        if (!value.isBool())
            fail(key, "boolean");
        return value.toBool();
    }

    // Returns just the nested object. To report faults inside it under the right path, the caller
    // also takes child(key) and uses the two together, as decodeSettings does for each section.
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

    // Both return a new decoder and leave this one as it was: from "$", child("chats") gives
    // "$.chats", and element(3) of that gives "$.chats[3]". Neither looks at the JSON, so a
    // decoder can be made before its value is known to exist.
    Decoder child(const QString& key) const { return Decoder(m_path + u'.' + key); }
    Decoder element(qsizetype index) const { return Decoder(m_path + u'[' + QString::number(index) + u']'); }

    // The as... methods check a value already in hand, such as a list element or a map entry. This
    // decoder's path must then be that of the value itself, since no key is added to the error
    // text.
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
    // Being noreturn, it lets the readers go straight on to the conversion after a failed type
    // test without a return of their own.
    [[noreturn]] void fail(const QString& key, const char* expected) const
    {
        throw DecodeError{m_path + u'.' + key + QStringLiteral(" (not ") + QLatin1String(expected) + u')'};
    }

    QString m_path;
};

// Reads a required list, keeping its order; an absent key throws, an empty list gives an empty
// result. `read` gets each element's own decoder together with its object, so a fault in the third
// chat is named under "$.chats[2]". T stands in no parameter and has to be given at the call.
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
    // The values go in by position, not by key, so a change in the order of the record's fields
    // must be followed here and in the similar lists below. Braces also fix the evaluation order
    // from left to right, which decides which of several faults is reported.
    return Account{d.integer(o, "id"),        d.text(o, "username"), d.text(o, "displayName"), d.text(o, "color"),
                   d.real(o, "balance"),      d.real(o, "frozen"),   d.real(o, "rating"),      d.integer(o, "reviews"),
                   d.integer(o, "level"),     d.boolean(o, "verified"), d.text(o, "joined"),   d.boolean(o, "online")};
}

// Each nested section takes a decoder and an object made from the same key. The sections
// themselves are required, even where single keys inside them may be absent.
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
    // Added with the AI drafts; absent in older files.
    s.ai.notedRemoteHost = id.optionalText(ai, "notedRemoteHost");

    const Decoder cd = d.child("notifications_channel");
    const QJsonObject c = d.object(o, "notifications_channel");
    s.notifications_channel = Channels{cd.text(c, "telegram"), cd.text(c, "discord")};
    // The two defaults differ: a file without these keys runs in the background but does not
    // connect at start.
    s.runInBackground = d.optionalBoolean(o, "runInBackground", true);
    s.connectAtStart = d.optionalBoolean(o, "connectAtStart", false);

    // The automation switch (added; absent in older files, which start with nothing automatic).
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
    Message message{d.integer(o, "id"), d.integer(o, "authorId"), d.text(o, "author"), d.text(o, "text"),
                    d.text(o, "at"),    d.boolean(o, "own"),      d.text(o, "kind")};
    // Only the seller's messages not yet in the marketplace's history carry it; without it (every
    // other message, and every file of an older build) a message is delivered.
    if (const std::optional<QString> delivery = d.optionalText(o, "delivery")) {
        // An absent key leaves the record's own default in place, but a text that deliveryFromRaw
        // does not know rejects the whole file.
        const std::optional<Message::Delivery> known = Message::deliveryFromRaw(*delivery);
        // This fault is named by the message's id instead of its path: for id 42 the text is
        // "message 42.delivery (not a delivery state)". The id is already read at this point.
        if (!known)
            throw DecodeError{QStringLiteral("message %1.delivery (not a delivery state)").arg(message.id)};
        message.delivery = *known;
    }
    return message;
}

Order decodeOrder(const Decoder& d, const QJsonObject& o)
{
    Order order{d.text(o, "id"),     d.text(o, "lotId"), d.text(o, "game"),   d.text(o, "title"),
                d.real(o, "price"),  d.real(o, "fee"),   d.text(o, "buyer"),  d.text(o, "status"),
                d.text(o, "createdAt"), std::nullopt};
    // An absent or null review leaves the field empty. Once an object is there, all three of its
    // keys are required, so no half-filled review gets through.
    const QJsonValue review = o.value(QStringLiteral("review"));
    if (!review.isUndefined() && !review.isNull()) {
        const Decoder rd = d.child("review");
        const QJsonObject r = rd.asObject(review);
        order.review = Review{rd.integer(r, "rating"), rd.text(r, "text"), rd.boolean(r, "answered")};
    }
    order.reply = d.optionalText(o, "reply");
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

// The lot's figures named in its optional "unknown" list; an absent list knows them all.
void decodeUnknownFigures(const Decoder& d, const QJsonObject& o, Lot& lot)
{
    // The flags come on top of the figures and do not replace them: decodeLot has already required
    // "views", "sold" and the two dates, so a file must hold a value for a figure even when it
    // lists it as unknown.
    const QJsonValue value = o.value(QStringLiteral("unknown"));
    if (value.isUndefined() || value.isNull())
        return;
    const Decoder list = d.child("unknown");
    const QJsonArray names = list.asArray(value);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString name = list.element(i).asText(names.at(i));
        // Or-ing keeps a flag set by an earlier name, so order and repeats do not matter: ["sold",
        // "views", "sold"] sets soldUnknown and viewsUnknown. A name that matches none of the four
        // changes nothing.
        lot.viewsUnknown |= name == u"views";
        lot.soldUnknown |= name == u"sold";
        lot.createdUnknown |= name == u"createdAt";
        lot.raisedUnknown |= name == u"raisedAt";
    }
}

Lot decodeLot(const Decoder& d, const QJsonObject& o)
{
    Lot lot{d.text(o, "id"),       d.text(o, "node"),      d.text(o, "game"),      d.text(o, "title"),
            d.real(o, "price"),    d.integer(o, "amount"), d.boolean(o, "active"), d.boolean(o, "autoDelivery"),
            d.integer(o, "views"), d.text(o, "raisedAt"),  d.text(o, "createdAt"), d.integer(o, "sold")};
    decodeUnknownFigures(d, o, lot);
    return lot;
}

StatPoint decodeStatPoint(const Decoder& d, const QJsonObject& o)
{
    return StatPoint{d.text(o, "date"), d.real(o, "revenue"), d.integer(o, "orders"), d.real(o, "base")};
}

LogEntry decodeLogEntry(const Decoder& d, const QJsonObject& o)
{
    LogEntry entry{d.text(o, "at"), d.text(o, "kind"), d.text(o, "text")};
    // What the entry is about (added; absent: nothing to open).
    entry.node = d.textOr(o, "node", QString());
    entry.orderId = d.textOr(o, "orderId", QString());
    return entry;
}

// A delivery record (added; the list is absent in older files).
Delivery decodeDelivery(const Decoder& d, const QJsonObject& o)
{
    // The empty braces hold the place of the key list, which is filled below once the plain fields
    // have been read.
    Delivery delivery{d.text(o, "orderId"), d.text(o, "lotId"), {}, d.text(o, "node"), d.text(o, "state"),
                      d.text(o, "at")};
    const QJsonArray keys = d.array(o, "keys");
    const Decoder kd = d.child("keys");
    for (qsizetype i = 0; i < keys.size(); ++i)
        delivery.keys.append(kd.element(i).asText(keys.at(i)));
    return delivery;
}

// Fills a local state in a fixed order, so a throw at any point discards what was read so far and
// the caller never sees a partial state.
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
    // The keys of this object are data, not fixed names, so each one found is taken and becomes
    // part of the path, as in "$.messages.abc[0].text" for a key "abc".
    for (auto it = messages.constBegin(); it != messages.constEnd(); ++it) {
        const Decoder listDecoder = md.child(it.key());
        const QJsonArray list = listDecoder.asArray(*it);
        QList<Message> decoded;
        decoded.reserve(list.size());
        for (qsizetype i = 0; i < list.size(); ++i) {
            const Decoder item = listDecoder.element(i);
            decoded.append(decodeMessage(item, item.asObject(list.at(i))));
        }
        // Done for an empty list too, so a key with no messages keeps its entry.
        state.messages.insert(it.key(), decoded);
    }

    state.lots = decodeList<Lot>(d, root, "lots", decodeLot);
    state.orders = decodeList<Order>(d, root, "orders", decodeOrder);
    state.templates = decodeList<Template>(d, root, "templates", decodeTemplate);
    state.rules = decodeList<Rule>(d, root, "rules", decodeRule);

    // Keyed by data like the messages, but each entry is an object with a count and a list of
    // texts, both required.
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
    // The list sits one level down, so decodeList gets the decoder and the object of "stats"; a
    // fault then reads "$.stats.series[0].date (missing)".
    state.stats.series =
        decodeList<StatPoint>(statsDecoder, d.object(root, "stats"), "series", decodeStatPoint);
    state.autoLog = decodeList<LogEntry>(d, root, "autoLog", decodeLogEntry);

    // Delivery records and paused dialogs (added; absent in older files: none).
    const QJsonArray deliveries = d.optionalArray(root, "deliveries");
    // decodeList requires its key, so the two added lists go through optionalArray and loop here
    // instead. Their elements are checked as strictly as any others.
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

}  // namespace

// Works in two stages, JSON syntax first and then the meaning of the keys. Either failure gives
// nullopt and, if `error` is not null, its text; on success `error` is left untouched, so the
// result and not the text tells whether decoding worked.
std::optional<AppState> StateTreeDecoder::decode(const QByteArray& json, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        // After a syntax error the document is null and so not an object either; the parse error
        // is asked first so that it wins. Valid JSON with another top level, such as [], gets the
        // second text.
        if (error)
            *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                  : QStringLiteral("$ (not an object)");
        return std::nullopt;
    }
    // Turns the decoder's exception into a plain result, so callers need not know of DecodeError.
    // Other exceptions pass through.
    try {
        return decodeState(document.object());
    } catch (const DecodeError& failure) {
        if (error)
            *error = failure.path;
        return std::nullopt;
    }
}
