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

namespace {

// The words that stand on their own: neither the program itself nor the value of an option.
QStringList standalone(const QStringList& arguments)
{
    static const QStringList takesValue = {QStringLiteral("--selftest"), QStringLiteral("--check-key"),
                                           QStringLiteral("--shot"),     QStringLiteral("--section"),
                                           QStringLiteral("--theme"),    QStringLiteral("--key")};
    QStringList words;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (takesValue.contains(arguments.at(i)))
            ++i;
        else
            words.append(arguments.at(i));
    }
    return words;
}

}  // namespace

Start start(const QStringList& arguments)
{
    const QStringList words = standalone(arguments);
    if (words.contains(QStringLiteral("--headless")))
        return Start::Headless;
    if (words.contains(QStringLiteral("--background")))
        return Start::Background;
    return Start::Window;
}

Info info(const QStringList& arguments)
{
    for (const QString& word : standalone(arguments)) {
        if (word == u"--help" || word == u"-h")
            return Info::Help;
        if (word == u"--version")
            return Info::Version;
    }
    return Info::None;
}

QString usage()
{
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
                          "  --background         запуститься без окна, со значком в трее (без трея — свёрнутым)\n"
                          "  --headless           работать без экрана и окон: подключиться к FunPay и печатать\n"
                          "                       события; ключ — из хранилища паролей, из\n"
                          "                       $CREDENTIALS_DIRECTORY/golden_key или из стандартного ввода\n"
                          "  --key -              с --headless: прочитать golden_key из стандартного ввода\n"
                          "  -h, --help           показать эту справку и выйти\n"
                          "  --version            показать версию и выйти\n");
}

QString versionText()
{
    return QStringLiteral("Tarvello 0.1");
}

} // namespace CommandLine
