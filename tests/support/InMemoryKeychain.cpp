/*
 * Serves credentials from a map, so its coroutines finish without waiting; a save clears the
 * account first, so a failing one also drops the value held before.
 */
#include "InMemoryKeychain.h"

InMemoryKeychain::InMemoryKeychain()
{
    Keychain::setCurrent(this);
}

InMemoryKeychain::~InMemoryKeychain()
{
    Keychain::setCurrent(nullptr);
}

QCoro::Task<bool> InMemoryKeychain::save(QString value, QString account)
{
    ++saves;
    items.remove(account);
    if (!failing)
        items.insert(account, value);
    co_return !failing;
}

QCoro::Task<std::optional<QString>> InMemoryKeychain::read(QString account)
{
    if (failing || !items.contains(account))
        co_return std::nullopt;
    co_return items.value(account);
}
