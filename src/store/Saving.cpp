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
    // Encoded and written on the writer's worker; the window goes on at once.
    self->m_writer->write(std::move(copy), revision);
}

bool AppStore::flushPendingSave()
{
    return writeLatest(true);
}

bool AppStore::writeLatest(bool report)
{
    // A write still on the worker finishes first, so what goes out here is the last word.
    m_writer->settle();
    if (m_revision == m_writtenRevision)
        return true;
    // The pending save would only write an older copy of what goes out now.
    ++m_saveGeneration;
    return saveFinished(m_revision, m_writer->writeNow(m_state), report);
}

bool AppStore::saveFinished(quint64 revision, bool written, bool report)
{
    if (written) {
        m_writtenRevision = std::max(m_writtenRevision, revision);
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
    self->m_writer->write(self->m_state, self->m_revision);
}

void AppStore::setUpWriter(const QString& keepAsideLabel)
{
    m_writer = new StateWriter(m_stateFile, this);
    m_writer->setKeepAsideLabel(keepAsideLabel);
    connect(m_writer, &StateWriter::finished, this,
            [this](quint64 revision, bool written) { saveFinished(revision, written, true); });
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
        m_writer->setKeepAsideLabel(QStringLiteral("before-demo"));
    }
    if (aside.outcome == Storage::AsideOutcome::NothingThere)
        return;
    notify(QStringLiteral("Файл состояния повреждён — сохранён как ") + kept + QStringLiteral("; открыты демо-данные"),
           kWarningIcon, Tint::amber);
}
