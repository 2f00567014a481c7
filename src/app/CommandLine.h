#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Reading of the launch options that take a value.
namespace CommandLine {

// The argument right after the first occurrence of `option`; none when the option is absent or
// is the last argument (a value-less option counts as absent).
std::optional<QString> value(const QStringList& arguments, const QString& option);

enum class Mode { None, SelfTest, CheckKey, Shot };

struct Request {
    Mode mode = Mode::None;
    QString value;  // the folder, the key (or "-" for standard input), or the picture path
};

// The one mode to run: "--selftest" before "--check-key" before "--shot", each only with a value.
Request request(const QStringList& arguments);

// How a start without a mode runs: with its window, in the background (the tray only), or as a
// service without any display. "--headless" wins over "--background".
enum class Start { Window, Background, Headless };
Start start(const QStringList& arguments);

// "--help" (or "-h") and "--version" answer on standard output and end the program before any
// window exists. A word that is the value of another option ("--check-key --help") is that value.
enum class Info { None, Help, Version };
Info info(const QStringList& arguments);
QString usage();
QString versionText();

// The first argument that is neither one of the program's options (with its value) nor one of the
// toolkit's own (-platform, -style, -reverse, …); none when every argument is known.
std::optional<QString> unknownArgument(const QStringList& arguments);
// "Неизвестный параметр: --x"
QString unknownText(const QString& argument);
// What a start says when a running window holds the lock but does not answer.
QString unansweredText();

} // namespace CommandLine
