/*
 * Turns the process arguments into a mode with its value, or into a help or version answer, using
 * exact, case-sensitive matches. Mode lookup searches the whole list for each option, while the
 * help and version scan walks it once and steps over option values. Nothing here prints or exits;
 * callers act on the results.
 */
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
    // Priority comes from the order of these tests, not from the command line: "--shot a.png
    // --check-key -" gives CheckKey with "-".
    if (const auto key = value(arguments, QStringLiteral("--check-key")))
        return {Mode::CheckKey, *key};
    if (const auto path = value(arguments, QStringLiteral("--shot")))
        return {Mode::Shot, *path};
    return {};
}

Info info(const QStringList& arguments)
{
    // An option that takes a value must be listed here, or a value such as "--help" would be read
    // as a request for help.
    static const QStringList takesValue = {QStringLiteral("--selftest"), QStringLiteral("--check-key"),
                                           QStringLiteral("--shot"), QStringLiteral("--section"),
                                           QStringLiteral("--theme")};
    // The first argument is the program itself.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (takesValue.contains(argument)) {
            // Together with the loop's own increment this skips the value: in "tarvello
            // --check-key --help", i goes from 1 to 2 to 3 and the result is None. If the option
            // comes last, i only reaches the size and the loop ends.
            ++i;
            continue;
        }
        if (argument == u"--help" || argument == u"-h")
            return Info::Help;
        if (argument == u"--version")
            return Info::Version;
    }
    return Info::None;
}

QString usage()
{
    // The 2,2 seconds given for --shot repeat AppDelegate::kShotDelayMs (2200) by hand, so change
    // both together.
    return QStringLiteral("Использование: tarvello [параметры]\n"
                          "\n"
                          "Tarvello — нативный клиент FunPay для продавца.\n"
                          "\n"
                          "Параметры:\n"
                          "  --demo               начать с демо-данных, не читая сохранённое состояние\n"
                          "  --section РАЗДЕЛ     открыть раздел: chats, lots, orders, auto, stats или settings\n"
                          "  --theme ТЕМА         тема оформления: dark — тёмная, любая другая — светлая\n"
                          "  --selftest ПАПКА     прочитать сохранённые страницы (hist.json, user.html, home.html),\n"
                          "                       напечатать найденное и выйти\n"
                          "  --check-key КЛЮЧ     войти с ключом golden_key, напечатать аккаунт и выйти;\n"
                          "                       \"-\" читает ключ из стандартного ввода\n"
                          "  --shot ФАЙЛ          через 2,2 с сохранить снимок окна в PNG и выйти\n"
                          "  -h, --help           показать эту справку и выйти\n"
                          "  --version            показать версию и выйти\n");
}

QString versionText()
{
    return QStringLiteral("Tarvello 0.1");
}

} // namespace CommandLine
