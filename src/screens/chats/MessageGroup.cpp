/*
 * Splits messages into runs of one local day and words the day labels. Both public grouping calls
 * share one helper and differ only in whether the first run may join an earlier day; labels are
 * worked out on request from a date and the program clock's today.
 */
#include "screens/chats/MessageGroup.h"

#include "common/Clock.h"
#include "screens/chats/MessageTime.h"

#include <QLocale>

namespace {

// The outer optional tells whether there is an earlier group to go on with, the inner one is that
// group's date. Two absent dates compare equal, so messages with unreadable times also join a
// preceding group of such messages.
QList<MessageGroup> grouped(const QList<Message>& messages, const std::optional<std::optional<QDate>>& continuing)
{
    QList<MessageGroup> groups;
    for (const Message& message : messages) {
        const std::optional<QDate> day = MessageTime::localDay(message.at);
        if (groups.isEmpty() && continuing && day == *continuing)
            groups.append(MessageGroup{day, {}, true});
        if (groups.isEmpty() || groups.constLast().date != day)
            groups.append(MessageGroup{day, {}, false});
        groups.last().messages.append(message);
    }
    return groups;
}

}  // namespace

QString MessageGroup::labelFor(const std::optional<QDate>& date, const QDate& today)
{
    if (!date)
        return {};
    if (*date == today)
        return QStringLiteral("Сегодня");
    if (*date == today.addDays(-1))
        return QStringLiteral("Вчера");
    static const QLocale russian(QLocale::Russian, QLocale::Russia);
    return russian.toString(*date, QStringLiteral("d MMMM"));
}

QDate MessageGroup::today()
{
    return Clock::current().now().toLocalTime().date();
}

QString MessageGroup::dayLabel(const QString& at)
{
    return labelFor(MessageTime::localDay(at), today());
}

QList<MessageGroup> MessageGroup::group(const QList<Message>& messages)
{
    return grouped(messages, std::nullopt);
}

QList<MessageGroup> MessageGroup::groupAfter(const QList<Message>& messages, const std::optional<QDate>& lastDate)
{
    return grouped(messages, std::optional<std::optional<QDate>>(lastDate));
}
