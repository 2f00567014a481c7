#pragma once

#include "model/AppState.h"

#include <QDateTime>
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>

#include <optional>

// Writes copies of the state to the state file on a worker thread of its own, so a big shop never
// freezes the window while it is encoded and written. One write at a time: a copy asked for while
// another is being written waits, and a newer copy replaces it, so an older state never lands
// over a newer one.
class StateWriter final : public QObject {
    Q_OBJECT

public:
    explicit StateWriter(QString path, QObject* parent = nullptr);
    // Waits for the write in flight; a queued copy is left to the owner's final writeNow().
    ~StateWriter() override;

    // A file standing at the path that this session did not load is moved aside under this label
    // ("broken", "before-demo") before the first write; empty once that is settled. With `at`, the
    // name carries that time instead of the write's, so it can be told to the seller beforehand.
    void setKeepAsideLabel(const QString& label, std::optional<QDateTime> at = std::nullopt)
    {
        m_keepAsideLabel = label;
        m_keepAsideAt = at;
    }

    // Encodes and writes `state` on the worker, now or once the write in flight is done.
    void write(AppState state, quint64 revision);
    // Waits for the write in flight (reporting it), drops the queued copy it supersedes, writes
    // `state` on this thread and reports it too. For the last write before the program ends.
    bool writeNow(const AppState& state, quint64 revision);
    // Blocks until nothing is in flight or queued, reporting each outcome on the way.
    void settle();

    // settle() for every writer there is: virtual time in tests lets a worker's write take none.
    static void settleAll();

Q_SIGNALS:
    // On the interface thread, once per write carried out, in the order of the writes.
    void finished(quint64 revision, bool written);

private:
    struct Job {
        AppState state;
        quint64 revision = 0;
    };
    struct Outcome {
        bool asideSettled = false;
        bool written = false;
    };
    struct Aside {
        QString label;
        std::optional<QDateTime> at;
    };
    static Outcome carryOut(const AppState& state, const QString& path, const Aside& aside);
    void asideSettled();
    void start(Job job);
    void finishInFlight();

    QString m_path;
    QString m_keepAsideLabel;
    std::optional<QDateTime> m_keepAsideAt;
    QThreadPool m_worker;
    std::optional<QFuture<Outcome>> m_inFlight;
    quint64 m_inFlightRevision = 0;
    std::optional<Job> m_queued;
    QFutureWatcher<Outcome> m_watcher;
};
