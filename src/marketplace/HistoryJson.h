#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

class JsonReader;

// A quick reader of the history answer {"chat":{"messages":[{…},…]}}. The general JSON reader of
// Qt 6.4 builds every text that holds an escape one character at a time, and a history of
// message blocks is all escaped quotes. This one reads standard JSON only, and only what the
// general reader reads exactly alike (JsonReader): it gives up (nothing) on anything else (a
// fraction or exponent, a long number, a surrogate escape, a control character, a doubtful UTF-8
// sequence, a repeated member in an object it reads, deep nesting, a different shape), and the
// caller then asks QJsonDocument.
class HistoryJson {
public:
    struct Message {
        std::optional<QJsonValue> id;  // as QJsonObject::value gives it, nothing when missing
        std::optional<QJsonValue> author;
        QString html;  // "" when missing or not a text
    };

    static std::optional<QList<Message>> messages(const QByteArray& json);
};
