#include "marketplace/ColorFor.h"
#include "marketplace/FPMoscow.h"
#include "marketplace/FunPayLiveAPI.h"
#include "marketplace/HTML.h"
#include "marketplace/PageScan.h"
#include "marketplace/QueryEncoding.h"

#include "common/Clock.h"
#include "model/Fmt.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>

namespace {

qint64 attrInt(const QString& item, const QString& name)
{
    static const QRegularExpression digits(QStringLiteral(R"re(^[+-]?[0-9]+$)re"));
    const QString text = HTML::attr(item, name).value_or(QString());
    if (!digits.match(text).hasMatch())
        return 0;
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok ? n : 0;
}

// A JSON list whose every element is an object, as the marketplace sends message lists.
std::optional<QList<QJsonObject>> objectList(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<QJsonObject> result;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isObject())
            return std::nullopt;
        result.append(element.toObject());
    }
    return result;
}

// Group 1 of class="[^"]*NEEDLE[^"]*"[^>]*>([\s\S]*?)CLOSE, found in linear time.
std::optional<QString> content(const QString& html, QStringView needle, QStringView close)
{
    const auto found = PageScan::classContent(html, needle, close);
    return found ? std::optional<QString>(found->toString()) : std::nullopt;
}

std::optional<QJsonValue> member(const QJsonObject& object, const QString& name)
{
    const auto it = object.constFind(name);
    if (it == object.constEnd())
        return std::nullopt;
    return *it;
}

}  // namespace

QList<Chat> FunPayLiveAPI::parseChats(const QString& html) const
{
    const QDateTime now = Clock::current().now();
    QList<Chat> chats;
    for (const PageScan::Span& span : PageScan::classBlocks(html, u"a", u"contact-item", u"</a>")) {
        const QString item = html.mid(span.start, span.end - span.start);
        const QString node = HTML::attr(item, QStringLiteral("data-id")).value_or(QString());
        if (node.isEmpty())
            continue;
        const qint64 lastNodeMsg = attrInt(item, QStringLiteral("data-node-msg"));
        const qint64 lastUserMsg = attrInt(item, QStringLiteral("data-user-msg"));

        Chat chat;
        chat.node = node;
        chat.name = HTML::clean(content(item, u"media-user-name", u"</").value_or(node));
        if (chat.name.isEmpty())  // an empty name element: the list still needs something to show
            chat.name = node;
        chat.color = ColorFor::node(node);
        chat.online = false;
        chat.tag = QStringLiteral("buyer");
        chat.game = QString();
        chat.orderId = QString();
        chat.lastMessage = HTML::clean(content(item, u"contact-item-message", u"</").value_or(QString()));
        if (chat.lastMessage.isEmpty())
            chat.lastMessage = QStringLiteral("Нет сообщений");
        const QString time = HTML::clean(content(item, u"contact-item-time", u"</").value_or(QString()));
        chat.lastAt = Fmt::isoString(FPMoscow::parse(time, now).value_or(now));
        const bool markedUnread = item.toLower().contains(QStringLiteral("unread"));
        if (lastUserMsg < lastNodeMsg || markedUnread) {
            // Saturating: hostile ids must not overflow into a negative count.
            qint64 gap = 0;
            if (lastUserMsg < lastNodeMsg && __builtin_sub_overflow(lastNodeMsg, lastUserMsg, &gap))
                gap = std::numeric_limits<qint64>::max();
            chat.unread = gap >= 2 ? gap : 1;
        } else {
            chat.unread = 0;
        }
        chat.pinned = false;
        chats.append(chat);
    }
    std::stable_sort(chats.begin(), chats.end(),
        [](const Chat& a, const Chat& b) { return Fmt::sortKey(a.lastAt) > Fmt::sortKey(b.lastAt); });
    return chats;
}

std::optional<Message> FunPayLiveAPI::parseMessage(const QJsonObject& object) const
{
    static const QRegularExpression orderNumber(QStringLiteral(R"re(#([A-Z0-9]{8}))re"));

    const std::optional<qint64> id = intValue(member(object, QStringLiteral("id")));
    if (!id)
        return std::nullopt;
    const qint64 authorId = intValue(member(object, QStringLiteral("author"))).value_or(0);
    const QJsonValue htmlValue = object.value(QStringLiteral("html"));
    const QString html = htmlValue.isString() ? htmlValue.toString() : QString();

    Message message;
    message.id = *id;
    message.authorId = authorId;
    message.text = HTML::clean(content(html, u"chat-msg-text", u"</div>").value_or(QString()));
    const QString fallback = authorId != 0 ? QStringLiteral("Покупатель") : QStringLiteral("FunPay");
    message.author = HTML::clean(content(html, u"chat-msg-author-link", u"</a>").value_or(fallback));

    QString dateText;
    if (const auto tag = PageScan::tagWithClass(html, u"div", u"chat-msg-date"))
        dateText = HTML::attr(html.mid(tag->start, tag->end - tag->start), QStringLiteral("title")).value_or(QString());
    const QDateTime now = Clock::current().now();
    message.at = Fmt::isoString(FPMoscow::parse(dateText, now).value_or(now));
    message.own = authorId == m_userId;
    if (authorId != 0)
        message.kind = QStringLiteral("text");
    else if (orderNumber.match(message.text).hasMatch())
        message.kind = QStringLiteral("order");
    else
        message.kind = QStringLiteral("system");
    return message;
}

QList<Message> FunPayLiveAPI::messagesOf(const QByteArray& json, bool* ok) const
{
    *ok = false;
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject())
        return {};
    const QJsonValue chat = doc.object().value(QStringLiteral("chat"));
    if (!chat.isObject())
        return {};
    const std::optional<QList<QJsonObject>> list = objectList(chat.toObject().value(QStringLiteral("messages")));
    if (!list)
        return {};
    *ok = true;
    QList<Message> messages;
    for (const QJsonObject& object : *list) {
        if (auto message = parseMessage(object))
            messages.append(*message);
    }
    return messages;
}

QCoro::Task<QList<Chat>> FunPayLiveAPI::readChats(QString html)
{
    const auto read = [html, userId = m_userId] { return FunPayLiveAPI(ReaderOnly{}, userId).parseChats(html); };
    co_return co_await OffThread::read(read);
}

QCoro::Task<QList<Message>> FunPayLiveAPI::history(QString node, std::optional<qint64> before)
{
    const QString last = before ? QString::number(*before) : QStringLiteral("99999999999999");
    const auto read = [userId = m_userId](const QString& answer) {
        bool ok = false;
        QList<Message> messages = FunPayLiveAPI(ReaderOnly{}, userId).messagesOf(answer.toUtf8(), &ok);
        if (!ok)
            throw FunPayError::parse(QStringLiteral("история чата"));
        return messages;
    };
    co_return co_await readPage(QStringLiteral("/chat/history?node=") + QueryEncoding::value(node) +
                                    QStringLiteral("&last_message=") + last,
                                read);
}

QCoro::Task<QList<Message>> FunPayLiveAPI::poll(QString node, qint64 lastId)
{
    const QJsonObject data{{QStringLiteral("node"), node},
        {QStringLiteral("last_message"), lastId == 0 ? qint64(-1) : lastId},
        {QStringLiteral("content"), QString()}};
    const QJsonObject object{{QStringLiteral("type"), QStringLiteral("chat_node")},
        {QStringLiteral("id"), node},
        {QStringLiteral("tag"), QStringLiteral("00000000")},
        {QStringLiteral("data"), data}};
    const QString objects = QString::fromUtf8(QJsonDocument(QJsonArray{object}).toJson(QJsonDocument::Compact));

    // As runner(), with the answer's messages read in the same go on the worker.
    const QByteArray body = co_await post(QStringLiteral("/runner/"), runnerBody(objects, QStringLiteral("false")));
    const auto read = [body, userId = m_userId, lastId] {
        return FunPayLiveAPI(ReaderOnly{}, userId).polledMessages(runnerAnswer(body), lastId);
    };
    co_return co_await OffThread::read(read);
}

QList<Message> FunPayLiveAPI::polledMessages(const QJsonObject& answer, qint64 lastId) const
{
    const std::optional<QList<QJsonObject>> list = objectList(answer.value(QStringLiteral("objects")));
    if (!list)
        return {};
    for (const QJsonObject& element : *list) {
        if (element.value(QStringLiteral("type")).toString() != u"chat_node")
            continue;
        const QJsonValue dataValue = element.value(QStringLiteral("data"));
        if (!dataValue.isObject())
            return {};
        const auto messages = objectList(dataValue.toObject().value(QStringLiteral("messages")));
        if (!messages)
            return {};
        QList<Message> result;
        for (const QJsonObject& m : *messages) {
            if (auto message = parseMessage(m); message && message->id > lastId)
                result.append(*message);
        }
        return result;
    }
    return {};
}

QCoro::Task<> FunPayLiveAPI::send(QString node, QString text)
{
    const QJsonObject data{{QStringLiteral("node"), node},
        {QStringLiteral("last_message"), -1},
        {QStringLiteral("content"), text}};
    const QJsonObject request{{QStringLiteral("action"), QStringLiteral("chat_message")}, {QStringLiteral("data"), data}};
    const QJsonObject answer = co_await runner(
        QStringLiteral("[]"), QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact)));
    checkResponse(answer);
}

QList<Message> FunPayLiveAPI::debugHistory(const QString& json, qint64 myId)
{
    const qint64 saved = m_userId;
    m_userId = myId;
    bool ok = false;
    QList<Message> messages = messagesOf(json.toUtf8(), &ok);
    m_userId = saved;
    return messages;
}
