#pragma once

#include "marketplace/ReadOrder.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QPromise>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

// Page readers run here, away from the interface thread, so that a large page or a long answer
// never freezes the window while it is read.
//
// A reader must own everything it reads (a copy of the page: implicitly shared is fine, nobody
// changes it afterwards) and touch no object the interface thread uses; its "now" is the
// interface thread's at the moment the reader was handed over. Its result, or what it threw, is
// handed back on the interface thread in the order the readers were handed over (see ReadOrder).
namespace OffThread {

using Job = std::function<void()>;
// Where jobs run: the shared thread pool unless a test installed its own way (an empty function
// restores the pool). A job never blocks on the interface thread.
using Executor = std::function<void(Job)>;
void setExecutor(Executor executor);

// Runs `job` through the executor with the interface thread's "now" frozen for it. Interface
// thread only.
void start(Job job);

// What a reader gave, or what it threw.
template <typename Result> struct Outcome {
    std::optional<Result> value;
    std::exception_ptr error;
};

// The awaiting half of read(): the reader's outcome, once every earlier reader's was taken up.
template <typename Result> QCoro::Task<Result> taken(QFuture<Outcome<Result>> future, quint64 ticket)
{
    Outcome<Result> outcome = co_await future;
    co_await ReadOrder::shared().turn(ticket);
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    co_return std::move(*outcome.value);
}

// Not a coroutine itself, and callers name their reader before awaiting: g++ 12 destroys a
// lambda twice when it is a temporary inside a co_await expression or a coroutine's parameter.
template <typename Reader> QCoro::Task<std::invoke_result_t<Reader&>> read(Reader reader)
{
    using Result = std::invoke_result_t<Reader&>;
    static_assert(!std::is_void_v<Result>, "a reader gives a result");

    const quint64 ticket = ReadOrder::shared().issue();
    auto promise = std::make_shared<QPromise<Outcome<Result>>>();
    QFuture<Outcome<Result>> future = promise->future();
    promise->start();
    start([promise, reader = std::move(reader)]() mutable {
        Outcome<Result> outcome;
        try {
            outcome.value.emplace(reader());
        } catch (...) {
            outcome.error = std::current_exception();
        }
        promise->addResult(std::move(outcome));
        promise->finish();
    });
    return taken<Result>(std::move(future), ticket);
}

}  // namespace OffThread
