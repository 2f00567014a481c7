#include "marketplace/HistoryJson.h"

#include "model/JsonReader.h"

#include <QJsonObject>

namespace {

// A value as QJsonObject::value gives it, for the members a message reader looks at: texts,
// whole numbers of up to 15 digits (both readers hold them as the same integer), flags, null,
// and the kind of an object or a list.
bool value(JsonReader& r, QJsonValue& out)
{
    switch (r.peek()) {
    case '"': {
        QString text;
        if (!r.string(text))
            return false;
        out = QJsonValue(text);
        return true;
    }
    case 't':
    case 'f': {
        bool flag = false;
        if (!r.boolean(flag))
            return false;
        out = QJsonValue(flag);
        return true;
    }
    case 'n':
        out = QJsonValue(QJsonValue::Null);
        return r.null();
    case '{':
        out = QJsonValue(QJsonObject());
        return r.skip();
    case '[':
        out = QJsonValue(QJsonValue::Array);
        return r.skip();
    default: {
        constexpr qint64 kLimit = 1000000000000000;  // 16 digits
        JsonReader::Number n;
        if (!r.number(n) || n.fraction || n.integer >= kLimit || n.integer <= -kLimit)
            return false;
        out = QJsonValue(n.integer);
        return true;
    }
    }
}

// Reads an object whose members it hands, key by key, to `member`, which reads the value.
// A key met twice is left to the general reader.
template <typename Member> bool object(JsonReader& r, Member member)
{
    if (!r.take('{'))
        return false;
    if (r.take('}'))
        return true;
    QList<QString> seen;
    do {
        QString key;
        if (!r.string(key) || !r.take(':') || seen.contains(key))
            return false;
        seen.append(key);
        if (!member(key))
            return false;
    } while (r.take(','));
    return r.take('}');
}

bool message(JsonReader& r, HistoryJson::Message& out)
{
    return object(r, [&](const QString& key) {
        if (key == u"id" || key == u"author") {
            QJsonValue v;
            if (!value(r, v))
                return false;
            (key == u"id" ? out.id : out.author) = v;
            return true;
        }
        if (key == u"html") {
            QJsonValue v;
            if (!value(r, v))
                return false;
            out.html = v.isString() ? v.toString() : QString();
            return true;
        }
        return r.skip(62);
    });
}

bool chat(JsonReader& r, QList<HistoryJson::Message>& out, bool& found)
{
    return object(r, [&](const QString& key) {
        if (key != u"messages")
            return r.skip(63);
        found = true;
        if (!r.take('['))
            return false;
        if (r.take(']'))
            return true;
        do {
            HistoryJson::Message m;
            if (!message(r, m))
                return false;
            out.append(std::move(m));
        } while (r.take(','));
        return r.take(']');
    });
}

}  // namespace

std::optional<QList<HistoryJson::Message>> HistoryJson::messages(const QByteArray& json)
{
    JsonReader r(json);
    QList<Message> out;
    bool found = false;
    if (!object(r, [&](const QString& key) { return key == u"chat" ? chat(r, out, found) : r.skip(64); }))
        return std::nullopt;
    if (!r.atEnd() || !found)
        return std::nullopt;
    return out;
}
