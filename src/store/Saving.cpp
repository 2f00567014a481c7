// Saving the state: a debounced write after every change, a write at once when the program ends,
// and, when the file cannot be written, a seller who is told so and a store that keeps trying.

#include "store/AppStore.h"

#include "common/Clock.h"
#include "storage/StateWriter.h"
#include "storage/Storage.h"

#include <QFileInfo>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

const QString kWarningIcon = QStringLiteral("exclamationmark.triangle.fill");

}  // namespace

void AppStore::persist()
{
    // Qt's containers share their data, so this copy is cheap; later changes never reach it.
    saveLater(this, m_state, m_revision, ++m_saveGeneration);
}

QCoro::Task<> AppStore::saveLater(QPointer<AppStore> self, AppState copy, quint64 revision, quint64 generation)
{
    co_await Clock::current().sleep(150ms);
    if (!self || self->m_saveGeneration != generation)
        co_return;
    // Encoded and written on the writer's worker: the window goes on at once, and the outcome
    // comes back as the writer's report (taken in the constructor).
    self->m_writer->write(std::move(copy), revision);
}

bool AppStore::flushPendingSave()
{
    return writeLatest(true);
}

bool AppStore::writeLatest(bool report)
{
    // A write still on the worker finishes (and is reported) first, so what goes out here is the
    // last word and nothing older lands after it.
    m_writer->settle();
    if (m_revision == m_writtenRevision)
        return true;
    // The pending save would only write an older copy of what goes out now.
    ++m_saveGeneration;
    return writeState(m_state, m_revision, report);
}

bool AppStore::writeState(const AppState& state, quint64 revision, bool report)
{
    // The outcome reaches the store through the writer's report, unless the store is going
    // (`report` false), when nobody is listening any more.
    Q_UNUSED(report);
    return m_writer->writeNow(state, revision);
}

QCoro::Task<> AppStore::retryLater(QPointer<AppStore> self, quint64 generation)
{
    co_await Clock::current().sleep(30s);
    if (!self || self->m_retryGeneration != generation)
        co_return;
    ++self->m_saveGeneration;
    self->m_writer->write(self->m_state, self->m_revision);
}

void AppStore::keepBrokenStateFile(Storage::ReadOutcome problem)
{
    const Storage::AsideResult aside = Storage::keepAside(m_stateFile, Storage::asideLabel(problem));
    QString kept;
    if (aside.outcome == Storage::AsideOutcome::Failed) {
        // It stays where it is; the first save tries again and refuses to write over it.
        kept = QFileInfo(m_stateFile).fileName();
    } else {
        kept = QFileInfo(aside.path).fileName();
        // Any file written there later by another run was not loaded by this one either.
        m_writer->setKeepAsideLabel(QStringLiteral("before-demo"));
    }
    if (aside.outcome == Storage::AsideOutcome::NothingThere)
        return;
    notify(Storage::problemText(problem) + QStringLiteral(" — сохранён как ") + kept +
               QStringLiteral("; открыты демо-данные"),
           kWarningIcon, Tint::amber);
}

void AppStore::keepNewerStateFile(qint64 version)
{
    // Kept only when this build first writes: until then the newer build can still open the file
    // as it left it. The name is fixed now, so the seller knows it before any change.
    const QString label = QStringLiteral("before-v") + QString::number(version);
    const QDateTime at = Clock::current().now();
    m_writer->setKeepAsideLabel(label, at);
    notify(QStringLiteral("Файл состояния записан более новой версией Tarvello; перед первым сохранением он будет "
                          "сохранён как ") +
               QFileInfo(Storage::asideName(m_stateFile, label, at)).fileName(),
           kWarningIcon, Tint::amber);
}
