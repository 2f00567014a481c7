#pragma once

#include <QString>

// A dialog's avatar colour, stable for its node id.
namespace ColorFor {

QString node(const QString& node);

}  // namespace ColorFor
