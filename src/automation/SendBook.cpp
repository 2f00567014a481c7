/*
 * Keeps a list of sent messages next to marks per dialog and per rule, all in memory. note()
 * prunes the list and appends to it, the hourly counts and free-at times are worked out from it
 * through withinHour(), and sentText() searches everything still kept. Callers pass the current
 * time in, and the free-at answers rely on note() being called in time order.
 */
#include "automation/SendBook.h"

namespace {

constexpr qint64 kHourMs = 60 * 60 * 1000;
// Longer than any cool-down after the seller's own message (the screen allows four hours).
constexpr qint64 kKeepMs = 24 * kHourMs;

QString ruleKey(const QString& node, const QString& ruleId)
{
    // The line break keeps the parts apart: node "1" with rule "23" and node "12" with rule "3"
    // get different keys.
    return node + u'\n' + ruleId;
}

}  // namespace

void SendBook::note(Kind kind, const QString& node, const QString& text, const QDateTime& at)
{
    // The guards count the last hour; the texts tell automatic messages from the seller's own for
    // as long as a cool-down may look back.
    m_sent.removeIf([&](const Sent& sent) { return sent.at.msecsTo(at) >= kKeepMs; });
    m_sent.append({kind, node, text.simplified(), at});
}

// A message exactly one hour old no longer counts, so it has dropped out at the very moment
// dialogFreeAt() or totalFreeAt() names for it.
QList<SendBook::Sent> SendBook::withinHour(const QDateTime& now) const
{
    QList<Sent> kept;
    for (const Sent& sent : m_sent)
        if (sent.at.msecsTo(now) < kHourMs)
            kept.append(sent);
    return kept;
}

int SendBook::repliesWithinHour(const QString& node, const QDateTime& now) const
{
    int count = 0;
    for (const Sent& sent : withinHour(now))
        count += sent.kind == Kind::Reply && sent.node == node;
    return count;
}

int SendBook::messagesWithinHour(const QDateTime& now) const
{
    return int(withinHour(now).size());
}

QDateTime SendBook::dialogFreeAt(const QString& node, const QDateTime& now) const
{
    // The first match is the oldest: replies at 12:05 and 12:40 give 13:05.
    for (const Sent& sent : withinHour(now))
        if (sent.kind == Kind::Reply && sent.node == node)
            return sent.at.addMSecs(kHourMs);
    return now;
}

QDateTime SendBook::totalFreeAt(const QDateTime& now) const
{
    const QList<Sent> recent = withinHour(now);
    return recent.isEmpty() ? now : recent.constFirst().at.addMSecs(kHourMs);
}

bool SendBook::sentText(const QString& node, const QString& text) const
{
    // Stored texts were simplified by note(), so differences in spacing alone do not matter.
    const QString simplified = text.simplified();
    for (const Sent& sent : m_sent)
        if (sent.node == node && sent.text == simplified)
            return true;
    return false;
}

void SendBook::noteRule(const QString& node, const QString& ruleId, const QDateTime& at)
{
    m_rules.insert(ruleKey(node, ruleId), at);
}

std::optional<QDateTime> SendBook::ruleFiredAt(const QString& node, const QString& ruleId) const
{
    const auto it = m_rules.constFind(ruleKey(node, ruleId));
    return it == m_rules.cend() ? std::nullopt : std::optional<QDateTime>(*it);
}

void SendBook::noteAway(const QString& node, const QDateTime& periodStart)
{
    m_away.insert(node, periodStart);
}

bool SendBook::awaySent(const QString& node, const QDateTime& periodStart) const
{
    return m_away.value(node) == periodStart;
}

void SendBook::noteGreeting(const QString& node)
{
    m_greeted.insert(node);
}

bool SendBook::greeted(const QString& node) const
{
    return m_greeted.contains(node);
}
