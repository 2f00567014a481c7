#include "storage/StateWriter.h"

#include "storage/Storage.h"

#include <QPromise>

#include <memory>

namespace {

// Every writer alive, for settleAll(); touched on the interface thread only.
QList<StateWriter*>& writers()
{
    static QList<StateWriter*> list;
    return list;
}

}  // namespace

StateWriter::StateWriter(QString path, QObject* parent) : QObject(parent), m_path(std::move(path))
{
    m_worker.setMaxThreadCount(1);
    connect(&m_watcher, &QFutureWatcher<Outcome>::finished, this, &StateWriter::finishInFlight);
    writers().append(this);
}

StateWriter::~StateWriter()
{
    writers().removeOne(this);
    m_queued.reset();
    if (m_inFlight)
        m_inFlight->waitForFinished();
}

void StateWriter::write(AppState state, quint64 revision)
{
    if (m_inFlight) {
        m_queued = Job{std::move(state), revision};
        return;
    }
    start(Job{std::move(state), revision});
}

void StateWriter::start(Job job)
{
    auto promise = std::make_shared<QPromise<Outcome>>();
    m_inFlight = promise->future();
    m_inFlightRevision = job.revision;
    promise->start();
    // The worker has copies of its own: the state shares its data with the store's, which
    // detaches on the store's next change and so never changes under the worker.
    m_worker.start(
        [promise, state = std::move(job.state), path = m_path, aside = Aside{m_keepAsideLabel, m_keepAsideAt}] {
            promise->addResult(carryOut(state, path, aside));
            promise->finish();
        });
    m_watcher.setFuture(*m_inFlight);
}

void StateWriter::finishInFlight()
{
    // The watcher may report a write that settle() has already reported.
    if (!m_inFlight || !m_inFlight->isFinished())
        return;
    const Outcome outcome = m_inFlight->result();
    const quint64 revision = m_inFlightRevision;
    m_inFlight.reset();
    if (outcome.asideSettled)
        asideSettled();
    if (m_queued) {
        Job next = std::move(*m_queued);
        m_queued.reset();
        start(std::move(next));
    }
    Q_EMIT finished(revision, outcome.written);
}

void StateWriter::settle()
{
    while (m_inFlight) {
        m_inFlight->waitForFinished();
        finishInFlight();
    }
}

bool StateWriter::writeNow(const AppState& state, quint64 revision)
{
    // What is queued is older than `state`, and would only be written over.
    m_queued.reset();
    settle();
    const Outcome outcome = carryOut(state, m_path, Aside{m_keepAsideLabel, m_keepAsideAt});
    if (outcome.asideSettled)
        asideSettled();
    Q_EMIT finished(revision, outcome.written);
    return outcome.written;
}

void StateWriter::settleAll()
{
    for (StateWriter* writer : QList<StateWriter*>(writers()))
        writer->settle();
}

void StateWriter::asideSettled()
{
    m_keepAsideLabel.clear();
    m_keepAsideAt.reset();
}

StateWriter::Outcome StateWriter::carryOut(const AppState& state, const QString& path, const Aside& aside)
{
    Outcome outcome;
    if (!aside.label.isEmpty()) {
        // A file this session did not load is the seller's: it is never overwritten, only kept aside.
        if (Storage::keepAside(path, aside.label, aside.at).outcome == Storage::AsideOutcome::Failed)
            return outcome;
        outcome.asideSettled = true;
    }
    outcome.written = Storage::save(state, path);
    return outcome;
}
