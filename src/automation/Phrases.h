#pragma once

#include <QString>

// How a rule's buyer phrases meet a message: "цена|сколько стоит" matches when one of its
// "|"-separated phrases, trimmed, occurs in the text, ignoring case. Empty phrases match nothing.
namespace Phrases {

bool match(const QString& phrases, const QString& text);

}  // namespace Phrases
