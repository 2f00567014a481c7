#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// A quick reader of the history answer {"chat":{"messages":[{…},…]}}. The general JSON reader of
// Qt 6.4 builds every text that holds an escape one character at a time, and a history of
// message blocks is all escaped quotes. This one reads standard JSON only, and only what the
// general reader reads exactly alike: it gives up (nothing) on anything else (a fraction or
// exponent, a long number, a surrogate escape, a control character, a doubtful UTF-8 sequence,
// a repeated member in an object it reads, deep nesting, a different shape), and the caller
// then asks QJsonDocument.
class HistoryJson {
public:
    struct Message {
        std::optional<QJsonValue> id;  // as QJsonObject::value gives it, nothing when missing
        std::optional<QJsonValue> author;
        QString html;  // "" when missing or not a text
    };

    static std::optional<QList<Message>> messages(const QByteArray& json);

private:
    explicit HistoryJson(const QByteArray& json) : m_p(json.constData()), m_end(json.constData() + json.size()) {}

    std::optional<QList<Message>> read();
    bool chat(QList<Message>& out, bool& found);
    bool message(Message& out);
    bool value(int depth, QJsonValue* out);
    bool string(QString* out);
    // From after the opening quote to after the closing one, writing the units to d when given.
    bool scan(char16_t* d);
    bool number(QJsonValue* out);
    bool literal(const char* word);
    bool expect(char c);
    void blanks();
    // Reads an object whose members it hands, key by key, to `member`, which reads the value.
    // A key met twice is left to the general reader.
    template <typename Member> bool object(Member member);

    const char* m_p;
    const char* m_end;
    char16_t* m_written = nullptr;  // where scan() stopped writing
};
