#pragma once

#include "marketplace/FunPayError.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>

#include <chrono>
#include <coroutine>
#include <deque>
#include <limits>
#include <memory>
#include <optional>

// The one gate every marketplace request passes, so the seller's account never sees more than a
// careful person at a browser would cause: at most `perWindow` requests in any `window`, and no
// more than `burst` of them back to back. Requests wait their turn in the order they came and are
// never dropped; what the seller does by hand goes ahead of the background reads of live mode.
// The waits run on the program's clock, so tests pass them in virtual time.
//
// When the marketplace ends the session, close() fails every waiting request and every new one
// with the session-end error, so nothing more leaves with a key the marketplace no longer takes;
// open() (a new sign-in) lets requests through again.
class RequestBudget : public QObject {
    Q_OBJECT

public:
    enum class Priority { Manual, Background };

    struct Limits {
        int perWindow = 20;
        std::chrono::milliseconds window{60000};
        int burst = 6;
    };

    // Held for the life of one request, which counts as in flight meanwhile.
    class Ticket {
    public:
        Ticket() = default;
        explicit Ticket(std::shared_ptr<int> inFlight);
        Ticket(Ticket&& other) noexcept;
        Ticket& operator=(Ticket&& other) noexcept;
        ~Ticket();
        Q_DISABLE_COPY(Ticket)

    private:
        std::shared_ptr<int> m_inFlight;
    };

    // Requests begun while one lives wait as background reads. The live session holds one around
    // the start of each of its reads: a request leaves (or queues) within the synchronous start
    // of the call that makes it.
    class BackgroundScope {
    public:
        BackgroundScope();
        ~BackgroundScope();
        Q_DISABLE_COPY_MOVE(BackgroundScope)
    };

    explicit RequestBudget(QObject* parent = nullptr);
    explicit RequestBudget(Limits limits, QObject* parent = nullptr);
    ~RequestBudget() override;

    // Waits until the request may leave; the ticket counts it in flight until it is dropped.
    // Throws sessionEnded() while the budget is closed.
    QCoro::Task<Ticket> admit();

    // The session is over: waiting requests fail now, new ones at once. Tells sessionClosed()
    // the first time.
    void close();
    void open();
    // Starts afresh, open, as if nothing had left: for a process that runs one session after
    // another on clocks of their own, as the tests do. Requests still waiting are refused.
    void reset();

    // Requests that left within the last `span` (at most perWindow are remembered).
    int sentWithin(std::chrono::milliseconds span) const;
    int waiting() const { return int(m_manual.size() + m_background.size()); }
    int inFlight() const { return *m_inFlight; }
    // When the first waiting request may leave; none when nothing waits.
    std::optional<QDateTime> nextRelease() const;

    // The failure of a request the marketplace refused because the session is over (HTTP 428, or
    // its sign-in page where a signed-in page was expected), and of one the closed budget held back.
    static FunPayError sessionEnded();
    static bool endsSession(const FunPayError& error);

Q_SIGNALS:
    void sessionClosed();

private:
    struct Waiter {
        std::coroutine_handle<> handle;
        bool refused = false;
    };
    struct Wait;

    qint64 nowMs() const;
    // The earliest moment, not before `now`, at which one more request may leave.
    qint64 allowedAt(qint64 now) const;
    void depart(qint64 now);
    QCoro::Task<> pump();

    Limits m_limits;
    bool m_closed = false;
    bool m_pumping = false;
    // Departures, oldest first; only the last perWindow matter for the window.
    std::deque<qint64> m_sent;
    // The burst: the virtual time at which the next request is due at the steady rate. A request
    // may leave up to (burst - 1) intervals before it.
    qint64 m_due = std::numeric_limits<qint64>::min();
    std::deque<Waiter*> m_manual;
    std::deque<Waiter*> m_background;
    std::shared_ptr<int> m_inFlight = std::make_shared<int>(0);
    // Lets a pump asleep on the clock find its budget gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
