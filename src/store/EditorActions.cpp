// Not built yet: saving rules and templates.
#include "store/AppStore.h"

void AppStore::saveRule(const Rule&) {}
void AppStore::saveTemplate(const Template&) {}
