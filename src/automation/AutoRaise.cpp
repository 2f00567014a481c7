// Automatic raising while connected: each pass of the live polling asks whether the configured
// interval plus a fresh random delay has passed since the last attempt.

#include "store/AppStore.h"
#include "store/LiveCalls.h"

#include "common/Clock.h"
#include "common/Random.h"
#include "model/Fmt.h"

#include <algorithm>
#include <limits>

namespace {

// Settings typed by hand can hold absurd numbers; keep the millisecond arithmetic finite.
constexpr qint64 kLongestSpanSec = qint64(1) << 40;

}  // namespace

QCoro::Task<> AppStore::autobumpTick()
{
    return autobumpTask(this);
}

QCoro::Task<> AppStore::autobumpTask(QPointer<AppStore> self)
{
    if (!self || !self->m_liveMode.isLive())
        co_return;
    const AutoBump& bump = self->m_state.settings.autobump;
    if (!bump.enabled)
        co_return;

    const qint64 intervalMs = std::clamp<qint64>(bump.intervalMin, 30, kLongestSpanSec / 60) * 60 * 1000;
    const qint64 jitterMs = std::clamp<qint64>(bump.jitterSec, 0, kLongestSpanSec) * 1000;
    const qint64 drawnMs = Random::current().between(0, jitterMs);
    const QDateTime now = Clock::current().now();
    if (self->m_lastAutoRaiseAt) {
        const qint64 elapsedMs = self->m_lastAutoRaiseAt->msecsTo(now);
        if (elapsedMs < intervalMs + drawnMs)
            co_return;
    }

    // Marked before the call, so a failed raise waits a whole interval like a successful one.
    self->m_lastAutoRaiseAt = now;
    const quint64 session = self->m_sessionGeneration;
    const QString at = Fmt::isoString(now);

    QStringList messages;
    std::optional<FunPayError> failure;
    try {
        messages = co_await LiveCalls::raiseAll();
    } catch (const FunPayError& error) {
        failure = error;
    }
    // A raise that ends after a disconnect or a demo reset belongs to data that is gone.
    if (!self || !self->sameSession(session))
        co_return;

    if (failure) {
        self->modifyState(StatePart::Log, [&](AppState& state) {
            state.autoLog.prepend(
                LogEntry{at, QStringLiteral("error"), QStringLiteral("Автоподнятие: ") + failure->description()});
        });
        self->persist();
        co_return;
    }

    QString text;
    self->modifyState(StatePart::Lots | StatePart::Settings | StatePart::Log, [&](AppState& state) {
        const qint64 active = markAllRaised(state, at);
        text = messages.isEmpty()
                   ? QStringLiteral("Поднято ") +
                         Fmt::count(active, QStringLiteral("лот"), QStringLiteral("лота"), QStringLiteral("лотов"))
                   : messages.constFirst();
        state.autoLog.prepend(LogEntry{at, QStringLiteral("raise"), text});
    });
    self->notify(text, QStringLiteral("arrow.up.circle.fill"), Tint::green);
    self->persist();
}
