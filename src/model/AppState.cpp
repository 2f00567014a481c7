#include "model/AppState.h"
