/*
 * Builds the plain texts for the phone and the card's line for a send that failed. The order
 * number or the sender's name stands on the first line of a text that has several, because
 * summary() keeps just that line when the outbox folds events together. Nothing here holds state
 * or hides keys; the outbox scrubs and cuts the finished text.
 */
#include "channels/TelegramTexts.h"

#include "model/Fmt.h"

namespace TelegramTexts {

QString newOrder(const Order& order)
{
    QString text = QStringLiteral("Новый заказ #") + order.id + QStringLiteral(" — ") + Fmt::money(order.price);
    if (!order.title.isEmpty())
        text += u'\n' + order.title;
    if (!order.buyer.isEmpty())
        text += QStringLiteral("\nПокупатель: ") + order.buyer;
    return text;
}

QString buyerMessage(const QString& buyer, const QString& text)
{
    // An empty name gives "Сообщение от покупателя"; the cut applies to the buyer's text alone, so
    // the heading stays whole.
    return QStringLiteral("Сообщение от ") + (buyer.isEmpty() ? QStringLiteral("покупателя") : buyer) + u'\n' +
           Fmt::cut(text, kBuyerTextGraphemes);
}

QString keysDelivered(const QString& orderId, qint64 count)
{
    return QStringLiteral("Ключи выданы: заказ #") + orderId + QStringLiteral(", ") + Fmt::integer(count) +
           QStringLiteral(" шт.");
}

QString deliveryFailed(const QString& orderId, qint64 count)
{
    return QStringLiteral("Ключи не выданы: заказ #") + orderId + QStringLiteral(", ") + Fmt::integer(count) +
           QStringLiteral(" шт. — откройте Tarvello");
}

QString stockLow(const QString& lotTitle, qint64 left)
{
    return QStringLiteral("Ключи заканчиваются: «") + lotTitle + QStringLiteral("» — осталось ") + Fmt::integer(left);
}

QString stockEmpty(const QString& lotTitle)
{
    return QStringLiteral("Ключи закончились: «") + lotTitle + QStringLiteral("» — очередь пуста");
}

QString sessionEnded(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("Сессия FunPay завершилась") : text;
}

QString balanceAbove(double balance, double threshold)
{
    return QStringLiteral("Баланс FunPay: ") + Fmt::money(balance) + QStringLiteral(" — выше порога ") +
           Fmt::money(threshold);
}

QString summary(const QStringList& texts)
{
    QStringList lines;
    // Twelve texts give five lines and a tail counting the other 7; five or fewer give no tail.
    const qsizetype listed = std::min<qsizetype>(kSummaryLines, texts.size());
    for (qsizetype i = 0; i < listed; ++i)
        lines.append(QStringLiteral("• ") + texts.at(i).section(u'\n', 0, 0));
    if (const qsizetype more = texts.size() - listed; more > 0)
        lines.append(
            QStringLiteral("и ещё ") + Fmt::integer(more) + u' ' +
            Fmt::plural(more, QStringLiteral("событие"), QStringLiteral("события"), QStringLiteral("событий")));
    return lines.join(u'\n');
}

QString outcome(const TelegramAnswer& answer)
{
    // An unreachable answer that does carry a status falls through to the lines below, so its
    // number is shown.
    if (answer.kind == TelegramAnswer::Kind::Unreachable && answer.status == 0)
        return kNoConnection + answer.description;
    if (answer.status == 401)
        return kBadToken;
    // The outbox's stopsEverything() makes the same check; change both together, or the card and
    // the clearing of the queue will disagree.
    if (answer.status == 400 && answer.description.contains(QStringLiteral("chat not found"), Qt::CaseInsensitive))
        return kNoChat;
    return QStringLiteral("Telegram: ") + answer.description + QStringLiteral(" (") + QString::number(answer.status) +
           u')';
}

}  // namespace TelegramTexts
