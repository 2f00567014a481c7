// The Telegram bot token is a credential: it is kept in the credential store under an account of
// its own, and a token that an older state file still carries is moved there.

#include "store/AppStore.h"
#include "store/LiveCalls.h"

#include "marketplace/Keychain.h"

QCoro::Task<> AppStore::takeOverBotToken()
{
    return takeOverBotTokenTask(this);
}

QCoro::Task<> AppStore::takeOverBotTokenTask(QPointer<AppStore> self)
{
    if (!self)
        co_return;
    const QString carried = self->m_state.settings.notifications_channel.telegram;
    if (carried.isEmpty())
        co_return;
    co_await LiveCalls::keychainSave(carried, Keychain::telegramBotTokenAccount);
    const std::optional<QString> stored = co_await LiveCalls::keychainRead(Keychain::telegramBotTokenAccount);
    // Without a working credential store the token stays where it is rather than being lost.
    if (!self || stored != carried)
        co_return;
    if (self->m_state.settings.notifications_channel.telegram != carried)
        co_return;
    self->modifyState(StatePart::Settings,
                      [](AppState& state) { state.settings.notifications_channel.telegram.clear(); });
    self->persist();
}

QCoro::Task<std::optional<QString>> AppStore::botToken()
{
    return botTokenTask(this);
}

QCoro::Task<std::optional<QString>> AppStore::botTokenTask(QPointer<AppStore> self)
{
    co_await takeOverBotTokenTask(self);
    if (!self)
        co_return std::nullopt;
    // A token the credential store would not take is still the seller's token.
    const QString carried = self->m_state.settings.notifications_channel.telegram;
    if (!carried.isEmpty())
        co_return carried;
    co_return co_await LiveCalls::keychainRead(Keychain::telegramBotTokenAccount);
}

QCoro::Task<> AppStore::setBotToken(QString token)
{
    QPointer<AppStore> self(this);
    co_await LiveCalls::keychainSave(token, Keychain::telegramBotTokenAccount);
    const std::optional<QString> stored = co_await LiveCalls::keychainRead(Keychain::telegramBotTokenAccount);
    if (!self || stored != token)
        co_return;
    Q_EMIT self->botTokenChanged();
    if (self->m_state.settings.notifications_channel.telegram.isEmpty())
        co_return;
    // The new token is safely stored, so an old one still carried by the state has had its day.
    self->modifyState(StatePart::Settings,
                      [](AppState& state) { state.settings.notifications_channel.telegram.clear(); });
    self->persist();
}
