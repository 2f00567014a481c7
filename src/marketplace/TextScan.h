#pragma once

#include <QStringView>

// Searches the page readers run over whole pages, without copying or case-folding the page.
// Each gives exactly what the Qt or regular-expression call it stands for gives; the comments
// name that call.
namespace TextScan {

// text.indexOf(needle, from, Qt::CaseInsensitive) for a needle of ASCII characters. Case folding
// also pairs U+017F (long s) with "s" and U+212A (Kelvin sign) with "k", as Qt and the regular
// expressions do. from is at least 0.
qsizetype indexOfCI(QStringView text, QStringView needle, qsizetype from = 0);
// text.lastIndexOf(needle, -1, Qt::CaseInsensitive) for a needle of ASCII characters.
qsizetype lastIndexOfCI(QStringView text, QStringView needle);

// text.toLower().contains(needle) for a needle of lower-case ASCII characters: lower-casing
// turns U+212A into "k" and U+0130 into "i" followed by a combining dot.
bool containsLowered(QStringView text, QStringView needle);

// Whether every surrogate stands in a pair. A regular expression refuses to match anything in
// a text that fails this, and the hand-written scans keep that outcome.
bool isValidUtf16(QStringView text);

// \s of a pattern compiled with Unicode properties: QChar::isSpace and U+180E.
bool isPatternSpace(char16_t c);

}  // namespace TextScan
