/*
 * Hands out the store last installed, else one default built on the first call.
 */
#include "marketplace/Keychain.h"

#include "marketplace/SecretServiceKeychain.h"

namespace {
// Not owned: an installed store must outlive its use here.
Keychain* g_current = nullptr;
}

Keychain& Keychain::current()
{
    static SecretServiceKeychain secretService;
    return g_current ? *g_current : secretService;
}

void Keychain::setCurrent(Keychain* keychain)
{
    g_current = keychain;
}
