// Not built yet: the lot actions.
#include "store/AppStore.h"

void AppStore::toggleLot(const QString&) {}
void AppStore::setPrice(const QString&, double) {}
void AppStore::setAmount(const QString&, qint64) {}
void AppStore::bulkPrice(double) {}
void AppStore::raise(const QString&) {}
void AppStore::raiseAll() {}
void AppStore::addStockKeys(const QString&, const QString&) {}
