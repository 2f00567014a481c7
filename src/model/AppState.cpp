/*
 * Derives display texts and stored words from the plain records: avatar letters from a dialog's
 * name, a label from an order's status, and the delivery word in both directions.
 */
#include "model/AppState.h"

#include <QTextBoundaryFinder>

namespace {

// The first `count` user-perceived characters of `text`.
QString leadingGraphemes(const QString& text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        // Past the end the finder gives -1; `end` then keeps the last boundary, so a text shorter
        // than `count` comes back whole and an empty one stays empty.
        if (next < 0)
            break;
        end = next;
    }
    return text.left(end);
}

}  // namespace

QString Chat::initials() const
{
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    // "anna maria lee" gives "AM": words after the second are ignored.
    if (words.size() >= 2)
        return leadingGraphemes(words.at(0), 1).toUpper() + leadingGraphemes(words.at(1), 1).toUpper();
    return leadingGraphemes(name, 2).toUpper();
}

QString Order::statusTitle() const
{
    if (status == u"paid")
        return QStringLiteral("Оплачен");
    if (status == u"delivered")
        return QStringLiteral("Выдан");
    if (status == u"completed")
        return QStringLiteral("Завершён");
    if (status == u"refunded")
        return QStringLiteral("Возврат");
    if (status == u"dispute")
        return QStringLiteral("Спор");
    return status;
}

QString Message::rawText(Delivery delivery)
{
    switch (delivery) {
    case Delivery::Sending: return QStringLiteral("sending");
    case Delivery::Sent: return QStringLiteral("sent");
    case Delivery::Failed: return QStringLiteral("failed");
    case Delivery::Delivered: break;
    }
    return {};
}

std::optional<Message::Delivery> Message::deliveryFromRaw(const QString& raw)
{
    // Compares against rawText(), so both directions share one spelling. Delivered is not tried:
    // an empty text gives nullopt, just as an unknown word does.
    for (const Delivery delivery : {Delivery::Sending, Delivery::Sent, Delivery::Failed})
        if (raw == rawText(delivery))
            return delivery;
    return std::nullopt;
}
