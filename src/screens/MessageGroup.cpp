#include "screens/MessageGroup.h"

#include "common/Clock.h"
#include "model/Fmt.h"

#include <QLocale>

QString MessageGroup::dayLabel(const QString& at)
{
    const auto instant = Fmt::parse(at);
    if (!instant)
        return {};
    const QDate day = instant->toLocalTime().date();
    const QDate today = Clock::current().now().toLocalTime().date();
    if (day == today)
        return QStringLiteral("Сегодня");
    if (day == today.addDays(-1))
        return QStringLiteral("Вчера");
    static const QLocale russian(QLocale::Russian, QLocale::Russia);
    return russian.toString(day, QStringLiteral("d MMMM"));
}

QList<MessageGroup> MessageGroup::group(const QList<Message>& messages)
{
    QList<MessageGroup> groups;
    for (const Message& message : messages) {
        const QString day = dayLabel(message.at);
        if (groups.isEmpty() || groups.constLast().day != day)
            groups.append(MessageGroup{day, {}});
        groups.last().messages.append(message);
    }
    return groups;
}
