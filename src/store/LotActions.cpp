// The actions behind the lots screen and the raise buttons. Local changes come first and are
// saved; the three that the marketplace knows about are then sent while connected.

#include "store/AppStore.h"
#include "store/LiveCalls.h"

#include "common/Clock.h"
#include "model/Fmt.h"

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

namespace {

Lot* findLot(AppState& state, const QString& id)
{
    for (Lot& lot : state.lots)
        if (lot.id == id)
            return &lot;
    return nullptr;
}

// Halves away from zero, never below one rouble.
double wholePrice(double value)
{
    return std::max(std::round(value), 1.0);
}

const QString kWarningIcon = QStringLiteral("exclamationmark.triangle.fill");

}  // namespace

void AppStore::toggleLot(const QString& id)
{
    if (!findLot(m_state, id))
        return;
    bool nowActive = false;
    QString title;
    modifyState(StatePart::Lots, [&](AppState& state) {
        Lot* lot = findLot(state, id);
        lot->active = !lot->active;
        nowActive = lot->active;
        title = lot->title;
    });
    if (nowActive)
        notify(title + QStringLiteral(": включён"), QStringLiteral("checkmark.circle.fill"), Tint::green);
    else
        notify(title + QStringLiteral(": выключен"), QStringLiteral("pause.circle.fill"), Tint::textSecondary);
    persist();

    if (m_liveMode.isLive())
        sendActive(this, id, nowActive);
}

QCoro::Task<> AppStore::sendActive(QPointer<AppStore> self, QString id, bool active)
{
    const LiveActionScope scope(self);
    const quint64 session = self->m_sessionGeneration;
    std::optional<FunPayError> failure;
    try {
        co_await LiveCalls::setActive(id, active);
    } catch (const FunPayError& error) {
        failure = error;
    }
    if (!self || !failure || !self->sameSession(session))
        co_return;
    // Only the value that was sent is taken back: a later toggle of the same lot has its own call,
    // and inverting whatever stands now would leave the lot here opposite to the marketplace.
    const Lot* lot = findLot(self->m_state, id);
    if (lot && lot->active == active) {
        self->modifyState(StatePart::Lots, [&](AppState& state) { findLot(state, id)->active = !active; });
        self->persist();
    }
    self->notify(failure->description(), kWarningIcon, Tint::red);
}

void AppStore::setPrice(const QString& id, double price)
{
    // A price that is no number at all would leave a value the state file cannot hold.
    if (!findLot(m_state, id) || !std::isfinite(price))
        return;
    const double rounded = wholePrice(price);
    modifyState(StatePart::Lots, [&](AppState& state) { findLot(state, id)->price = rounded; });
    persist();

    if (m_liveMode.isLive())
        savePriceLater(this, id, rounded, ++m_priceGeneration[id]);
}

QCoro::Task<> AppStore::savePriceLater(QPointer<AppStore> self, QString id, double price, quint64 generation)
{
    const LiveActionScope scope(self);
    const quint64 session = self->m_sessionGeneration;
    co_await Clock::current().sleep(800ms);
    // A newer price of the lot, a disconnect or a demo reset cancels the save while it waits.
    if (!self || self->m_priceGeneration.value(id) != generation || !self->sameSession(session))
        co_return;
    std::optional<FunPayError> failure;
    try {
        co_await LiveCalls::updateOffer(id, price, std::nullopt);
    } catch (const FunPayError& error) {
        failure = error;
    }
    if (!self || !self->sameSession(session))
        co_return;
    if (failure)
        self->notify(QStringLiteral("Цена не сохранилась: ") + failure->description(), kWarningIcon, Tint::red);
    else
        self->notify(QStringLiteral("Цена сохранена на FunPay"), QStringLiteral("checkmark.circle.fill"), Tint::green);
}

void AppStore::setAmount(const QString& id, qint64 amount)
{
    if (!findLot(m_state, id))
        return;
    const qint64 clamped = std::max<qint64>(amount, 0);
    modifyState(StatePart::Lots, [&](AppState& state) { findLot(state, id)->amount = clamped; });
    persist();

    if (m_liveMode.isLive())
        sendAmount(this, id, clamped);
}

QCoro::Task<> AppStore::sendAmount(QPointer<AppStore> self, QString id, qint64 amount)
{
    const LiveActionScope scope(self);
    const quint64 session = self->m_sessionGeneration;
    std::optional<FunPayError> failure;
    try {
        co_await LiveCalls::updateOffer(id, std::nullopt, amount);
    } catch (const FunPayError& error) {
        failure = error;
    }
    if (self && failure && self->sameSession(session))
        self->notify(QStringLiteral("Количество не сохранилось: ") + failure->description(), kWarningIcon, Tint::red);
}

void AppStore::bulkPrice(double percent)
{
    // A percentage that is no number would turn every active price into one the file cannot hold.
    if (!std::isfinite(percent))
        return;
    const double factor = percent / 100 + 1;
    modifyState(StatePart::Lots, [&](AppState& state) {
        for (Lot& lot : state.lots) {
            if (!lot.active)
                continue;
            const double changed = wholePrice(factor * lot.price);
            if (std::isfinite(changed))
                lot.price = changed;
        }
    });
    // Adding zero turns the -0 of a small negative percentage into a plain 0.
    // The minus sign is the one the buttons show (U+2212), not a hyphen.
    const QString shown = QString::number(std::trunc(percent) + 0.0, 'f', 0).replace(u'-', QChar(0x2212));
    notify(QStringLiteral("Цены активных лотов изменены на ") + shown + u'%', QStringLiteral("percent"), Tint::amber);
    persist();
}

void AppStore::raise(const QString& game)
{
    const QString now = Fmt::nowIso();
    qint64 raised = 0;
    modifyState(StatePart::Lots | StatePart::Log, [&](AppState& state) {
        for (Lot& lot : state.lots) {
            if (lot.game == game && lot.active) {
                lot.raisedAt = now;
                ++raised;
            }
        }
        state.autoLog.prepend(LogEntry{now, QStringLiteral("raise"),
                                       QStringLiteral("Поднято %1 лотов в разделе %2").arg(raised).arg(game)});
    });
    notify(game + QStringLiteral(": поднято %1 лотов").arg(raised), QStringLiteral("arrow.up.circle.fill"),
           Tint::green);
    persist();
}

void AppStore::raiseAll()
{
    const QString now = Fmt::nowIso();
    qint64 raised = 0;
    modifyState(StatePart::Lots | StatePart::Log | StatePart::Settings, [&](AppState& state) {
        for (Lot& lot : state.lots) {
            if (lot.active) {
                lot.raisedAt = now;
                ++raised;
            }
        }
        state.autoLog.prepend(
            LogEntry{now, QStringLiteral("raise"), QStringLiteral("Поднято %1 лотов вручную").arg(raised)});
        state.settings.autobump.lastRunAt = now;
    });
    notify(QStringLiteral("Поднято лотов: %1").arg(raised), QStringLiteral("arrow.up.circle.fill"), Tint::green);
    persist();

    if (m_liveMode.isLive())
        sendRaiseAll(this);
}

QCoro::Task<> AppStore::sendRaiseAll(QPointer<AppStore> self)
{
    const LiveActionScope scope(self);
    const quint64 session = self->m_sessionGeneration;
    QStringList messages;
    std::optional<FunPayError> failure;
    try {
        messages = co_await LiveCalls::raiseAll();
    } catch (const FunPayError& error) {
        failure = error;
    }
    if (!self || !self->sameSession(session))
        co_return;
    if (failure)
        self->notify(QStringLiteral("Поднятие: ") + failure->description(), kWarningIcon, Tint::amber);
    else if (!messages.isEmpty())
        self->notify(messages.constFirst(), QStringLiteral("arrow.up.circle.fill"), Tint::green);
}

void AppStore::addStockKeys(const QString& lotId, const QString& text)
{
    const QStringList keys = stockKeys(text);
    if (keys.isEmpty())
        return;
    modifyState(StatePart::Stock, [&](AppState& state) {
        Stock stock = state.stock.value(lotId, Stock{});
        stock.keys.append(keys);
        state.stock.insert(lotId, stock);
    });
    notify(QStringLiteral("Добавлено ключей: %1").arg(keys.size()), QStringLiteral("key.fill"), Tint::green);
    persist();
}
