// The JSON form of the state. Decoding is strict on purpose: a file with a missing or mistyped
// key anywhere is rejected whole, so the caller can fall back instead of running on half a state.
// The quick reader reads what it can read exactly as QJsonDocument's tree would; everything else
// (a broken file, which the tree then names, or a rare form of JSON) goes through the tree.

#include "model/AppState.h"

#include "model/JsonWriter.h"
#include "model/StateReader.h"
#include "model/StateTreeDecoder.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Writes the settings as one object, the value of a key that the caller has just written. Members
// held as optionals get a key only when they have a value, so a missing key is the saved form of
// "not set", and no null is written for them.
void writeSettings(JsonWriter& w, const Settings& s)
{
    w.beginObject();
    // Dereferencing an empty optional is undefined, so the test has to stay in front of the write.
    if (s.theme)
        w.field("theme"_L1, *s.theme);
    w.field("accent"_L1, s.accent).field("notifications"_L1, s.notifications).field("sound"_L1, s.sound);
    w.field("density"_L1, s.density).field("budgetAlert"_L1, s.budgetAlert);

    const AutoBump& b = s.autobump;
    // Each nested group is opened, filled and closed before the next begins. An endObject() left
    // out here would put all the later groups inside this one.
    w.key("autobump"_L1).beginObject();
    w.field("enabled"_L1, b.enabled).field("intervalMin"_L1, b.intervalMin).field("jitterSec"_L1, b.jitterSec);
    w.field("onlyActive"_L1, b.onlyActive);
    // With no last run there is no key at all; a zero or an empty text would read back as a value.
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
    // Only written once a host has been noted, like the other optional members.
    if (ai.notedRemoteHost)
        w.field("notedRemoteHost"_L1, *ai.notedRemoteHost);
    w.endObject();

    // A separate key from the "notifications" flag above: that one is a single value, this one an
    // object with one value for each channel.
    w.key("notifications_channel"_L1).beginObject();
    w.field("telegram"_L1, s.notifications_channel.telegram).field("discord"_L1, s.notifications_channel.discord);
    w.endObject();
    w.field("runInBackground"_L1, s.runInBackground).field("connectAtStart"_L1, s.connectAtStart);

    w.field("automationMode"_L1, s.automationMode);
    // The mode is written every time, its start only when there is one.
    if (s.automationSince)
        w.field("automationSince"_L1, *s.automationSince);
    w.endObject();
}

// Writes one element of a chat's message array; encode() calls it between beginArray() and
// endArray().
void writeMessage(JsonWriter& w, const Message& m)
{
    w.beginObject();
    w.field("id"_L1, m.id).field("authorId"_L1, m.authorId).field("author"_L1, m.author).field("text"_L1, m.text);
    w.field("at"_L1, m.at).field("own"_L1, m.own).field("kind"_L1, m.kind);
    // The delivery state goes into the file only for messages that isLocal() accepts, in the text
    // form rawText() gives. For other messages the state held in memory is not saved.
    if (m.isLocal())
        w.field("delivery"_L1, Message::rawText(m.delivery));
    w.endObject();
}

}  // namespace

// Tries the quick reader first and returns its state if it gives one. Otherwise the tree decoder
// starts again from the same bytes, and its answer is final, whether a state or nothing. Only that
// second path is handed the error pointer, so after a quick success the caller's text is as it was
// before the call.
std::optional<AppState> AppState::decode(const QByteArray& json, QString* error)
{
    if (auto state = StateReader::read(json))
        return state;
    return StateTreeDecoder::decode(json, error);
}

// Writes the whole state in one pass, section by section, into a single writer. Since decoding
// refuses a file with a missing or mistyped key, a key renamed, dropped or given another type here
// has to change in the quick reader and the tree decoder as well, or saved files will no longer
// load.
QByteArray AppState::encode() const
{
    // Messages are spread over one list per chat, so their number has to be summed before the
    // writer is made.
    qsizetype messageCount = 0;
    for (const QList<Message>& list : messages)
        messageCount += list.size();
    // A size estimate from element counts alone; the lengths of the texts do not enter. With 1000
    // messages, 50 chats, 100 lots and 50 orders it is 4096 + 200000 + 60000 = 264096.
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
    // The map's key becomes the JSON key and its list the array. A chat with an empty list still
    // gets its key, with an empty array, so the entry is not lost in the file.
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
        // The flags are stored as a list of field names, and the list is left out when none is
        // set. A lot with only viewsUnknown and raisedUnknown gets ["views","raisedAt"]. The
        // fields themselves are written above in either case, so the names must stay the same as
        // those keys.
        if (l.viewsUnknown || l.soldUnknown || l.createdUnknown || l.raisedUnknown) {
            w.key("unknown"_L1).beginArray();
            if (l.viewsUnknown)
                w.value(QStringLiteral("views"));
            if (l.soldUnknown)
                w.value(QStringLiteral("sold"));
            if (l.createdUnknown)
                w.value(QStringLiteral("createdAt"));
            if (l.raisedUnknown)
                w.value(QStringLiteral("raisedAt"));
            w.endArray();
        }
        w.endObject();
    }
    w.endArray();

    w.key("orders"_L1).beginArray();
    for (const Order& o : orders) {
        w.beginObject();
        w.field("id"_L1, o.id).field("lotId"_L1, o.lotId).field("game"_L1, o.game).field("title"_L1, o.title);
        w.field("price"_L1, o.price).field("fee"_L1, o.fee).field("buyer"_L1, o.buyer).field("status"_L1, o.status);
        w.field("createdAt"_L1, o.createdAt);
        // An order without a review has no "review" key; the object is written whole or not at
        // all.
        if (o.review) {
            w.key("review"_L1).beginObject();
            w.field("rating"_L1, o.review->rating).field("text"_L1, o.review->text);
            w.field("answered"_L1, o.review->answered);
            w.endObject();
        }
        if (o.reply)
            w.field("reply"_L1, *o.reply);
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

    // An object, not an array: each entry's map key is its JSON key, with the delivered value and
    // the remaining keys in list order beneath it.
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

    // The series sits inside an object of its own, so two levels are opened here and both are
    // closed after the loop, the array first.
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
        // These two are plain texts, not optionals, so empty stands for "none" and is left out. An
        // empty text and a missing key therefore mean the same in a log entry.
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
        // Written even when the delivery has no keys, as an empty array, unlike the optional
        // members elsewhere.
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
    // Taken only after the root object is closed; earlier the text would be incomplete JSON.
    return w.take();
}

// Builds a state without any file: version 1, demo mode, and an account with id 0 and a dash for
// both names.
AppState AppState::empty()
{
    AppState state;
    state.version = 1;
    state.mode = QStringLiteral("demo");
    // The values are matched to the members of Account by position. Inserting or reordering a
    // member there shifts them, and neighbours of the same type would swap without a compile
    // error.
    state.account = Account{0, QStringLiteral("\u2014"), QStringLiteral("\u2014"), QStringLiteral("#7C5CFF"), 0, 0, 0,
                            0, 0, false, QString(), false};
    // Every other field's default is the built-in value.
    return state;
}
