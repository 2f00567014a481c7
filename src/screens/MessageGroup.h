#pragma once

#include "model/AppState.h"

#include <QList>
#include <QString>

#include <optional>

// A run of neighbouring messages that share a day label. Only neighbours merge: a day that comes
// back after another one starts a group of its own, so the history reads exactly as it happened.
struct MessageGroup {
    QString day;
    QList<Message> messages;
    // The group goes on with the last group of earlier messages (see `continuing` below).
    bool continued = false;

    // "Сегодня", "Вчера", or the day and full month name ("5 марта"); empty for an unreadable time.
    static QString dayLabel(const QString& at);
    // Groups `messages` in order. With `continuing` (the label of the group just before them), a
    // first message of that same day joins it, as the first group marked `continued`.
    static QList<MessageGroup> group(const QList<Message>& messages,
                                     const std::optional<QString>& continuing = std::nullopt);
};
