#include "app/CommandLine.h"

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

} // namespace CommandLine
