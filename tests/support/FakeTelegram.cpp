/*
 * Answers the bot calls `sendMessage` and `getUpdates` in place of Telegram. The constructor hooks
 * handle() into the server, and handle() checks the request and passes its JSON body to the
 * handler for that method. Messages that are accepted collect in `sent`, while m_updates holds
 * what write() adds and only grows. A poll with nothing to report is held by the server until
 * write() appends an update and releasePolls() answers it.
 */
#include "FakeTelegram.h"

#include "common/Clock.h"

#include <QJsonArray>
#include <QJsonDocument>

FakeTelegram::FakeTelegram(QObject* parent) : QObject(parent)
{
    // The gate returns a filled optional for every request, so the answer is always the one
    // handle() gives.
    m_server.setGate([this](const FakeRequest& request) { return std::optional<FakeResponse>(handle(request)); });
}

QStringList FakeTelegram::texts() const
{
    QStringList texts;
    for (const Sent& message : sent)
        texts.append(message.text);
    return texts;
}

FakeResponse FakeTelegram::ok(const QJsonValue& result)
{
    return FakeResponse::json(
        QJsonDocument(QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("result"), result}}));
}

FakeResponse FakeTelegram::error(int status, const QString& description, qint64 retryAfter)
{
    QJsonObject body{{QStringLiteral("ok"), false},
                     {QStringLiteral("error_code"), status},
                     {QStringLiteral("description"), description}};
    // The wait is sent only when positive: failNext(1, 429, text, 30) yields
    // parameters.retry_after 30, while the default 0 leaves `parameters` out.
    if (retryAfter > 0)
        body.insert(QStringLiteral("parameters"), QJsonObject{{QStringLiteral("retry_after"), retryAfter}});
    return FakeResponse::json(QJsonDocument(body), status);
}

FakeResponse FakeTelegram::handle(const FakeRequest& request)
{
    // The closing slash makes the token match whole, so a longer token that merely begins with
    // this one is refused with 401.
    const QString prefix = QStringLiteral("/bot") + token + u'/';
    if (request.method != "POST" || !request.path.startsWith(QStringLiteral("/bot")))
        return error(404, QStringLiteral("Not Found"));
    if (!request.path.startsWith(prefix))
        return error(401, QStringLiteral("Unauthorized"));
    const QString method = request.path.mid(prefix.size());
    // A body that is not a JSON object becomes an empty one: sendMessage() then sees chat 0, and
    // getUpdates() sees offset 0.
    const QJsonObject params = QJsonDocument::fromJson(request.body).object();
    if (method == u"sendMessage")
        return sendMessage(params);
    if (method == u"getUpdates")
        return getUpdates(params);
    return error(404, QStringLiteral("Not Found: method not found"));
}

FakeResponse FakeTelegram::sendMessage(const QJsonObject& params)
{
    // A planned failure is used up before the message is looked at, so an invalid message counts
    // against it too. Polls are not affected.
    if (m_failing > 0) {
        --m_failing;
        return error(m_failStatus, m_failDescription, m_failRetryAfter);
    }
    const QJsonValue chat = params.value(QStringLiteral("chat_id"));
    // The chat may come as a number or as text, so 4242001 and "4242001" both match. A missing one
    // reads as "0".
    const QString chatText = chat.isString() ? chat.toString() : QString::number(chat.toInteger());
    if (chatText != QString::number(chatId))
        return error(400, QStringLiteral("Bad Request: chat not found"));
    const QString text = params.value(QStringLiteral("text")).toString();
    if (text.isEmpty())
        return error(400, QStringLiteral("Bad Request: message text is empty"));
    // Recorded before the signal, so a directly connected slot already finds the message in
    // `sent`. The id below is the new length of the list: the first message gets 1.
    sent.append({chatText, text, params});
    Q_EMIT received(text);
    return ok(QJsonObject{{QStringLiteral("message_id"), qint64(sent.size())},
                          {QStringLiteral("chat"), QJsonObject{{QStringLiteral("id"), chatId}}},
                          {QStringLiteral("text"), text}});
}

QJsonArray FakeTelegram::updatesFrom(qint64 offset) const
{
    QJsonArray updates;
    // The offset is a lower bound and discards nothing. With 800001 and 800002 stored, offset
    // 800002 returns the second alone, and offset 0 returns both, however often it is asked.
    for (const QJsonObject& update : m_updates)
        if (update.value(QStringLiteral("update_id")).toInteger() >= offset)
            updates.append(update);
    return updates;
}

FakeResponse FakeTelegram::getUpdates(const QJsonObject& params)
{
    const QJsonArray updates = updatesFrom(params.value(QStringLiteral("offset")).toInteger());
    // Nothing new: the request waits, as Telegram's long poll does.
    return updates.isEmpty() ? FakeResponse::hold() : ok(updates);
}

void FakeTelegram::write(qint64 fromChat, const QString& text, const QString& username, const QDateTime& at)
{
    const QJsonObject from{{QStringLiteral("id"), fromChat},
                           {QStringLiteral("is_bot"), false},
                           {QStringLiteral("first_name"), username},
                           {QStringLiteral("username"), username}};
    const QJsonObject message{
        {QStringLiteral("message_id"), m_nextUpdate},
        {QStringLiteral("from"), from},
        {QStringLiteral("chat"),
         QJsonObject{{QStringLiteral("id"), fromChat}, {QStringLiteral("type"), QStringLiteral("private")}}},
        {QStringLiteral("date"), (at.isValid() ? at : Clock::current().now()).toSecsSinceEpoch()},
        {QStringLiteral("text"), text}};
    // The number moves on only here, after `message` has used it, so both ids of one entry are
    // equal: 800001 for the first.
    m_updates.append(QJsonObject{{QStringLiteral("update_id"), m_nextUpdate++}, {QStringLiteral("message"), message}});
    releasePolls();
}

void FakeTelegram::releasePolls()
{
    // Going from the end, a release that shortens the list cannot shift the entries still to be
    // visited.
    for (int i = m_server.heldCount() - 1; i >= 0; --i) {
        const QJsonObject params = QJsonDocument::fromJson(m_server.heldRequest(i).body).object();
        const QJsonArray updates = updatesFrom(params.value(QStringLiteral("offset")).toInteger());
        // A poll whose client no longer waits is released as well, even with an empty list. One
        // still waiting for a higher offset stays held.
        if (!updates.isEmpty() || !m_server.heldWaiting(i))
            m_server.release(i, ok(updates));
    }
}

void FakeTelegram::failNext(int count, int status, const QString& description, qint64 retryAfter)
{
    // A new call replaces what is left of the previous plan rather than adding to it; a count of 0
    // cancels it.
    m_failing = count;
    m_failStatus = status;
    m_failDescription = description;
    m_failRetryAfter = retryAfter;
}

int FakeTelegram::polls() const
{
    return int(m_server.requestsTo(QStringLiteral("/bot") + token + QStringLiteral("/getUpdates")).size());
}

int FakeTelegram::waitingPolls() const
{
    int waiting = 0;
    for (int i = 0; i < m_server.heldCount(); ++i)
        if (m_server.heldWaiting(i))
            ++waiting;
    return waiting;
}
