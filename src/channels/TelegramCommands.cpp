/*
 * Long-polls the bot for updates and answers commands from the configured chat. restart() starts
 * run(), which asks for updates from m_offset on and passes each to handle(); that checks the chat
 * and the age, and obey() then acts on the store and returns the reply for the outbox.
 * m_generation ties a loop to its own start: restart() and the destructor raise it, and a loop
 * that finds it changed quits without touching the object. This keeps one loop in charge at a
 * time.
 */
#include "channels/TelegramCommands.h"

#include "channels/TelegramOutbox.h"
#include "channels/TelegramTexts.h"
#include "common/Clock.h"
#include "live/LiveSession.h"
#include "model/Fmt.h"
#include "store/AppStore.h"

#include <QJsonArray>
#include <QTimeZone>

#include <algorithm>

namespace {

// What the automation mode does now, as the phone reads it.
QString modeText(const QString& mode)
{
    if (mode == u"on")
        return QStringLiteral("действует");
    if (mode == u"trial")
        return QStringLiteral("пробный режим, только журнал");
    return QStringLiteral("выключена");
}

// The automatic behaviours switched on, which the mode lets act.
QString switchesOn(const Settings& s)
{
    QStringList on;
    if (s.autoresponder.enabled)
        on << QStringLiteral("автоответчик");
    if (s.autodelivery.enabled)
        on << QStringLiteral("автовыдача");
    if (s.afk.enabled)
        on << QStringLiteral("«Не на связи»");
    return on.join(QStringLiteral(", "));
}

QString automationLine(const AppStore& store)
{
    // The pause is checked before the mode, so while it lasts the line says nothing of the
    // switches.
    if (store.automationPaused())
        return QStringLiteral("приостановлена с телефона");
    const Settings& s = store.state().settings;
    const QString mode = AppStore::automationModeOf(s.automationMode);
    const QString on = switchesOn(s);
    // The switches are named when the mode lets them act: "on" with the autoresponder and
    // autodelivery gives "действует (автоответчик, автовыдача)", while "off" gives "выключена"
    // whatever is switched on.
    return mode == u"off" || on.isEmpty() ? modeText(mode) : modeText(mode) + QStringLiteral(" (") + on + u')';
}

QString connectionLine(const AppStore& store)
{
    const LiveMode& mode = store.liveMode();
    switch (mode.kind) {
    case LiveMode::Kind::Live: return QStringLiteral("Tarvello — LIVE · ") + mode.text;
    case LiveMode::Kind::Connecting: return QStringLiteral("Tarvello — подключаюсь к FunPay");
    case LiveMode::Kind::Error: return QStringLiteral("Tarvello — не подключён: ") + mode.text;
    case LiveMode::Kind::Demo: break;
    }
    return QStringLiteral("Tarvello — демо-режим, FunPay не подключён");
}

}  // namespace

TelegramCommands::TelegramCommands(AppStore& store, TelegramOutbox& outbox, QObject* parent)
    : QObject(parent), m_store(store), m_outbox(outbox)
{
    connect(&outbox, &TelegramOutbox::configurationChanged, this, &TelegramCommands::restart);
    // The signal tells of later changes, so the first loop has to be started here.
    restart();
}

TelegramCommands::~TelegramCommands()
{
    // Raised before the abort, because ending the call can resume run() at once, and it must
    // already see that it is outdated.
    ++m_generation;
    m_api.abortAll();
}

void TelegramCommands::restart()
{
    ++m_generation;
    m_api.abortAll();
    // An outdated loop returns without clearing these, so they are reset here before a new one
    // starts.
    m_polling = false;
    m_failures = 0;
    if (m_outbox.ready())
        run(this, m_generation);
}

// Static, with a QPointer in place of this: the destructor aborts calls but not sleeps, so the
// coroutine can wake after the object is gone. For that reason current() has to be checked after
// each co_await before self is used, and it tests the pointer before it reads the generation.
QCoro::Task<> TelegramCommands::run(QPointer<TelegramCommands> self, quint64 generation)
{
    const auto current = [&] { return self && self->m_generation == generation; };
    while (self->m_outbox.ready()) {
        self->m_polling = true;
        // The server holds the request for up to kPollSeconds (50 s), and kPollTimeout (70 s) is
        // longer, so a quiet poll ends with an empty list and not with a time-out.
        const QJsonObject params{{QStringLiteral("offset"), self->m_offset},
                                 {QStringLiteral("timeout"), kPollSeconds},
                                 {QStringLiteral("allowed_updates"), QJsonArray{QStringLiteral("message")}}};
        const QDateTime asked = Clock::current().now();
        const TelegramAnswer answer =
            co_await self->m_api.call(*self->m_outbox.token(), QStringLiteral("getUpdates"), params, kPollTimeout);
        if (!current())
            co_return;
        if (answer.ok()) {
            self->m_failures = 0;
            // A server that answers a long poll at once with nothing would be asked without pause.
            if (answer.result.toArray().isEmpty() && asked.msecsTo(Clock::current().now()) < 1000) {
                // An empty list after 200 ms waits here; one after the full 50 s is followed by
                // the next poll at once.
                co_await Clock::current().sleep(LiveSession::kFirstBackoff);
                if (!current())
                    co_return;
                continue;
            }
            for (const QJsonValue& update : answer.result.toArray()) {
                // Update 41 makes the next offset 42. The offset is stored before handle() runs,
                // so a loop started meanwhile does not fetch the same command again.
                const QJsonObject object = update.toObject();
                // Read updates are confirmed by the next poll's offset, so each is obeyed once.
                self->m_offset = std::max(self->m_offset, object.value(QStringLiteral("update_id")).toInteger() + 1);
                self->handle(object);
                // If handling the update restarted the polling, the rest of the batch is dropped
                // here; the new loop asks from m_offset and gets it again.
                if (!current())
                    co_return;
            }
            continue;
        }
        ++self->m_failures;
        // A token Telegram does not know will not start working by asking again.
        if (answer.kind == TelegramAnswer::Kind::Refused && (answer.status == 401 || answer.status == 404)) {
            self->m_store.setTelegramStatus({TelegramTexts::outcome(answer), false});
            // Leaving by break, not co_return, lets m_polling turn false below. Polling starts
            // again at the next configuration change, if the outbox is ready then.
            break;
        }
        // The longer wait wins: with a back-off of 5 s, a retry_after of 30 waits 30 s, and one of
        // 0 waits 5 s.
        const std::chrono::milliseconds wait = std::max<std::chrono::milliseconds>(
            LiveSession::backoff(self->m_failures), std::chrono::seconds(answer.retryAfterSec));
        co_await Clock::current().sleep(wait);
        if (!current())
            co_return;
    }
    self->m_polling = false;
}

void TelegramCommands::handle(const QJsonObject& update)
{
    const QJsonObject message = update.value(QStringLiteral("message")).toObject();
    if (message.isEmpty())
        return;
    const QJsonObject chat = message.value(QStringLiteral("chat")).toObject();
    const QJsonValue id = chat.value(QStringLiteral("id"));
    // Ids are compared as text with the configured one. Those of large groups do not fit in 32
    // bits, hence toInteger().
    const QString chatId = id.isString() ? id.toString() : QString::number(id.toInteger());
    if (chatId != m_outbox.chatId()) {
        // Someone else found the bot: not a word to them, and the seller can see it happened.
        if (!m_strangers.contains(chatId)) {
            // restart() leaves this set alone, so a changed configuration does not log the same
            // chat anew.
            m_strangers.insert(chatId);
            const QString who =
                message.value(QStringLiteral("from")).toObject().value(QStringLiteral("username")).toString();
            m_store.log(QStringLiteral("telegram"),
                        QStringLiteral("Telegram: чужой чат ") + chatId +
                            (who.isEmpty() ? QString() : QStringLiteral(" (@") + who + u')') +
                            QStringLiteral(" написал боту — команды оттуда не выполняются"));
        }
        return;
    }
    const QString text = message.value(QStringLiteral("text")).toString().trimmed();
    // The date is in Unix seconds; a missing one reads as 0, the year 1970, and the message then
    // counts as stale.
    const QDateTime sentAt =
        QDateTime::fromSecsSinceEpoch(message.value(QStringLiteral("date")).toInteger(), QTimeZone::utc());
    // The limit comes to 600 s: a command exactly 600 s old is still obeyed, one of 601 s is not.
    if (sentAt.secsTo(Clock::current().now()) > std::chrono::seconds(kStaleAfter).count()) {
        const QString command = text.section(u' ', 0, 0).section(u'@', 0, 0);
        const QString when = Fmt::ago(Fmt::isoString(sentAt));
        m_store.log(QStringLiteral("telegram"),
                    QStringLiteral("Telegram: ") + command + QStringLiteral(" не выполнена — пришла ") + when);
        m_outbox.post(QStringLiteral("Не выполнено: команда ") + command + QStringLiteral(" пришла ") + when +
                          QStringLiteral(", когда Tarvello не работал. Пришлите её снова, если она ещё нужна"),
                      TelegramOutbox::Kind::Reply);
        return;
    }
    m_outbox.post(obey(text), TelegramOutbox::Kind::Reply);
}

// Carries out a command and returns the reply, which handle() posts. The first word alone decides,
// in any case: "/Raise now" is "/raise". Other text, and the empty text of a message without any,
// falls through to the help and is not logged.
QString TelegramCommands::obey(const QString& text)
{
    // "/status@SellerBot" in a group names the bot; the command is the same.
    const QString command = text.section(u' ', 0, 0).section(u'@', 0, 0).toLower();
    const auto logged = [this, &command] {
        m_store.log(QStringLiteral("telegram"), QStringLiteral("Telegram: ") + command);
    };
    if (command == u"/status") {
        logged();
        return status();
    }
    if (command == u"/raise") {
        logged();
        // Counted before raiseAll(), so the reply gives the lots active when the command came, not
        // the number raised.
        const auto active = std::count_if(m_store.state().lots.cbegin(), m_store.state().lots.cend(),
                                          [](const Lot& lot) { return lot.active; });
        const bool live = m_store.liveMode().isLive();
        m_store.raiseAll();
        return QStringLiteral("Поднимаю активные лоты: ") + Fmt::integer(active) +
               (live ? QString() : QStringLiteral(" (демо-режим: FunPay не затронут)"));
    }
    if (command == u"/pause") {
        logged();
        // Read before the pause, since afterwards automationLine() would tell of the pause and not
        // of the mode it replaced.
        const QString was = automationLine(m_store);
        if (m_store.pauseAutomation())
            return QStringLiteral("Автоматизация приостановлена, была: ") + was + QStringLiteral(". Вернуть — /resume");
        // A false from pauseAutomation() is told apart here: either a pause is already in force,
        // or there was nothing to pause.
        return m_store.automationPaused() ? QStringLiteral("Автоматизация уже приостановлена. Вернуть — /resume")
                                          : QStringLiteral("Автоматизация и так выключена");
    }
    if (command == u"/resume") {
        logged();
        // Here the line is read after the call, so it names the mode that is back.
        if (m_store.resumeAutomation())
            return QStringLiteral("Автоматизация снова: ") + automationLine(m_store);
        return QStringLiteral("Нечего возвращать: автоматизацию не приостанавливали с телефона");
    }
    return TelegramTexts::kHelp;
}

QString TelegramCommands::status() const
{
    const AppState& state = m_store.state();
    QStringList lines{connectionLine(m_store)};
    lines << QStringLiteral("Непрочитанных: ") + Fmt::integer(m_store.unreadTotal());

    // Today is the local calendar day, and order times are converted the same way: in a UTC+3
    // zone, an order of 22:30 UTC counts for the next day. Orders with an unreadable date or a
    // refund stay out of both the count and the sum.
    const QDate today = Clock::current().now().toLocalTime().date();
    qint64 paid = 0;
    double sum = 0;
    for (const Order& order : state.orders) {
        const std::optional<QDateTime> at = Fmt::parse(order.createdAt);
        if (at && at->toLocalTime().date() == today && order.status != u"refunded") {
            ++paid;
            sum += order.price;
        }
    }
    lines << QStringLiteral("Оплачено сегодня: ") + Fmt::integer(paid) + QStringLiteral(" на ") + Fmt::money(sum);

    lines << QStringLiteral("Автоматизация: ") + automationLine(m_store);
    lines << QStringLiteral("Автоподнятие: ") +
                 (state.settings.autobump.enabled ? QStringLiteral("включено") : QStringLiteral("выключено"));

    // Lots with automatic delivery are listed by title and number of keys, without the keys
    // themselves. A lot with no stock entry gets an empty default one from value() and shows 0.
    QStringList queues;
    for (const Lot& lot : state.lots)
        if (lot.autoDelivery)
            queues << QStringLiteral("«") + lot.title + QStringLiteral("» — ") +
                          Fmt::integer(state.stock.value(lot.id).keys.size());
    lines << QStringLiteral("Ключи в очереди: ") +
                 (queues.isEmpty() ? QStringLiteral("нет лотов с автовыдачей") : queues.join(QStringLiteral(", ")));
    return lines.join(u'\n');
}
