#pragma once

#include <QString>

// One value inside a URL query (a node or offer id taken from a page). Unlike a browser's
// query escaping, '&', '=', '+' and '#' are escaped too, so a hostile id cannot add parameters.
namespace QueryEncoding {

QString value(const QString& text);

}  // namespace QueryEncoding
