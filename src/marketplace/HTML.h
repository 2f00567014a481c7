#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

// Stateless helpers every page reader uses: pattern matching over page text, one attribute,
// HTML fragments made into display text, and prices.
namespace HTML {

// Case-insensitive, "." matching line ends, Unicode-aware classes: how every reader pattern is compiled.
QRegularExpression::PatternOptions defaultOptions();
QRegularExpression regex(const QString& pattern);

// Every non-overlapping match, left to right; [0] is the whole match, then one entry per group
// ("" for a group that did not take part). A pattern that does not compile never matches.
QList<QStringList> all(const QString& text, const QRegularExpression& pattern);
QList<QStringList> all(const QString& text, const QString& pattern);

// Group 1 of the first match, or nothing. Used by readers for their "first match" steps.
std::optional<QString> first(const QString& text, const QRegularExpression& pattern);

// The raw (not entity-decoded) double-quoted value of the first `name="…"` anywhere in text.
std::optional<QString> attr(const QString& text, const QString& name);
std::optional<QString> attr(QStringView text, QStringView name);

QString decode(QString text);
// Whether an opening tag carries the attribute (any case, with or without a value, wherever it
// stands), read the way an HTML tokenizer reads attributes.
bool tagHasAttribute(QStringView tag, QStringView name);
// Every character reference as a browser resolves it: all named references of HTML (also the
// legacy ones without ";"), decimal and hexadecimal ones. Form values go back to the marketplace
// as the browser would send them, so they need this, not the short display table of decode().
// In an attribute value a legacy name followed by "=" or a letter or digit stays as written.
enum class RefContext { Text, Attribute };
QString decodeReferences(QStringView text, RefContext context = RefContext::Text);
QString stripTags(const QString& html);
QString clean(const QString& html);
std::optional<double> number(QString text);

}  // namespace HTML
