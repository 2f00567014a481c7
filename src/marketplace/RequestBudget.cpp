#include "marketplace/RequestBudget.h"

#include "common/Clock.h"

#include <QSignalBlocker>

#include <algorithm>

namespace {

// Requests are made on the interface thread; the scope marks the reads begun inside it.
thread_local int t_backgroundDepth = 0;

// The text the transport gives a 428 answer; a closed budget and a sign-in page report the same
// failure, so every caller meets one session end, whichever way it showed.
const QString kSessionEndText = QStringLiteral("FunPay требует повторный вход (428)");

}  // namespace

// ---- tickets and scopes ----

RequestBudget::Ticket::Ticket(std::shared_ptr<int> inFlight) : m_inFlight(std::move(inFlight))
{
    ++*m_inFlight;
}

RequestBudget::Ticket::Ticket(Ticket&& other) noexcept : m_inFlight(std::move(other.m_inFlight)) {}

RequestBudget::Ticket& RequestBudget::Ticket::operator=(Ticket&& other) noexcept
{
    if (this != &other) {
        if (m_inFlight)
            --*m_inFlight;
        m_inFlight = std::move(other.m_inFlight);
    }
    return *this;
}

RequestBudget::Ticket::~Ticket()
{
    if (m_inFlight)
        --*m_inFlight;
}

RequestBudget::BackgroundScope::BackgroundScope()
{
    ++t_backgroundDepth;
}

RequestBudget::BackgroundScope::~BackgroundScope()
{
    --t_backgroundDepth;
}

// ---- the gate ----

struct RequestBudget::Wait {
    Waiter* waiter;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { waiter->handle = handle; }
    void await_resume() const noexcept {}
};

RequestBudget::RequestBudget(QObject* parent) : RequestBudget(Limits{}, parent) {}

RequestBudget::RequestBudget(Limits limits, QObject* parent) : QObject(parent), m_limits(limits)
{
    m_limits.perWindow = std::max(1, m_limits.perWindow);
    m_limits.burst = std::max(1, m_limits.burst);
    m_limits.window = std::max(m_limits.window, std::chrono::milliseconds(1));
}

RequestBudget::~RequestBudget()
{
    // Requests still waiting belong to a connection that is going away with this budget; they
    // stay asleep rather than wake into it.
    *m_alive = false;
}

qint64 RequestBudget::nowMs() const
{
    return Clock::current().now().toMSecsSinceEpoch();
}

qint64 RequestBudget::allowedAt(qint64 now) const
{
    const qint64 interval = m_limits.window.count() / m_limits.perWindow;
    qint64 at = now;
    if (m_due != std::numeric_limits<qint64>::min())
        at = std::max(at, m_due - (m_limits.burst - 1) * interval);
    if (qsizetype(m_sent.size()) >= m_limits.perWindow)
        at = std::max(at, m_sent.at(m_sent.size() - m_limits.perWindow) + m_limits.window.count());
    return at;
}

void RequestBudget::depart(qint64 now)
{
    const qint64 interval = m_limits.window.count() / m_limits.perWindow;
    m_due = std::max(m_due == std::numeric_limits<qint64>::min() ? now : m_due, now) + interval;
    m_sent.push_back(now);
    while (qsizetype(m_sent.size()) > m_limits.perWindow)
        m_sent.pop_front();
}

QCoro::Task<RequestBudget::Ticket> RequestBudget::admit()
{
    // Read before anything waits: the scope that marks a background read ends with the
    // synchronous start of the call.
    const Priority priority = t_backgroundDepth > 0 ? Priority::Background : Priority::Manual;
    if (m_closed)
        throw sessionEnded();
    const qint64 now = nowMs();
    if (m_manual.empty() && m_background.empty() && allowedAt(now) <= now) {
        depart(now);
        co_return Ticket(m_inFlight);
    }

    Waiter waiter;
    (priority == Priority::Manual ? m_manual : m_background).push_back(&waiter);
    if (!m_pumping)
        pump();
    co_await Wait{&waiter};
    if (waiter.refused)
        throw sessionEnded();
    co_return Ticket(m_inFlight);
}

QCoro::Task<> RequestBudget::pump()
{
    m_pumping = true;
    const std::shared_ptr<bool> alive = m_alive;
    while (!m_manual.empty() || !m_background.empty()) {
        const qint64 now = nowMs();
        const qint64 at = allowedAt(now);
        if (at > now) {
            co_await Clock::current().sleep(std::chrono::milliseconds(at - now));
            if (!*alive)
                co_return;
            continue;
        }
        std::deque<Waiter*>& queue = m_manual.empty() ? m_background : m_manual;
        Waiter* next = queue.front();
        queue.pop_front();
        depart(now);
        // The request goes on from here at once, up to its own first wait.
        next->handle.resume();
        if (!*alive)
            co_return;
    }
    m_pumping = false;
}

void RequestBudget::close()
{
    if (m_closed)
        return;
    m_closed = true;
    std::deque<Waiter*> refused;
    refused.insert(refused.end(), m_manual.begin(), m_manual.end());
    refused.insert(refused.end(), m_background.begin(), m_background.end());
    m_manual.clear();
    m_background.clear();
    const std::shared_ptr<bool> alive = m_alive;
    Q_EMIT sessionClosed();
    for (Waiter* waiter : refused) {
        if (!*alive)
            return;
        waiter->refused = true;
        waiter->handle.resume();
    }
}

void RequestBudget::open()
{
    m_closed = false;
}

void RequestBudget::reset()
{
    const QSignalBlocker quiet(this);
    close();
    m_closed = false;
    m_sent.clear();
    m_due = std::numeric_limits<qint64>::min();
    // A pump asleep on the clock that was may never wake: the next wait starts its own.
    *m_alive = false;
    m_alive = std::make_shared<bool>(true);
    m_pumping = false;
}

int RequestBudget::sentWithin(std::chrono::milliseconds span) const
{
    const qint64 from = nowMs() - span.count();
    return int(std::count_if(m_sent.cbegin(), m_sent.cend(), [from](qint64 at) { return at > from; }));
}

std::optional<QDateTime> RequestBudget::nextRelease() const
{
    if (m_manual.empty() && m_background.empty())
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(allowedAt(nowMs()), Qt::UTC);
}

FunPayError RequestBudget::sessionEnded()
{
    return FunPayError::parse(kSessionEndText);
}

bool RequestBudget::endsSession(const FunPayError& error)
{
    return error.kind() == FunPayError::Kind::Parse && error.text() == kSessionEndText;
}
