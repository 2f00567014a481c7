/*
 * Queues messages and sends them from a single coroutine, so one call at a time is in flight. A
 * post is scrubbed, cut and queued, then start() wakes the pump, which needs the token, waits for
 * the request budget, sends, and by the answer drops the message, retries it or clears the queue.
 * Settings and token changes raise a generation counter before aborting calls; a coroutine that
 * resumes with an old counter leaves without touching the shared state.
 */
#include "channels/TelegramOutbox.h"

#include "channels/KeyScrub.h"
#include "channels/TelegramTexts.h"
#include "common/Clock.h"
#include "live/LiveSession.h"
#include "model/Fmt.h"
#include "store/AppStore.h"

#include <QJsonObject>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// Telegram takes a chat id as a number, or as the "@name" of a channel.
QJsonValue chatIdValue(const QString& chatId)
{
    bool isNumber = false;
    // "-100123" goes as a JSON number; "@shop", or digits too long for 64 bits, fail the
    // conversion and go as a string.
    const qint64 number = chatId.toLongLong(&isNumber);
    return isNumber ? QJsonValue(number) : QJsonValue(chatId);
}

// An answer after which nothing else waiting can go either, until the seller changes something.
bool stopsEverything(const TelegramAnswer& answer)
{
    return answer.status == 401 || answer.status == 403 || answer.status == 404 ||
           (answer.status == 400 && answer.description.contains(QStringLiteral("chat not found"), Qt::CaseInsensitive));
}

}  // namespace

TelegramOutbox::TelegramOutbox(AppStore& store, QObject* parent) : QObject(parent), m_store(store)
{
    m_chatId = chatId();
    m_on = m_store.state().settings.notifications;
    connect(&store, &AppStore::stateChanged, this, [this](StateParts parts) {
        if (parts & StatePart::Settings)
            onSettingsChanged();
    });
    connect(&store, &AppStore::botTokenChanged, this, [this] {
        // With its generation moved on, a reading still under way drops its result; clearing
        // m_readingToken lets readToken() start a new one without waiting for it.
        m_token.reset();
        ++m_tokenGeneration;
        m_readingToken = false;
        restart();
        Q_EMIT configurationChanged();
        if (switchedOn())
            readToken();
    });
    connect(&store, &AppStore::telegramTestRequested, this, [this] { post(TelegramTexts::kTest, Kind::Test); });
    if (switchedOn())
        readToken();
}

TelegramOutbox::~TelegramOutbox()
{
    // Calls still in flight wake their tasks as this goes; those find their generation gone.
    ++m_generation;
    ++m_tokenGeneration;
    m_api.abortAll();
}

QString TelegramOutbox::chatId() const
{
    return m_store.state().settings.notifications_channel.discord.trimmed();
}

bool TelegramOutbox::switchedOn() const
{
    return m_store.state().settings.notifications && !chatId().isEmpty();
}

bool TelegramOutbox::ready() const
{
    return switchedOn() && m_token && !m_token->isEmpty();
}

void TelegramOutbox::onSettingsChanged()
{
    const bool on = m_store.state().settings.notifications;
    const QString chat = chatId();
    if (on == m_on && chat == m_chatId)
        return;
    m_on = on;
    m_chatId = chat;
    // What was on its way goes to the chat as it is now, or nowhere.
    restart();
    // restart() may have put the message in flight back, so the queue is cleared after it, not
    // before.
    if (!switchedOn())
        m_queue.clear();
    else if (!m_token)
        readToken();
    Q_EMIT configurationChanged();
    start();
}

void TelegramOutbox::restart()
{
    // The counter moves before the abort: a pump woken by it leaves m_inFlight alone, so the
    // message is still there to be put back. That pump won't reset m_pumping either, hence the
    // reset below.
    ++m_generation;
    m_api.abortAll();
    if (m_inFlight)
        m_queue.prepend(*std::exchange(m_inFlight, std::nullopt));
    m_pumping = false;
}

void TelegramOutbox::readToken()
{
    if (m_readingToken || m_token)
        return;
    m_readingToken = true;
    readTokenTask(this, m_tokenGeneration);
}

QCoro::Task<> TelegramOutbox::readTokenTask(QPointer<TelegramOutbox> self, quint64 generation)
{
    std::optional<QString> token = co_await self->m_store.botToken();
    if (!self || self->m_tokenGeneration != generation)
        co_return;
    self->m_readingToken = false;
    // A missing token becomes an empty string, not nullopt: nullopt means "not read yet" and lets
    // messages queue, while empty makes post() turn them away.
    self->m_token = token.value_or(QString()).trimmed();
    Q_EMIT self->configurationChanged();
    self->start();
}

void TelegramOutbox::post(const QString& text, Kind kind)
{
    if (!switchedOn() || (m_token && m_token->isEmpty())) {
        // Nothing goes to Telegram then; the test says why.
        if (kind == Kind::Test)
            m_store.setTelegramStatus(
                {m_store.state().settings.notifications ? TelegramTexts::kNotReady : TelegramTexts::kSwitchedOff,
                 false});
        return;
    }
    // Keys are hidden before the cut: a key split at the limit would no longer match, and its
    // beginning would go out.
    Item item{Fmt::cut(KeyScrub::hide(text, KeyScrub::keysOf(m_store.state())), TelegramTexts::kMessageLimit), kind};
    if (kind == Kind::Event) {
        m_queue.append(item);
    } else {
        // The seller is waiting for these: ahead of the events, in their own order.
        const auto firstEvent =
            std::find_if(m_queue.begin(), m_queue.end(), [](const Item& queued) { return queued.kind == Kind::Event; });
        m_queue.insert(firstEvent, item);
    }
    start();
}

void TelegramOutbox::start()
{
    // The pump sets m_pumping before its first wait, inside this call, so no second one can start.
    // The flag stays set through a retry wait, which new posts therefore don't shorten.
    if (!m_pumping && !m_queue.isEmpty())
        pump(this, m_generation);
}

TelegramOutbox::Item TelegramOutbox::take(bool waited)
{
    // The queue must not be empty here: pump() checks it before waiting, and a settings change
    // that clears it moves the generation on first.
    const Item head = m_queue.constFirst();
    qsizetype events = 0;
    // Counts the run of events at the head; a reply or a test ends the run and is not folded.
    while (events < m_queue.size() && m_queue.at(events).kind == Kind::Event)
        ++events;
    if (head.kind != Kind::Event || !waited || events < 2) {
        m_queue.removeFirst();
        return head;
    }
    QStringList texts;
    for (qsizetype i = 0; i < events; ++i)
        texts.append(m_queue.at(i).text);
    m_queue.remove(0, events);
    return Item{TelegramTexts::summary(texts), Kind::Event};
}

void TelegramOutbox::report(const TelegramAnswer& answer, Kind kind)
{
    if (answer.ok()) {
        if (kind == Kind::Test) {
            m_store.setTelegramStatus({TelegramTexts::kSent, true});
        } else if (m_showingFailure) {
            m_store.setTelegramStatus({});  // the failure shown earlier is over
        }
        m_showingFailure = false;
        return;
    }
    // One failure of a test is its answer; messages keep trying, and say so after a few.
    if (kind == Kind::Test || answer.kind == TelegramAnswer::Kind::Refused || m_failures >= kFailuresShown) {
        // pump() counts the failure before calling this, so the third in a row is already shown.
        m_store.setTelegramStatus({TelegramTexts::outcome(answer), false});
        // False after a failed test, so a later message that gets through doesn't wipe the test's
        // answer from the card.
        m_showingFailure = kind != Kind::Test;
    }
}

QCoro::Task<> TelegramOutbox::pump(QPointer<TelegramOutbox> self, quint64 generation)
{
    const auto current = [&] { return self && self->m_generation == generation; };
    self->m_pumping = true;
    while (!self->m_queue.isEmpty()) {
        if (!self->switchedOn()) {
            self->m_queue.clear();
            break;
        }
        if (!self->m_token) {
            self->readToken();  // this starts again once the token is known
            break;
        }
        if (self->m_token->isEmpty()) {
            for (const Item& item : std::as_const(self->m_queue))
                if (item.kind == Kind::Test)
                    self->m_store.setTelegramStatus({TelegramTexts::kNotReady, false});
            self->m_queue.clear();
            break;
        }

        const QDateTime before = Clock::current().now();
        const RequestBudget::Ticket ticket = co_await self->m_budget.admit();
        if (!current())
            co_return;
        const bool waited = Clock::current().now() > before;
        const Item item = self->take(waited);
        QJsonObject params{{QStringLiteral("chat_id"), chatIdValue(self->chatId())},
                           {QStringLiteral("text"), item.text}};
        // Kept while the call runs so restart() can requeue it; cleared once the answer is in, or
        // a later restart would send it twice.
        self->m_inFlight = item;
        const TelegramAnswer answer =
            co_await self->m_api.call(*self->m_token, QStringLiteral("sendMessage"), params, kSendTimeout);
        if (!current())
            co_return;
        self->m_inFlight.reset();

        if (answer.ok()) {
            self->m_failures = 0;
            self->report(answer, item.kind);
            continue;
        }
        ++self->m_failures;
        self->report(answer, item.kind);
        if (item.kind == Kind::Test)
            continue;
        if (answer.kind == TelegramAnswer::Kind::Refused) {
            if (stopsEverything(answer))
                self->m_queue.clear();
            continue;
        }
        // Not through: it goes again first, after a wait that grows with every failure.
        self->m_queue.prepend(item);
        // With a first step of 5 s, the third failure has a base of 20 s and draws 16 to 24 s; if
        // Telegram asks for 30 s, that wins.
        const std::chrono::milliseconds wait = std::max<std::chrono::milliseconds>(
            LiveSession::backoff(self->m_failures), std::chrono::seconds(answer.retryAfterSec));
        co_await Clock::current().sleep(wait);
        if (!current())
            co_return;
    }
    // Reached when the queue runs dry or by a break; an outdated pump returns earlier, as the flag
    // is no longer its own.
    self->m_pumping = false;
}
