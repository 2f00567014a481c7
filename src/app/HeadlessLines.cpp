/*
 * Builds the text of each event line from plain values and model records, with no state and no
 * output of its own; the caller prints the result. Free text such as names, titles and reasons
 * passes through oneLine() first. Prices go through amount(), so the system's language does not
 * change them.
 */
#include "app/HeadlessLines.h"

#include <QLocale>

namespace HeadlessLines {

namespace {

// Prices as plain numbers, as the command-line modes print them: 1190 or 99.5.
QString amount(double value)
{
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3.
    return QLocale::c().toString(value, 'g', 15);
}

}  // namespace

QString oneLine(const QString& text)
{
    QString line = text;
    // Replaced one for one, so the length stays and "\r\n" becomes two spaces.
    for (QChar& c : line)
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    return line;
}

QString starting(const QString& keySource)
{
    return QStringLiteral("STARTING key_from=") + keySource;
}

QString connected(const Account& account, qsizetype dialogs, qsizetype lots, qsizetype orders)
{
    // One arg() for all: a "%2" in a name must not be filled in by the next one.
    return QStringLiteral("CONNECTED %1 id=%2 dialogs=%3 lots=%4 orders=%5")
        .arg(oneLine(account.username), QString::number(account.id), QString::number(dialogs),
             QString::number(lots), QString::number(orders));
}

QString message(const QString& node, const Message& message)
{
    QString line = QStringLiteral("MESSAGE node=") + node + QStringLiteral(" from=") + oneLine(message.author);
    // Only a kind other than "text" is named, so a reader must treat kind= as optional.
    if (message.kind != u"text")
        line += QStringLiteral(" kind=") + message.kind;
    return line + QStringLiteral(" text=") + oneLine(message.text);
}

QString newOrder(const Order& order)
{
    // One arg() call here too, as a buyer's name or a title may hold "%1". The title comes last
    // because it may contain spaces.
    return QStringLiteral("ORDER new id=%1 status=%2 price=%3 buyer=%4 title=%5")
        .arg(order.id, order.status, amount(order.price), oneLine(order.buyer), oneLine(order.title));
}

QString orderChanged(const Order& before, const Order& after)
{
    return QStringLiteral("ORDER changed id=%1 status=%2->%3").arg(after.id, before.status, after.status);
}

QString log(const LogEntry& entry)
{
    return QStringLiteral("LOG ") + oneLine(entry.kind) + u' ' + oneLine(entry.text);
}

QString notice(const QString& text)
{
    return QStringLiteral("NOTICE ") + oneLine(text);
}

QString unreachable(int failures, qint64 retryInMs, const QString& reason)
{
    // Rounded up to whole seconds: 1500 ms gives 2, and only a wait of zero prints 0.
    return QStringLiteral("UNREACHABLE failures=%1 retry_in_s=%2 reason=%3")
        .arg(QString::number(failures), QString::number((retryInMs + 999) / 1000), oneLine(reason));
}

QString reachable()
{
    return QStringLiteral("REACHABLE");
}

QString sessionEnded(const QString& text)
{
    return QStringLiteral("SESSION_ENDED ") + oneLine(text);
}

QString stopped()
{
    return QStringLiteral("STOPPED state saved");
}

}  // namespace HeadlessLines
