#include "marketplace/SecretServiceKeychain.h"

#include "marketplace/SessionBus.h"

#include <QCoroSignal>
#include <QStringDecoder>

#include <memory>

#include <qt6keychain/keychain.h>

namespace {

// Jobs delete themselves once they end, also when we stopped waiting for them; a job that
// ended is still alive while its finished signal is being handled, which is when we read it.
template<typename JobType>
JobType* makeJob(const QString& account)
{
    auto* job = new JobType(Keychain::service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(account);
    return job;
}

// Waits for the job, set up before it starts: a job may fail at once, inside start().
QCoro::Task<bool> run(QKeychain::Job* job, std::chrono::milliseconds limit)
{
    auto finished = qCoro(job, &QKeychain::Job::finished, limit);
    job->start();
    const auto result = co_await std::move(finished);
    co_return result.has_value();
}

}  // namespace

SecretServiceKeychain::SecretServiceKeychain(std::chrono::milliseconds limit) : m_limit(limit) {}

QCoro::Task<bool> SecretServiceKeychain::save(QString value, QString account)
{
    // The secret service lives on the session bus; without one, asking would only launch a bus.
    if (!SessionBus::exists())
        co_return false;
    // A delete that fails or does not answer in time must not cost the new key: the write below
    // replaces an item with the same service and account anyway, and its own answer is the verdict.
    co_await run(makeJob<QKeychain::DeletePasswordJob>(account), m_limit);

    auto* write = makeJob<QKeychain::WritePasswordJob>(account);
    write->setBinaryData(value.toUtf8());
    auto stored = std::make_shared<bool>(false);
    QObject::connect(write, &QKeychain::Job::finished, write,
                     [write, stored] { *stored = write->error() == QKeychain::NoError; });
    const bool answered = co_await run(write, m_limit);
    co_return answered&&* stored;
}

QCoro::Task<std::optional<QString>> SecretServiceKeychain::read(QString account)
{
    if (!SessionBus::exists())
        co_return std::nullopt;
    auto* job = makeJob<QKeychain::ReadPasswordJob>(account);
    // Read inside the signal, while the job is certainly alive; shared, because a job we gave up
    // on may still finish after this coroutine has gone.
    auto data = std::make_shared<std::optional<QByteArray>>();
    QObject::connect(job, &QKeychain::Job::finished, job, [job, data] {
        if (job->error() == QKeychain::NoError)
            *data = job->binaryData();
    });
    if (!co_await run(job, m_limit) || !*data)
        co_return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(**data);
    if (decoder.hasError())
        co_return std::nullopt;
    co_return text;
}
