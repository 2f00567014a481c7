#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// What automation has sent in this run (or, in trial mode, would have sent): the counts the loop
// guards read, the rules' and away periods' bookkeeping, and the texts by which the dialog's own
// messages that came from automation are told from the ones the seller wrote.
class SendBook {
public:
    enum class Kind { Reply, Delivery };

    void note(Kind kind, const QString& node, const QString& text, const QDateTime& at);
    // Automatic replies to the dialog, and automatic messages in all, within the hour before `now`.
    int repliesWithinHour(const QString& node, const QDateTime& now) const;
    int messagesWithinHour(const QDateTime& now) const;
    // When the oldest of those leaves the hour, so one more may go; `now` when none counts.
    QDateTime dialogFreeAt(const QString& node, const QDateTime& now) const;
    QDateTime totalFreeAt(const QDateTime& now) const;
    // Whether this run sent `text` into the dialog automatically.
    bool sentText(const QString& node, const QString& text) const;

    void noteRule(const QString& node, const QString& ruleId, const QDateTime& at);
    std::optional<QDateTime> ruleFiredAt(const QString& node, const QString& ruleId) const;
    void noteAway(const QString& node, const QDateTime& periodStart);
    bool awaySent(const QString& node, const QDateTime& periodStart) const;
    void noteGreeting(const QString& node);
    bool greeted(const QString& node) const;

private:
    struct Sent {
        Kind kind;
        QString node;
        QString text;  // simplified
        QDateTime at;
    };
    QList<Sent> withinHour(const QDateTime& now) const;

    QList<Sent> m_sent;                 // oldest first
    QHash<QString, QDateTime> m_rules;  // node + '\n' + rule id
    QHash<QString, QDateTime> m_away;   // node: the away period it was answered in
    QSet<QString> m_greeted;
};
