#pragma once

#include "ManualClock.h"
#include "marketplace/FunPayError.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <exception>
#include <optional>

// Running marketplace coroutines to their end inside a test: the event loop turns (the fake
// server answers on the same thread), and with a ManualClock the pauses of the code under test
// pass in virtual time. A coroutine that never ends fails the test after `limit` of real time.
namespace FakeMarketplaceTasks {

template<typename T>
struct Outcome {
    std::optional<T> value;
    std::optional<FunPayError> error;

    QString message() const { return error ? error->description() : QString(); }
};

struct Done {
    bool finished = false;
    std::exception_ptr exception;
};

template<typename T>
QCoro::Task<> collect(QCoro::Task<T> task, Done* done, std::optional<T>* result)
{
    try {
        *result = co_await std::move(task);
    } catch (...) {
        done->exception = std::current_exception();
    }
    done->finished = true;
}

inline QCoro::Task<> collectVoid(QCoro::Task<> task, Done* done)
{
    try {
        co_await std::move(task);
    } catch (...) {
        done->exception = std::current_exception();
    }
    done->finished = true;
}

inline void spin(Done& done, ManualClock* clock, std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit.count());
    while (!done.finished && !deadline.hasExpired()) {
        if (clock && clock->pendingSleepers() > 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (!done.finished)
                clock->advance(std::chrono::milliseconds(100));
        } else {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        }
    }
}

template<typename T>
Outcome<T> run(QCoro::Task<T> task, ManualClock* clock = nullptr, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    Done done;
    std::optional<T> result;
    QCoro::Task<> wrapper = collect<T>(std::move(task), &done, &result);
    spin(done, clock, limit);
    Outcome<T> outcome;
    if (!done.finished) {
        outcome.error = FunPayError::network(QStringLiteral("test: the operation did not finish"));
        return outcome;
    }
    if (done.exception) {
        try {
            std::rethrow_exception(done.exception);
        } catch (const FunPayError& e) {
            outcome.error = e;
        }
        return outcome;
    }
    outcome.value = std::move(result);
    return outcome;
}

// For QCoro::Task<>: the error message, or "" on success.
inline QString failureOf(QCoro::Task<> task, ManualClock* clock = nullptr,
    std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    Done done;
    QCoro::Task<> wrapper = collectVoid(std::move(task), &done);
    spin(done, clock, limit);
    if (!done.finished)
        return QStringLiteral("test: the operation did not finish");
    if (done.exception) {
        try {
            std::rethrow_exception(done.exception);
        } catch (const FunPayError& e) {
            return e.description();
        }
    }
    return {};
}

}  // namespace FakeMarketplaceTasks
