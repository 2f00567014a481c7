// Not built yet: demo reset and the backup copy.
#include "store/AppStore.h"

void AppStore::resetDemo() {}
void AppStore::exportState() {}
