// Not built yet: the order actions.
#include "store/AppStore.h"

void AppStore::updateOrder(const QString&, const QString&) {}
void AppStore::replyReview(const QString&, const QString&) {}
