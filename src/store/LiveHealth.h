#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// How the live session treats the connection, as it reports it for the rail and the settings
// screen: when it last got through, whether it is waiting out a failure, its rhythm, and whether
// the marketplace has ended the session.
struct LiveHealth {
    std::optional<QDateTime> lastGoodPass;
    std::optional<QDateTime> retryAt;  // backing off until then
    int failures = 0;                  // failed passes in a row
    bool attended = true;              // someone is at the window: the quick rhythm
    bool sessionEnded = false;         // the marketplace ended the session; until the next connection
    QString rhythm;                    // the reads and their intervals, in words

    // The one text that says the marketplace cannot be reached, wherever the window shows it:
    // "Нет связи с FunPay — повтор через 40 с". Empty while nothing is failing.
    QString notice(const QDateTime& now) const;
    // Whole seconds until the next try, at least 1; 0 when not backing off.
    qint64 retryInSeconds(const QDateTime& now) const;

    bool operator==(const LiveHealth&) const = default;
};
