#pragma once

#include "live/LiveEvents.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <optional>

class AppStore;
struct LiveRead;

// The live session: the loop that watches the whole shop while the store is connected. It asks
// the store to read the open dialog, the dialog list, the history of a dialog whose line changed,
// and the orders; it tells what is new through its events; it waits out a marketplace that does
// not answer; and it slows down when nobody is at the window. The store stays the owner of the
// state: this class decides when to read and what to make of it.
//
// Rhythm while someone is at the window: a pass every 5 s polls the open dialog, every third pass
// re-reads the dialog list, and the orders are re-read when a marketplace message names an order,
// otherwise every 2 minutes. With the window hidden or minimised, or no key or mouse event for
// 10 minutes: a pass every 30 s, the list and the orders at least every minute. After a failed
// pass the next one waits 5 s × 2^(n−1) (at most 120 s, ±20 %), and begins with the dialog list,
// which also shows whether the key still opens the seller's pages.
class LiveSession : public QObject {
    Q_OBJECT

public:
    explicit LiveSession(AppStore& store, QObject* parent = nullptr);
    ~LiveSession() override;

    LiveEvents& events() { return m_events; }

    // Who is at the window. A program without one (or before it shows) reads at the quiet rhythm;
    // a window shown again counts as someone at it.
    void setWindowShown(bool shown);
    // A key or mouse event just now.
    void noteActivity();
    bool attended() const;

    bool isRunning() const { return m_running; }
    // Between passes, waiting on the clock.
    bool isAsleep() const { return m_asleep; }
    // When the wait under way ends; none while a pass runs or the loop does not.
    std::optional<QDateTime> wakeAt() const { return m_asleep ? std::optional<QDateTime>(m_wakeAt) : std::nullopt; }
    int passes() const { return m_passes; }
    int failures() const { return m_failures; }

    static constexpr std::chrono::milliseconds kPassInUse{5000};
    static constexpr std::chrono::milliseconds kPassUnattended{30000};
    static constexpr int kListEveryInUse = 3;  // passes
    static constexpr std::chrono::milliseconds kListAtLeast{60000};
    static constexpr std::chrono::milliseconds kOrdersInUse{120000};
    static constexpr std::chrono::milliseconds kOrdersUnattended{60000};
    static constexpr std::chrono::milliseconds kIdleAfter{10 * 60 * 1000};
    static constexpr std::chrono::milliseconds kFirstBackoff{5000};
    static constexpr std::chrono::milliseconds kLongestBackoff{120000};
    // How long before the session began a message may be dated and still be news: the
    // marketplace's clock and this machine's differ.
    static constexpr std::chrono::milliseconds kClockSlack{10 * 60 * 1000};

    // The wait after `failures` failed passes in a row, before its jitter.
    static std::chrono::milliseconds backoffBase(int failures);
    // The same with ±20 % drawn from the program's randomness.
    static std::chrono::milliseconds backoff(int failures);

Q_SIGNALS:
    // The loop has begun a wait: the session has just begun, or a pass has ended.
    void asleep();

private:
    enum class PassEnd { Reached, Unreachable, Stopped };

    void start();
    void stop();
    void onSessionEnded();
    void attentionChanged(bool wasAttended);
    bool current(quint64 generation) const;
    // The store's data was replaced (a demo reset) while the connection stayed: nothing to watch.
    bool dataReplaced() const;
    std::chrono::milliseconds beginWait();
    void finishPass(PassEnd end, const QString& reason);
    void publishHealth();
    static QCoro::Task<> run(QPointer<LiveSession> self, quint64 generation);
    static QCoro::Task<PassEnd> pass(QPointer<LiveSession> self, quint64 generation, QString* reason);
    // The outcome of one reading for the pass: go on, or end it as `end`.
    std::optional<PassEnd> verdict(const LiveRead& read, QString* reason);

    // What is news in a batch of a dialog's messages, and remembers the batch as seen.
    QList<Message> news(const QString& node, const QList<Message>& messages, qint64 seenBefore);
    qint64 seenIn(const QString& node) const;
    void announce(const QString& node, const QList<Message>& messages);
    void announceOrders(const LiveRead& read);

    QPointer<AppStore> m_store;
    LiveEvents m_events;

    quint64 m_generation = 0;
    quint64 m_storeSession = 0;  // the store's data this loop watches (see AppStore::liveSessionId)
    bool m_running = false;
    bool m_asleep = false;
    bool m_quietWait = false;  // the wait under way is the unattended one
    QDateTime m_wakeAt;
    bool m_probeList = false;  // the next pass begins with the dialog list
    bool m_ended = false;      // the marketplace ended the session; told until the next connection
    int m_passes = 0;
    int m_failures = 0;
    std::chrono::milliseconds m_backoff{0};
    std::optional<QDateTime> m_retryAt;
    std::optional<QDateTime> m_lastGoodPass;
    QDateTime m_sessionStart;
    QDateTime m_lastListAt;
    QDateTime m_lastOrdersAt;
    bool m_ordersDue = false;
    // The newest message id read of each dialog this session.
    QHash<QString, qint64> m_seen;

    bool m_windowShown = false;
    QDateTime m_lastActivity;
};
