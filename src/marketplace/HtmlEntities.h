#pragma once

#include <QStringView>

// The table of HTML's named character references.
namespace HtmlEntities {

// The text a name stands for ("amp;" -> "&", "amp" -> "&"), or nullptr when HTML knows no such name.
const char16_t* lookup(QStringView name);
// The longest name of the table, its ";" included.
qsizetype longestName();

}  // namespace HtmlEntities
