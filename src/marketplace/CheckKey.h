#pragma once

#include "marketplace/ModeOutput.h"

#include <QCoroTask>
#include <QString>

class FunPayLiveAPI;

// "--check-key": signs in with the key as given and reports the account in one line. The key is
// kept for this process only; nothing is stored.
QCoro::Task<ModeOutput> checkKey(QString key, FunPayLiveAPI* api = nullptr);
