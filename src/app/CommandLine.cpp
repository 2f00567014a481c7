/*
 * Reads the argument list without changing it; each question is answered by its own pass over the
 * list. The modes look up an option and take the word after it, while the start kind and the help
 * and version questions look at the words left once options with values are taken out. The check
 * for unknown arguments walks the list with the same table of options with values, adding the
 * program's flags and the toolkit's options.
 */
#include "app/CommandLine.h"

namespace CommandLine {

std::optional<QString> value(const QStringList& arguments, const QString& option)
{
    // The search covers the whole list and takes the next word whatever it looks like: "--selftest
    // --check-key" yields the folder "--check-key".
    const qsizetype at = arguments.indexOf(option);
    if (at < 0 || at + 1 >= arguments.size())
        return std::nullopt;
    return arguments.at(at + 1);
}

Request request(const QStringList& arguments)
{
    // The tests run in order of precedence. An option without a value falls through to the next
    // test, so "--check-key k --selftest" still checks the key k.
    if (const auto folder = value(arguments, QStringLiteral("--selftest")))
        return {Mode::SelfTest, *folder};
    if (const auto key = value(arguments, QStringLiteral("--check-key")))
        return {Mode::CheckKey, *key};
    if (const auto path = value(arguments, QStringLiteral("--shot")))
        return {Mode::Shot, *path};
    return {};
}

namespace {

const QStringList& optionsWithValue()
{
    // Both standalone() and unknownArgument() rely on this list to step over values. An option
    // with a value that is missing here would have its value taken for a word of its own: reported
    // as unknown, or obeyed if it reads "--help".
    static const QStringList options = {QStringLiteral("--selftest"), QStringLiteral("--check-key"),
                                        QStringLiteral("--shot"),     QStringLiteral("--section"),
                                        QStringLiteral("--theme"),    QStringLiteral("--key")};
    return options;
}

// The program's flags; matched before the toolkit's names, one of which ("-background", with a
// value) would otherwise swallow the word after our "--background".
const QStringList& flags()
{
    // Being listed here only makes a flag known; info() and start() compare the spellings
    // themselves, so a new flag needs a place in both.
    static const QStringList flags = {QStringLiteral("--demo"),       QStringLiteral("--help"),
                                      QStringLiteral("-h"),           QStringLiteral("--version"),
                                      QStringLiteral("--background"), QStringLiteral("--headless")};
    return flags;
}

// The toolkit's own options, which it reads and removes itself; with one dash or two.
const QStringList& toolkitOptionsWithValue()
{
    // Names stand without dashes, because unknownArgument() strips one or two before it looks
    // here.
    static const QStringList options = {
        QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),   QStringLiteral("qwindowgeometry"),    QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"), QStringLiteral("session"),        QStringLiteral("display"),
        QStringLiteral("geometry"), QStringLiteral("name"),               QStringLiteral("style"),
        QStringLiteral("stylesheet"), QStringLiteral("title"),            QStringLiteral("visual"),
        QStringLiteral("ncols"),    QStringLiteral("cmap"),               QStringLiteral("im"),
        QStringLiteral("inputstyle"), QStringLiteral("fn"),               QStringLiteral("font"),
        QStringLiteral("bg"),       QStringLiteral("background"),         QStringLiteral("fg"),
        QStringLiteral("foreground"), QStringLiteral("btn"),              QStringLiteral("button"),
        QStringLiteral("qmljsdebugger")};
    return options;
}

const QStringList& toolkitFlags()
{
    static const QStringList flags = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                      QStringLiteral("nograb"),  QStringLiteral("dograb"),
                                      QStringLiteral("sync"),    QStringLiteral("testability")};
    return flags;
}

// The words that stand on their own: neither the program itself nor the value of an option.
QStringList standalone(const QStringList& arguments)
{
    const QStringList& takesValue = optionsWithValue();
    QStringList words;
    // Starts at 1 to pass over the program's name. For "tarvello --shot --help --version" the
    // words are just "--version", since "--help" is the picture path.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (takesValue.contains(arguments.at(i)))
            ++i;
        else
            words.append(arguments.at(i));
    }
    return words;
}

}  // namespace

std::optional<QString> unknownArgument(const QStringList& arguments)
{
    // Follows the same stepping as standalone(), but stops at the first word nobody claims.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (optionsWithValue().contains(argument)) {
            ++i;  // its value, whatever it looks like; a missing one counts as absent
            continue;
        }
        if (flags().contains(argument))
            continue;
        if (argument.startsWith(u'-')) {
            // "-style" and "--style" both become "style". With three dashes one stays in the name,
            // which then matches nothing.
            const QString name = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
            const qsizetype equals = name.indexOf(u'=');
            if (toolkitFlags().contains(name))
                continue;
            // The value is part of the same word here, so no further word is skipped:
            // "-style=fusion" has its "=" at 5 and "style" is looked up. A name that begins with
            // "=" is refused.
            if (equals > 0 && toolkitOptionsWithValue().contains(name.left(equals)))
                continue;
            if (toolkitOptionsWithValue().contains(name)) {
                // With "-style fusion" the value is the next word and is stepped over. When the
                // option comes last, this moves past the end and the loop finishes with nothing
                // unknown.
                ++i;
                continue;
            }
        }
        // Reached by unmatched options and also by plain words without a dash, such as a stray
        // file name.
        return argument;
    }
    return std::nullopt;
}

QString unknownText(const QString& argument)
{
    return QStringLiteral("Неизвестный параметр: ") + argument;
}

QString unansweredText()
{
    return QStringLiteral("Tarvello уже запущен, но не отвечает. Закройте его окно (или завершите процесс) и "
                          "запустите Tarvello снова.");
}

Start start(const QStringList& arguments)
{
    // Each flag is sought in the whole list in turn, so the order on the command line does not
    // matter: "--background --headless" is headless.
    const QStringList words = standalone(arguments);
    if (words.contains(QStringLiteral("--headless")))
        return Start::Headless;
    if (words.contains(QStringLiteral("--background")))
        return Start::Background;
    return Start::Window;
}

Info info(const QStringList& arguments)
{
    // Here the first match wins instead: "--version --help" shows the version.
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
    // This text is kept by hand beside the lists above, and its "2,2 с" repeats
    // AppDelegate::kShotDelayMs (2200 ms); a change in either place needs the other.
    return QStringLiteral("Использование: tarvello [параметры]\n"
                          "\n"
                          "Tarvello — нативный клиент FunPay для продавца.\n"
                          "\n"
                          "Параметры:\n"
                          "  --demo               начать с демо-данных, не читая сохранённое состояние\n"
                          "  --section РАЗДЕЛ     открыть раздел: chats, lots, orders, auto, stats или settings\n"
                          "  --theme ТЕМА         тема оформления: dark — тёмная, system — как в системе,\n"
                          "                       любая другая — светлая\n"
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
