#pragma once

#include "model/AppState.h"

#include <QList>
#include <QString>

// A run of neighbouring messages that share a day label. Only neighbours merge: a day that comes
// back after another one starts a group of its own, so the history reads exactly as it happened.
struct MessageGroup {
    QString day;
    QList<Message> messages;

    // "Сегодня", "Вчера", or the day and full month name ("5 марта"); empty for an unreadable time.
    static QString dayLabel(const QString& at);
    static QList<MessageGroup> group(const QList<Message>& messages);
};
