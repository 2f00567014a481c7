#pragma once

#include <QJsonObject>
#include <QRegularExpression>
#include <QString>

#include <optional>

// Page helpers that must stay case-sensitive (the header patterns of sign-in) and the reader of
// the JSON that the marketplace embeds in every page.
namespace FunPayClient {

// Group 1 of the first match; "." matches line ends, letter case counts.
std::optional<QString> firstMatch(const QString& text, const QString& pattern);
std::optional<QString> firstMatch(const QString& text, const QRegularExpression& pattern);
QRegularExpression::PatternOptions options();

// The eight basic entities only (quotes, apostrophes, &, <, >, no-break space).
QString decodeEntities(QString text);

// The object carried, entity-escaped, in the page's data-app-data attribute.
std::optional<QJsonObject> appData(const QString& html);

}  // namespace FunPayClient
