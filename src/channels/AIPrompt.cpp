/*
 * Builds the text of a draft request from the application state, keeping nothing between calls.
 * build() puts the seller, style, language and matched order into a system turn and the transcript
 * with the task into a user turn, then passes both through KeyScrub; body() wraps the turns as
 * JSON. The order sentence is left out unless the dialog's order names a lot that is still in the
 * state.
 */
#include "channels/AIPrompt.h"

#include "channels/KeyScrub.h"
#include "model/Fmt.h"

#include <QJsonArray>

namespace AIPrompt {

namespace {

QString styleWords(const QString& style)
{
    if (style == u"friendly")
        return QStringLiteral("дружелюбно и вежливо");
    if (style == u"formal")
        return QStringLiteral("официально и вежливо");
    if (style == u"short")
        return QStringLiteral("коротко и по делу");
    // Any other value goes into the instruction as it stands, so it has to read well after "Пиши".
    return style;
}

QString languageWords(const QString& language)
{
    if (language == u"ru")
        return QStringLiteral("по-русски");
    if (language == u"en")
        return QStringLiteral("по-английски");
    // An unlisted language is quoted by its setting: "de" becomes "на языке «de»".
    return QStringLiteral("на языке «") + language + QStringLiteral("»");
}

// The lot the dialog's order was matched to: its title and price.
QString orderLine(const AppState& state, const Chat& chat)
{
    if (chat.orderId.isEmpty())
        return {};
    for (const Order& order : state.orders) {
        if (order.id != chat.orderId || order.lotId.isEmpty())
            continue;
        for (const Lot& lot : state.lots)
            if (lot.id == order.lotId)
                return QStringLiteral("Покупатель оплатил заказ #") + order.id + QStringLiteral(" на лот «") +
                       lot.title + QStringLiteral("» за ") + Fmt::money(lot.price) + u'.';
    }
    return {};
}

}  // namespace

QList<Turn> build(const AppState& state, const QString& node, const QString& draft)
{
    // An unknown node leaves this default Chat, with no order line as long as its orderId is
    // empty; the request is still built.
    Chat chat;
    for (const Chat& candidate : state.chats)
        if (candidate.node == node)
            chat = candidate;
    const AISettings& ai = state.settings.ai;

    QStringList instruction{QStringLiteral("Ты помогаешь продавцу на маркетплейсе FunPay отвечать покупателям в чате."),
                            QStringLiteral("Продавец: ") + state.account.username + u'.',
                            QStringLiteral("Пиши ") + styleWords(ai.style) + QStringLiteral(", ") +
                                languageWords(ai.language) +
                                QStringLiteral(". Пиши только текст сообщения, без пояснений и кавычек.")};
    if (const QString order = orderLine(state, chat); !order.isEmpty())
        instruction << order;

    const QList<Message> messages = state.messages.value(node);
    QStringList transcript;
    // Starts at the last kHistory messages: of 35, indexes 15 to 34 are taken, while with 20 or
    // fewer the start is 0.
    for (qsizetype i = std::max<qsizetype>(0, messages.size() - kHistory); i < messages.size(); ++i) {
        const Message& message = messages.at(i);
        // The kind is tested before own, so a message that is not "text" is credited to FunPay
        // whoever's side it is on.
        const QString author = message.kind != u"text" ? QStringLiteral("FunPay")
                               : message.own           ? QStringLiteral("Продавец")
                                                       : QStringLiteral("Покупатель ") + message.author;
        transcript << author + QStringLiteral(": ") + message.text;
    }
    QString task = QStringLiteral("Переписка с покупателем ") + chat.name +
                   QStringLiteral(", старые сообщения выше:\n") + transcript.join(u'\n') + QStringLiteral("\n\n");
    task += draft.isEmpty() ? QStringLiteral("Напиши ответ продавца на последнее сообщение покупателя.")
                            : QStringLiteral("Перепиши черновик продавца в нужном стиле, сохранив смысл:\n") + draft;

    // Hiding works on the finished strings, so the draft, the messages and the lot title all pass
    // through it. Text added after this point would reach the model server unscrubbed.
    const QStringList keys = KeyScrub::keysOf(state);
    return {Turn{QStringLiteral("system"), KeyScrub::hide(instruction.join(u' '), keys)},
            Turn{QStringLiteral("user"), KeyScrub::hide(task, keys)}};
}

QJsonObject body(const QString& model, const QList<Turn>& turns)
{
    // The array keeps the order of the turns, so the instruction from build() comes first. With
    // "stream" true the answer comes in pieces, which AIDrafts reads as they arrive.
    QJsonArray messages;
    for (const Turn& turn : turns)
        messages.append(QJsonObject{{QStringLiteral("role"), turn.role}, {QStringLiteral("content"), turn.content}});
    return QJsonObject{
        {QStringLiteral("model"), model}, {QStringLiteral("messages"), messages}, {QStringLiteral("stream"), true}};
}

}  // namespace AIPrompt
