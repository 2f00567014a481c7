/*
 * Splits messages into runs that share a day label, and words that label relative to the current
 * local date. group() makes one pass, comparing days first to save formatting and labels second to
 * decide where a run ends. Since the labels depend on today, the same time can be worded
 * differently after midnight.
 */
#include "screens/MessageGroup.h"

#include "common/Clock.h"
#include "screens/MessageTime.h"

#include <QLocale>

namespace {

QString labelFor(const std::optional<QDate>& day, const QDate& today)
{
    if (!day)
        return {};
    if (*day == today)
        return QStringLiteral("Сегодня");
    if (*day == today.addDays(-1))
        return QStringLiteral("Вчера");
    static const QLocale russian(QLocale::Russian, QLocale::Russia);
    return russian.toString(*day, QStringLiteral("d MMMM"));
}

QDate today()
{
    return Clock::current().now().toLocalTime().date();
}

} // namespace

QString MessageGroup::dayLabel(const QString& at)
{
    return labelFor(MessageTime::localDay(at), today());
}

QList<MessageGroup> MessageGroup::group(const QList<Message>& messages, const std::optional<QString>& continuing)
{
    QList<MessageGroup> groups;
    const QDate now = today();
    std::optional<QDate> lastDay;
    QString lastLabel;
    bool first = true;
    for (const Message& message : messages) {
        // Neighbours mostly share a day: the label is only formatted again when the day moves on.
        const std::optional<QDate> day = MessageTime::localDay(message.at);
        if (first || day != lastDay) {
            lastLabel = labelFor(day, now);
            lastDay = day;
            first = false;
        }
        const QString& label = lastLabel;
        // Opens an empty group under the earlier label, which the message then joins below. With
        // `continuing` set to "Вчера", a first message from yesterday lands in a continued group,
        // while one from today starts an ordinary group.
        if (groups.isEmpty() && continuing && label == *continuing)
            groups.append(MessageGroup{label, {}, true});
        if (groups.isEmpty() || groups.constLast().day != label)
            groups.append(MessageGroup{label, {}, false});
        groups.last().messages.append(message);
    }
    return groups;
}
