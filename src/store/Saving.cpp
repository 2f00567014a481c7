// Saving the state: a debounced write after every change, a write at once when the program ends,
// and, when the file cannot be written, a seller who is told so and a store that keeps trying.

#include "store/AppStore.h"

#include "common/Clock.h"
#include "storage/Storage.h"

#include <QFileInfo>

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
    self->writeState(copy, revision, true);
}

bool AppStore::flushPendingSave()
{
    return writeLatest(true);
}

bool AppStore::writeLatest(bool report)
{
    if (m_revision == m_writtenRevision)
        return true;
    // The pending save would only write an older copy of what goes out now.
    ++m_saveGeneration;
    return writeState(m_state, m_revision, report);
}

bool AppStore::writeState(const AppState& state, quint64 revision, bool report)
{
    if (keepOldStateFile() && Storage::save(state, m_stateFile)) {
        m_writtenRevision = revision;
        m_saveFailing = false;
        ++m_retryGeneration;
        return true;
    }
    if (!report)
        return false;
    // One message per streak of failures; the store keeps trying with every change and on a timer,
    // so a folder that becomes writable again (space freed, drive back) gets the latest state.
    if (!m_saveFailing)
        notify(QStringLiteral("Не удалось сохранить изменения"), kWarningIcon, Tint::red);
    m_saveFailing = true;
    retryLater(this, ++m_retryGeneration);
    return false;
}

QCoro::Task<> AppStore::retryLater(QPointer<AppStore> self, quint64 generation)
{
    co_await Clock::current().sleep(30s);
    if (!self || self->m_retryGeneration != generation)
        co_return;
    ++self->m_saveGeneration;
    self->writeState(self->m_state, self->m_revision, true);
}

bool AppStore::keepOldStateFile()
{
    if (m_keepAsideLabel.isEmpty())
        return true;
    // A file this session did not load is the seller's: it is never overwritten, only kept aside.
    if (Storage::keepAside(m_stateFile, m_keepAsideLabel).outcome == Storage::AsideOutcome::Failed)
        return false;
    m_keepAsideLabel.clear();
    return true;
}

void AppStore::keepBrokenStateFile()
{
    const Storage::AsideResult aside = Storage::keepAside(m_stateFile, QStringLiteral("broken"));
    QString kept;
    if (aside.outcome == Storage::AsideOutcome::Failed) {
        // It stays where it is; the first save tries again and refuses to write over it.
        kept = QFileInfo(m_stateFile).fileName();
    } else {
        kept = QFileInfo(aside.path).fileName();
        // Any file written there later by another run was not loaded by this one either.
        m_keepAsideLabel = QStringLiteral("before-demo");
    }
    if (aside.outcome == Storage::AsideOutcome::NothingThere)
        return;
    notify(QStringLiteral("Файл состояния повреждён — сохранён как ") + kept + QStringLiteral("; открыты демо-данные"),
           kWarningIcon, Tint::amber);
}
