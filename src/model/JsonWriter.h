#pragma once

#include <QByteArray>
#include <QString>

// A compact JSON writer that appends straight to one buffer. Saving a long chat history through
// QJsonObject trees costs several times more than the write itself; this keeps saves cheap.
class JsonWriter {
public:
    explicit JsonWriter(qsizetype reserve = 0) { m_out.reserve(reserve); }

    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(QLatin1StringView name);
    JsonWriter& key(const QString& name);

    JsonWriter& value(const QString& text);
    JsonWriter& value(qint64 number);
    JsonWriter& value(int number) { return value(qint64(number)); }
    // Non-finite numbers have no JSON form; they are written as 0 so the file still loads.
    JsonWriter& value(double number);
    JsonWriter& value(bool flag);

    template<typename T>
    JsonWriter& field(QLatin1StringView name, const T& v)
    {
        key(name);
        return value(v);
    }

    QByteArray take() { return std::move(m_out); }

private:
    void separate();
    void writeString(const QString& text);

    QByteArray m_out;
    bool m_needComma = false;
};
