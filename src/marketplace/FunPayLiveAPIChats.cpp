/*
 * Turns the marketplace's chat list page and its JSON answers into Chat and Message values, and
 * sends chat text. The coroutines fetch or receive raw text, then parse it through a temporary
 * ReaderOnly instance handed to a worker, so the parsers use only their arguments and the user id
 * copied into that instance. History and polling take different routes through the JSON but meet
 * in readMessage, which settles author, kind and date. A history answer of the wrong shape raises
 * an error, while a polled one gives an empty list.
 */
#include "marketplace/ColorFor.h"
#include "marketplace/FPMoscow.h"
#include "marketplace/FunPayLiveAPI.h"
#include "marketplace/HTML.h"
#include "marketplace/HistoryJson.h"
#include "marketplace/PageScan.h"
#include "marketplace/QueryEncoding.h"
#include "marketplace/TextScan.h"

#include "common/Clock.h"
#include "model/Fmt.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace {

// ^[+-]?[0-9]+$ (the end may also stand before a final line feed), then the number.
qint64 attrInt(QStringView item, QStringView name)
{
    const QString text = HTML::attr(item, name).value_or(QString());
    QStringView digits(text);
    if (digits.endsWith(u'\n'))
        digits.chop(1);
    if (digits.startsWith(u'+') || digits.startsWith(u'-'))
        digits = digits.sliced(1);
    // Checked before the conversion because toLongLong also accepts surrounding spaces, which the
    // pattern refuses. An empty text or a lone sign ends here as 0.
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return 0;
    bool ok = false;
    // Converts the untrimmed text: toLongLong takes the sign and skips a final line feed by
    // itself. A number beyond 64 bits clears ok and gives 0, the same as a missing attribute.
    const qint64 n = text.toLongLong(&ok);
    return ok ? n : 0;
}

// #([A-Z0-9]{8}), case-sensitive; like the pattern, nothing in a text with a broken surrogate pair.
bool mentionsOrderNumber(QStringView text)
{
    if (!TextScan::isValidUtf16(text))
        return false;
    // The sign and eight characters occupy at to at + 8, so at + 8 must still be a valid index.
    // After a failed try the search resumes one character on, so "##AB12CD34" matches at its
    // second sign. A ninth letter or digit does not prevent a match.
    for (qsizetype at = text.indexOf(u'#'); at >= 0 && at + 8 < text.size(); at = text.indexOf(u'#', at + 1)) {
        const QStringView code = text.sliced(at + 1, 8);
        if (std::all_of(code.begin(), code.end(),
                        [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'); }))
            return true;
    }
    return false;
}

// A JSON list whose every element is an object, as the marketplace sends message lists.
std::optional<QList<QJsonObject>> objectList(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<QJsonObject> result;
    for (const QJsonValue& element : value.toArray()) {
        // One element of another type rejects the whole list instead of being skipped. An empty
        // array is still a valid, empty list, which callers can tell from nullopt.
        if (!element.isObject())
            return std::nullopt;
        result.append(element.toObject());
    }
    return result;
}

// Group 1 of class="[^"]*NEEDLE[^"]*"[^>]*>([\s\S]*?)CLOSE, found in linear time.
std::optional<QString> content(QStringView html, const PageScan::ClassAttributes& classes, QStringView needle,
                               QStringView close)
{
    const auto found = PageScan::classContent(html, classes, needle, close);
    return found ? std::optional<QString>(found->toString()) : std::nullopt;
}

// Keeps an absent key (nullopt) apart from a key that is present with a JSON null.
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
    const QStringView page(html);
    // Shared by the whole page, so every entry's time is read against the same moment.
    FPMoscow::PageDates times(now);
    QList<Chat> chats;
    for (const PageScan::Span& span : PageScan::classBlocks(page, u"a", u"contact-item", u"</a>")) {
        const QStringView item = page.sliced(span.start, span.end - span.start);
        const QString node = HTML::attr(item, u"data-id").value_or(QString());
        // The node identifies the chat and is also the fallback for its name, so an entry without
        // one is dropped.
        if (node.isEmpty())
            continue;
        const qint64 lastNodeMsg = attrInt(item, u"data-node-msg");
        const qint64 lastUserMsg = attrInt(item, u"data-user-msg");
        const PageScan::ClassAttributes classes = PageScan::classAttributes(item);

        Chat chat;
        chat.node = node;
        chat.name = HTML::clean(content(item, classes, u"media-user-name", u"</").value_or(node));
        if (chat.name.isEmpty())  // an empty name element: the list still needs something to show
            chat.name = node;
        chat.color = ColorFor::node(node);
        chat.online = false;
        chat.tag = QStringLiteral("buyer");
        chat.game = QString();
        chat.orderId = QString();
        chat.lastMessage = HTML::clean(content(item, classes, u"contact-item-message", u"</").value_or(QString()));
        // Covers both a missing message element and one whose text is empty after cleaning.
        if (chat.lastMessage.isEmpty())
            chat.lastMessage = QStringLiteral("Нет сообщений");
        chat.lastAt = times.iso(HTML::clean(content(item, classes, u"contact-item-time", u"</").value_or(QString())));
        const bool markedUnread = TextScan::containsLowered(item, u"unread");
        // Either sign is enough: the user's last read id lies behind the chat's last id, or the
        // entry carries the unread mark. The count is the distance between the ids: 120 against
        // 117 gives 3. With equal ids and the mark, gap stays 0 and the count becomes 1, so an
        // unread chat never shows zero.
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
    // Newest first, page order among equal times; each time read back once, not per comparison.
    QHash<QString, qint64> keyOf;
    // Pairs of time key and index into chats; sorting these small pairs avoids moving whole Chat
    // values about.
    std::vector<std::pair<qint64, qsizetype>> order;
    order.reserve(chats.size());
    for (qsizetype i = 0; i < chats.size(); ++i) {
        auto it = keyOf.constFind(chats[i].lastAt);
        if (it == keyOf.constEnd())
            it = keyOf.insert(chats[i].lastAt, Fmt::sortKey(chats[i].lastAt));
        order.emplace_back(*it, i);
    }
    // Must stay a stable sort with a strict comparison on the key alone, as that is what preserves
    // page order for chats of the same time.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<Chat> sorted;
    sorted.reserve(chats.size());
    // Each index occurs once in order, so no chat is read again after being moved from.
    for (const auto& [key, index] : order)
        sorted.append(std::move(chats[index]));
    return sorted;
}

namespace {

// Common last step for history and polled messages. Only an unreadable id rejects a message; other
// missing parts get defaults. A missing or unreadable author becomes 0, which is treated below as
// the marketplace itself.
std::optional<Message> readMessage(const HistoryJson::Message& fields, qint64 userId, FPMoscow::PageDates& times)
{
    const std::optional<qint64> id = FunPayLiveAPI::intValue(fields.id);
    if (!id)
        return std::nullopt;
    const qint64 authorId = FunPayLiveAPI::intValue(fields.author).value_or(0);
    const QString& html = fields.html;

    Message message;
    message.id = *id;
    message.authorId = authorId;
    const PageScan::ClassAttributes classes = PageScan::classAttributes(html);
    message.text = HTML::clean(content(html, classes, u"chat-msg-text", u"</div>").value_or(QString()));
    // Used only when the author link is absent. A link that is present but empty leaves the name
    // empty, because the default is chosen before cleaning.
    const QString fallback = authorId != 0 ? QStringLiteral("Покупатель") : QStringLiteral("FunPay");
    message.author = HTML::clean(content(html, classes, u"chat-msg-author-link", u"</a>").value_or(fallback));

    QString dateText;
    // The date comes from the title attribute of the date element's opening tag, not from its
    // visible text.
    if (const auto tag = PageScan::tagWithClass(html, classes, u"div", u"chat-msg-date"))
        dateText =
            HTML::attr(QStringView(html).sliced(tag->start, tag->end - tag->start), u"title").value_or(QString());
    message.at = times.iso(dateText);
    message.own = authorId == userId;
    // The order number counts only for author 0: "#AB12CD34" written by a person stays "text",
    // while the same words from author 0 become "order".
    if (authorId != 0)
        message.kind = QStringLiteral("text");
    else if (mentionsOrderNumber(message.text))
        message.kind = QStringLiteral("order");
    else
        message.kind = QStringLiteral("system");
    return message;
}

}  // namespace

// Reads one message already parsed as a JSON object, as polling delivers it. An html member that
// is not a string counts as empty, so the message survives with its id and default texts.
std::optional<Message> FunPayLiveAPI::parseMessage(const QJsonObject& object) const
{
    const QJsonValue htmlValue = object.value(QStringLiteral("html"));
    const HistoryJson::Message fields{member(object, QStringLiteral("id")), member(object, QStringLiteral("author")),
                                      htmlValue.isString() ? htmlValue.toString() : QString()};
    FPMoscow::PageDates times(Clock::current().now());
    return readMessage(fields, m_userId, times);
}

// Sets ok to tell a bad answer from an empty chat: it is true whenever the message list itself was
// readable, even if it holds nothing. Single messages without a usable id are left out and do not
// change ok.
QList<Message> FunPayLiveAPI::messagesOf(const QByteArray& json, bool* ok) const
{
    *ok = false;
    // HistoryJson is tried first; when it returns nothing, the complete JSON parse below decides
    // whether the answer is really unusable. Both routes fill the same HistoryJson::Message
    // fields, so a change to one must be mirrored in the other.
    if (const std::optional<QList<HistoryJson::Message>> quick = HistoryJson::messages(json)) {
        *ok = true;
        FPMoscow::PageDates times(Clock::current().now());
        QList<Message> messages;
        messages.reserve(quick->size());
        for (const HistoryJson::Message& fields : *quick) {
            if (auto message = readMessage(fields, m_userId, times))
                messages.append(*message);
        }
        return messages;
    }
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
    FPMoscow::PageDates times(Clock::current().now());
    QList<Message> messages;
    messages.reserve(list->size());
    for (const QJsonObject& object : *list) {
        const QJsonValue htmlValue = object.value(QStringLiteral("html"));
        const HistoryJson::Message fields{member(object, QStringLiteral("id")),
                                          member(object, QStringLiteral("author")),
                                          htmlValue.isString() ? htmlValue.toString() : QString()};
        if (auto message = readMessage(fields, m_userId, times))
            messages.append(*message);
    }
    return messages;
}

QCoro::Task<QList<Chat>> FunPayLiveAPI::readChats(QString html)
{
    // Captures copies, not this, so the worker shares no state with the live object.
    const auto read = [html, userId = m_userId] { return FunPayLiveAPI(ReaderOnly{}, userId).parseChats(html); };
    co_return co_await OffThread::read(read);
}

QCoro::Task<QList<Message>> FunPayLiveAPI::history(QString node, std::optional<qint64> before)
{
    const QString last = before ? QString::number(*before) : QStringLiteral("99999999999999");
    const auto read = [userId = m_userId](const QString& answer) {
        bool ok = false;
        QList<Message> messages = FunPayLiveAPI(ReaderOnly{}, userId).messagesOf(answer.toUtf8(), &ok);
        // Thrown inside the reader that readPage is given, so a caller of history gets an error
        // for a malformed answer and an empty list only for a chat without readable messages.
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
    // A lastId of 0 goes out as -1, yet the filter in polledMessages still gets the original 0 and
    // so keeps every message with a positive id.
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

// Looks only at the first chat_node object; if its data or message list is malformed the result is
// empty, and later objects are not tried.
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
            // Strictly greater, so the message the caller already has is not repeated: with lastId
            // 500, ids 499 and 500 are dropped and 501 is kept.
            if (auto message = parseMessage(m); message && message->id > lastId)
                result.append(*message);
        }
        return result;
    }
    return {};
}

// Posts the text as a chat_message action with an empty object list, so the call asks for no chat
// updates. It returns no Message, and finishes only once checkResponse has accepted the answer.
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

// Runs messagesOf as if myId were the signed-in user, which decides the own flag, and then
// restores the real id. Since ok is not passed on, malformed JSON looks the same as an empty
// history.
QList<Message> FunPayLiveAPI::debugHistory(const QString& json, qint64 myId)
{
    const qint64 saved = m_userId;
    m_userId = myId;
    bool ok = false;
    QList<Message> messages = messagesOf(json.toUtf8(), &ok);
    m_userId = saved;
    return messages;
}
