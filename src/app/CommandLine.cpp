#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace CommandLine {

std::optional<QString> value(const QStringList& arguments, const QString& option)
{
    const qsizetype at = arguments.indexOf(option);
    if (at < 0 || at + 1 >= arguments.size())
        return std::nullopt;
    return arguments.at(at + 1);
}

Request request(const QStringList& arguments)
{
    if (const auto folder = value(arguments, QStringLiteral("--selftest")))
        return {Mode::SelfTest, *folder};
    if (const auto key = value(arguments, QStringLiteral("--check-key")))
        return {Mode::CheckKey, *key};
    if (const auto path = value(arguments, QStringLiteral("--shot")))
        return {Mode::Shot, *path};
    return {};
}

QString decimal(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // Shortest round-trip form, never in exponent notation, with ".0" added to whole numbers.
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

} // namespace CommandLine
