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

// Gives a pointer into the state's own list, or null for an unknown id. It holds only while that
// list stays unchanged, so callers look the lot up again inside each modifyState and after each
// wait instead of keeping it.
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
    // When the comparison is false std::max returns its first argument, so NaN passes straight
    // through, as does positive infinity. Callers therefore test isfinite themselves.
    return std::max(std::round(value), 1.0);
}

const QString kWarningIcon = QStringLiteral("exclamationmark.triangle.fill");

QString lotCount(qint64 n)
{
    return Fmt::count(n, QStringLiteral("лот"), QStringLiteral("лота"), QStringLiteral("лотов"));
}

}  // namespace

void AppStore::toggleLot(const QString& id)
{
    // An unknown id ends here, which is what lets the lambda below use findLot's result without a
    // null check.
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

    // The send is started and not awaited: the lot already shows its new state and is saved, and
    // sendActive takes the change back if the marketplace refuses it.
    if (m_liveMode.isLive())
        sendActive(this, id, nowActive);
    else if (offlineLive())
        noteStaysLocal();
}

// The id comes by value and the store as a QPointer because the coroutine outlives the call that
// started it: a reference could dangle, while the pointer turns null once the store is destroyed.
QCoro::Task<> AppStore::sendActive(QPointer<AppStore> self, QString id, bool active)
{
    const LiveActionScope scope(self);
    // Noted before the first wait, so that an answer arriving after the session has changed can be
    // told apart and dropped.
    const quint64 session = self->m_sessionGeneration;
    std::optional<FunPayError> failure;
    try {
        co_await LiveCalls::setActive(id, active);
    } catch (const FunPayError& error) {
        failure = error;
    }
    // self is tested first because the last check goes through it. Success ends here silently,
    // since toggleLot has already told the user.
    if (!self || !failure || !self->sameSession(session))
        co_return;
    // Only the value that was sent is taken back: a later toggle of the same lot has its own call,
    // and inverting whatever stands now would leave the lot here opposite to the marketplace.
    const Lot* lot = findLot(self->m_state, id);
    // If "off" was sent and the user switched the lot on again before the refusal came, the lot is
    // on, differs from what was sent, and is left alone. The lot may also have gone from the list
    // during the wait.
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
    // The rounded value is both stored and sent, so the two sides agree: 99.5 becomes 100 here and
    // in the request.
    const double rounded = wholePrice(price);
    modifyState(StatePart::Lots, [&](AppState& state) { findLot(state, id)->price = rounded; });
    persist();

    if (m_liveMode.isLive())
        savePriceLater(this, id, rounded, ++m_priceGeneration[id]);
    else if (offlineLive())
        noteStaysLocal();
}

// Saves a price once the typing settles. Each setPrice raises the lot's generation and passes it
// along: for 100 and then 150 within 800 ms, the first call wakes holding 1, finds 2 and ends, so
// only 150 is posted.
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
    // A refused price is reported but not rolled back: unlike sendActive, this leaves the local
    // price as the seller set it.
    if (failure)
        self->notify(QStringLiteral("Цена не сохранилась: ") + failure->description(), kWarningIcon, Tint::red);
    else
        self->notify(QStringLiteral("Цена сохранена на FunPay"), QStringLiteral("checkmark.circle.fill"), Tint::green);
}

void AppStore::setAmount(const QString& id, qint64 amount)
{
    if (!findLot(m_state, id))
        return;
    // A negative amount becomes 0 before it is stored or sent, so -3 reaches both places as 0.
    const qint64 clamped = std::max<qint64>(amount, 0);
    modifyState(StatePart::Lots, [&](AppState& state) { findLot(state, id)->amount = clamped; });
    persist();

    if (m_liveMode.isLive())
        sendAmount(this, id, clamped);
    else if (offlineLive())
        noteStaysLocal();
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
    // Only a failure is reported, and the local amount stays as entered.
    if (self && failure && self->sameSession(session))
        self->notify(QStringLiteral("Количество не сохранилось: ") + failure->description(), kWarningIcon, Tint::red);
}

// Works out what bulkPrice would change without touching the state. At 10 % the factor is 1.1 and
// a lot at 250 goes to 275. At 1 % a lot at 20 gives 20.2, rounds back to 20 and is left out, so
// no request is spent on it.
QList<AppStore::PriceChange> AppStore::bulkPricePlan(double percent) const
{
    QList<PriceChange> changes;
    if (!std::isfinite(percent))
        return changes;
    const double factor = percent / 100 + 1;
    for (const Lot& lot : m_state.lots) {
        if (!lot.active)
            continue;
        const double changed = wholePrice(factor * lot.price);
        // A finite but huge percentage can still overflow the product to infinity; such a lot is
        // skipped here and in bulkPrice alike.
        if (std::isfinite(changed) && changed != lot.price)
            changes.append({lot.id, lot.title, changed});
    }
    return changes;
}

void AppStore::bulkPrice(double percent)
{
    // A percentage that is no number would turn every active price into one the file cannot hold.
    if (!std::isfinite(percent))
        return;
    // One bulk save at a time: a second one would race the first lot by lot on the marketplace.
    if (m_liveMode.isLive() && m_bulkProgress) {
        // The refusal comes before any local change, so prices here do not move ahead of a save
        // that will not be sent.
        notify(QStringLiteral("Цены ещё сохраняются на FunPay — дождитесь окончания"), kWarningIcon, Tint::amber);
        return;
    }
    // The plan has to be taken before the prices change below. Taken afterwards it would apply the
    // percentage twice: 100 at 10 % becomes 110, and the plan would then ask for 121.
    const QList<PriceChange> changes = bulkPricePlan(percent);
    const double factor = percent / 100 + 1;
    modifyState(StatePart::Lots, [&](AppState& state) {
        for (Lot& lot : state.lots) {
            if (!lot.active)
                continue;
            // Must stay the same formula as in bulkPricePlan, or the prices sent would differ from
            // the prices stored.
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

    // Rounding may have left each price where it was, and then there is nothing to send.
    if (changes.isEmpty())
        return;
    if (m_liveMode.isLive()) {
        // A single price save still waiting would post its older price after the new one.
        for (const PriceChange& change : changes)
            ++m_priceGeneration[change.id];
        // The generations have to be raised before this call: saveBulkPrices notes them as it
        // starts and skips a lot whose generation has moved since, so raising them later would
        // make it skip the whole plan.
        saveBulkPrices(this, changes);
    } else if (offlineLive()) {
        noteStaysLocal();
    }
}

// Posts the planned prices one by one, publishing progress after each lot, and sums up in a single
// notice at the end. A refused lot does not stop the rest, and its local price is kept.
QCoro::Task<> AppStore::saveBulkPrices(QPointer<AppStore> self, QList<PriceChange> changes)
{
    const LiveActionScope scope(self);
    const quint64 session = self->m_sessionGeneration;
    QHash<QString, quint64> generations;
    for (const PriceChange& change : changes)
        generations.insert(change.id, self->m_priceGeneration.value(change.id));
    // Uses self without a test, so call it only where no wait has passed since self was last
    // checked.
    const auto report = [&](std::optional<BulkProgress> progress) {
        self->m_bulkProgress = progress;
        Q_EMIT self->bulkProgressChanged();
    };
    report(BulkProgress{0, changes.size()});

    // One lot after another, never all at once: the marketplace sees what a seller clicking
    // through the lots would cause.
    qsizetype saved = 0;
    qsizetype overtaken = 0;
    QStringList failures;
    for (qsizetype i = 0; i < changes.size(); ++i) {
        const PriceChange& change = changes.at(i);
        // A price the seller changed by hand since has a save of its own; this one would undo it.
        if (self->m_priceGeneration.value(change.id) != generations.value(change.id)) {
            // The check is made just before each lot's own request, so a price changed by hand
            // while earlier lots were being saved is still noticed.
            ++overtaken;
        } else {
            std::optional<FunPayError> failure;
            try {
                co_await LiveCalls::updateOffer(change.id, change.to, std::nullopt);
            } catch (const FunPayError& error) {
                failure = error;
            }
            if (!self)
                co_return;
            if (!self->sameSession(session)) {
                // Progress is cleared on this way out too; left set, it would make bulkPrice
                // refuse the next live bulk change.
                report(std::nullopt);
                co_return;
            }
            if (failure)
                failures.append(QStringLiteral("«") + change.title + QStringLiteral("» — ") + failure->description());
            else
                ++saved;
        }
        // Overtaken lots count as handled, so the progress still reaches the full number of
        // changes.
        report(BulkProgress{i + 1, changes.size()});
    }
    report(std::nullopt);

    // Overtaken lots leave the total, as their own saves report on them. With 5 changes, 1
    // overtaken and 1 refused, the text says 3 of 4 and the tint is amber.
    const qsizetype total = changes.size() - overtaken;
    QString text = QStringLiteral("Цены сохранены на FunPay: %1 из %2").arg(saved).arg(total);
    if (!failures.isEmpty()) {
        text += QStringLiteral(" · не сохранилась: ") + failures.constFirst();
        // Only the first failure is spelled out; with three, the text ends by counting 2 more.
        if (failures.size() > 1)
            text += QStringLiteral(" и ещё ") + QString::number(failures.size() - 1);
    }
    const QString tint = failures.isEmpty() ? Tint::green : saved > 0 ? Tint::amber : Tint::red;
    self->notify(text, failures.isEmpty() ? QStringLiteral("checkmark.circle.fill") : kWarningIcon, tint);
}

void AppStore::raise(const QString& game)
{
    const QString now = Fmt::nowIso();
    qint64 raised = 0;
    QStringList nodes;
    modifyState(StatePart::Lots | StatePart::Log, [&](AppState& state) {
        for (Lot& lot : state.lots) {
            // Categories are gathered from the game's inactive lots too, each one once and without
            // empty ones, whereas only active lots get the new raise time below.
            if (lot.game == game && !lot.node.isEmpty() && !nodes.contains(lot.node))
                nodes.append(lot.node);
            if (lot.game == game && lot.active) {
                lot.raisedAt = now;
                lot.raisedUnknown = false;
                ++raised;
            }
        }
        // Put in front, so the log runs newest first; the entry shares its time with the lots just
        // raised.
        state.autoLog.prepend(LogEntry{now, QStringLiteral("raise"),
                                       QStringLiteral("Поднято %1 в разделе %2").arg(lotCount(raised), game)});
    });
    notify(game + QStringLiteral(": поднято ") + lotCount(raised), QStringLiteral("arrow.up.circle.fill"), Tint::green);
    persist();

    if (m_liveMode.isLive())
        sendRaiseGame(this, game, nodes);
    else if (offlineLive())
        noteStaysLocal();
}

QCoro::Task<> AppStore::sendRaiseGame(QPointer<AppStore> self, QString game, QStringList nodes)
{
    const LiveActionScope scope(self);
    const quint64 session = self->m_sessionGeneration;
    QStringList messages;
    std::optional<FunPayError> failure;
    try {
        messages = co_await LiveCalls::raiseGame(nodes);
    } catch (const FunPayError& error) {
        failure = error;
    }
    if (!self || !self->sameSession(session))
        co_return;
    // The raise times set by raise() stay even when the marketplace refuses; the notice is the
    // only sign. An empty answer adds nothing to the notice already shown.
    if (failure)
        self->notify(game + QStringLiteral(": поднятие не удалось — ") + failure->description(), kWarningIcon,
                     Tint::amber);
    else if (!messages.isEmpty())
        self->notify(game + QStringLiteral(": ") + messages.constFirst(), QStringLiteral("arrow.up.circle.fill"),
                     Tint::green);
}

void AppStore::raiseAll()
{
    const QString now = Fmt::nowIso();
    qint64 raised = 0;
    // Settings is among the changed parts because markAllRaised also writes the time of the last
    // automatic run.
    modifyState(StatePart::Lots | StatePart::Log | StatePart::Settings, [&](AppState& state) {
        raised = markAllRaised(state, now);
        state.autoLog.prepend(
            LogEntry{now, QStringLiteral("raise"), QStringLiteral("Поднято %1 вручную").arg(lotCount(raised))});
    });
    notify(QStringLiteral("Поднято лотов: %1").arg(raised), QStringLiteral("arrow.up.circle.fill"), Tint::green);
    persist();

    if (m_liveMode.isLive())
        sendRaiseAll(this);
    else if (offlineLive())
        noteStaysLocal();
}

// Edits the state it is given, so it belongs inside a modifyState whose parts cover lots and
// settings. It returns how many active lots were stamped.
qint64 AppStore::markAllRaised(AppState& state, const QString& at)
{
    qint64 raised = 0;
    for (Lot& lot : state.lots) {
        if (lot.active) {
            lot.raisedAt = at;
            lot.raisedUnknown = false;
            ++raised;
        }
    }
    // Written even when no lot is active, so a manual raise of zero lots also moves the last run
    // time.
    state.settings.autobump.lastRunAt = at;
    return raised;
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
    // As with a single game, a failure undoes nothing locally, and only the first message of the
    // answer is shown.
    if (failure)
        self->notify(QStringLiteral("Поднятие: ") + failure->description(), kWarningIcon, Tint::amber);
    else if (!messages.isEmpty())
        self->notify(messages.constFirst(), QStringLiteral("arrow.up.circle.fill"), Tint::green);
}

// Gives the new keys in pasted order, compared with this lot's queue only. With A queued and A, B,
// B pasted, the result is just B.
QStringList AppStore::stockKeysToAdd(const QString& lotId, const QString& text) const
{
    // A key sold twice is a complaint from the second buyer: one already queued, or repeated in
    // the pasted text, is not added again.
    const QList<QString> queued = m_state.stock.value(lotId).keys;
    QSet<QString> seen(queued.cbegin(), queued.cend());
    QStringList fresh;
    for (const QString& key : stockKeys(text)) {
        if (seen.contains(key))
            continue;
        seen.insert(key);
        fresh.append(key);
    }
    return fresh;
}

void AppStore::addStockKeys(const QString& lotId, const QString& text)
{
    const qsizetype pasted = stockKeys(text).size();
    if (pasted == 0)
        return;
    const QStringList keys = stockKeysToAdd(lotId, text);
    // The pasted count includes repeats, so it covers both kinds: 3 pasted and 1 new means 2 were
    // left out.
    const qsizetype repeated = pasted - keys.size();
    if (keys.isEmpty()) {
        notify(QStringLiteral("Эти ключи уже в очереди — ничего не добавлено"), QStringLiteral("key.fill"),
               Tint::amber);
        return;
    }
    modifyState(StatePart::Stock, [&](AppState& state) {
        // A lot without a queue starts from an empty one, and new keys go to the end, so those
        // already waiting keep their places.
        Stock stock = state.stock.value(lotId, Stock{});
        stock.keys.append(keys);
        state.stock.insert(lotId, stock);
    });
    QString shown = QStringLiteral("Добавлено ключей: %1").arg(keys.size());
    if (repeated > 0)
        shown += QStringLiteral(" · повторы не добавлены: %1").arg(repeated);
    notify(shown, QStringLiteral("key.fill"), Tint::green);
    persist();
}

void AppStore::removeStockKey(const QString& lotId, qsizetype index)
{
    // The index is checked against the queue as it stands now, because removeAt needs a valid
    // position. constFind looks without inserting, so an unknown lot gains no empty entry, and the
    // operator[] below meets only an existing one.
    const auto stock = m_state.stock.constFind(lotId);
    if (stock == m_state.stock.cend() || index < 0 || index >= stock->keys.size())
        return;
    modifyState(StatePart::Stock, [&](AppState& state) { state.stock[lotId].keys.removeAt(index); });
    notify(QStringLiteral("Ключ убран из очереди"), QStringLiteral("key.fill"), Tint::textSecondary);
    persist();
}
