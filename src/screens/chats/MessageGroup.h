#pragma once

#include "model/AppState.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// A run of neighbouring messages of one local day. Only neighbours merge: a day that comes back
// after another one starts a group of its own, so the history reads exactly as it happened. The
// group keeps its date, not its label: "Сегодня" becomes "Вчера" at midnight without a regroup.
struct MessageGroup {
    std::optional<QDate> date;  // none for messages whose time cannot be read
    QList<Message> messages;
    // The group goes on with the last group of earlier messages (see groupAfter below).
    bool continued = false;

    // The label as of now.
    QString label() const { return labelFor(date, today()); }

    // "Сегодня", "Вчера", or the day and full month name ("5 марта"); empty for no date.
    static QString labelFor(const std::optional<QDate>& date, const QDate& today);
    // The label of a stored time text as of now.
    static QString dayLabel(const QString& at);
    // The local calendar day of the program's clock.
    static QDate today();

    static QList<MessageGroup> group(const QList<Message>& messages);
    // Groups messages that follow others whose last group has `lastDate`: a first message of that
    // same day joins it, as the first group marked `continued`.
    static QList<MessageGroup> groupAfter(const QList<Message>& messages, const std::optional<QDate>& lastDate);
};
