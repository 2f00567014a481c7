// What the settings screen reads about the connection without connecting.

#include "store/AppStore.h"
#include "store/LiveCalls.h"

#include "marketplace/FunPayLiveAPI.h"
#include "marketplace/Keychain.h"

QCoro::Task<std::optional<QString>> AppStore::storedKey()
{
    return LiveCalls::keychainRead(Keychain::goldenKeyAccount);
}

QString AppStore::marketplaceOrigin() const
{
    return FunPayLiveAPI::shared().origin();
}
