// Not built yet: the chat actions.
#include "store/AppStore.h"

void AppStore::markRead(const QString&) {}
void AppStore::send() {}
void AppStore::insertTemplate(const Template&) {}
void AppStore::insertTemplate(int) {}
void AppStore::simulateIncoming() {}
