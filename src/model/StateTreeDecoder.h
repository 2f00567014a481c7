#pragma once

#include "model/AppState.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The state read through QJsonDocument's tree: the reference for what a state file means. It
// names the first fault it meets (a path such as "$.settings.ai (missing)", or the JSON error).
namespace StateTreeDecoder {

std::optional<AppState> decode(const QByteArray& json, QString* error = nullptr);

}  // namespace StateTreeDecoder
