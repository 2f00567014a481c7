#include "app/CommandLine.h"
#include "app/QtTranslations.h"
#include "app/TarvelloApp.h"
#include "theme/Theme.h"

#include <QApplication>

#include <cstdio>

namespace {

// Help and version need no display: they are answered before the toolkit starts.
int printInfo(CommandLine::Info info)
{
    const QString text = info == CommandLine::Info::Help ? CommandLine::usage() : CommandLine::versionText() + u'\n';
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (const CommandLine::Info info = CommandLine::info(arguments); info != CommandLine::Info::None)
        return printInfo(info);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvello"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tarvello"));
    QApplication::setApplicationVersion(QStringLiteral("0.1"));
    QApplication::setDesktopFileName(QStringLiteral("tarvello"));
    QtTranslations::installRussian(app);
    Theme::install(app);

    TarvelloApp tarvello(QApplication::arguments());
    tarvello.launch();
    return QApplication::exec();
}
