// Not built yet: automatic raising.
#include "store/AppStore.h"

QCoro::Task<> AppStore::autobumpTick()
{
    co_return;
}
