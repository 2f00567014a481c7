#include "app/AccessibleFactories.h"
#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/FirstFrameProbe.h"
#include "app/FontConfigWarmUp.h"
#include "app/HeadlessRunner.h"
#include "app/MainWindow.h"
#include "app/NoSessionBusGuard.h"
#include "app/QtTranslations.h"
#include "app/SingleInstance.h"
#include "app/TarvelloApp.h"
#include "app/WindowGeometry.h"
#include "storage/Storage.h"
#include "theme/Theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QMessageBox>

#include <cstdio>
#include <memory>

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

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tarvello"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1"));
}

// The self-test and the key check print and end the process themselves; neither needs a window,
// so they run where there is no display at all.
int runCheck(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    nameApplication();
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching(QCoreApplication::arguments());
    return QCoreApplication::exec();
}

// The service: no window, no toolkit, no platform plugin.
int runHeadless(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    nameApplication();
    HeadlessRunner runner(QCoreApplication::arguments());
    return runner.exec();
}

// A picture needs no screen: without a display (and without a platform chosen by hand) it is drawn
// offscreen, as it would be on one. Before any thread starts, since it changes the environment.
void drawOffscreenWithoutDisplay()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// An option the program does not know ends it before any window, with the usage and status 2.
int printUnknown(const QString& argument)
{
    const QByteArray bytes = (CommandLine::unknownText(argument) + u'\n' + CommandLine::usage()).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (const CommandLine::Info info = CommandLine::info(arguments); info != CommandLine::Info::None)
        return printInfo(info);
    // An unknown option ends every mode alike, before anything starts.
    if (const std::optional<QString> unknown = CommandLine::unknownArgument(arguments))
        return printUnknown(*unknown);
    const CommandLine::Mode mode = CommandLine::request(arguments).mode;
    if (mode == CommandLine::Mode::SelfTest || mode == CommandLine::Mode::CheckKey)
        return runCheck(argc, argv);
    if (mode == CommandLine::Mode::None && CommandLine::start(arguments) == CommandLine::Start::Headless)
        return runHeadless(argc, argv);
    if (mode == CommandLine::Mode::Shot)
        drawOffscreenWithoutDisplay();
    // The launcher's startup id and activation token belong to the window that comes forward; the
    // toolkit takes them from the environment as it starts, so they are read first.
    const SingleInstance::Request handOver = SingleInstance::Request::fromEnvironment(arguments);

    // Before the font thread starts: the environment is changed while no other thread reads it.
    NoSessionBusGuard noSessionBus;
    // Before any widget, and before the application object, which may start the accessibility bridge.
    AccessibleFactories::install();
    FontConfigWarmUp fontConfig;
    QApplication app(argc, argv);
    nameApplication();
    QApplication::setApplicationDisplayName(QStringLiteral("Tarvello"));
    // The desktop entry's name: the window, its notifications and the menu entry belong together.
    QApplication::setDesktopFileName(QStringLiteral("tools.tarvello.Tarvello"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tools.tarvello.Tarvello.svg")));
    QtTranslations::installRussian(app);

    // Only an interactive start takes part in the one-window rule: a picture runs beside an open
    // window.
    arguments = QApplication::arguments();
    const bool interactive = mode == CommandLine::Mode::None;
    std::unique_ptr<SingleInstance> instance;
    if (interactive) {
        instance = std::make_unique<SingleInstance>(SingleInstance::defaultRuntimeFolder(), Storage::stateFilePath());
        const SingleInstance::Claim claim = instance->claim(handOver);
        if (claim == SingleInstance::Claim::Forwarded)
            return 0;  // the running window has come forward
        if (claim == SingleInstance::Claim::Unanswered) {
            // Started from a menu there is no terminal to read: a small window says it too.
            std::fputs(qPrintable(CommandLine::unansweredText() + u'\n'), stderr);
            if (QGuiApplication::platformName() != u"offscreen" && QGuiApplication::platformName() != u"minimal")
                QMessageBox::warning(nullptr, QStringLiteral("Tarvello"), CommandLine::unansweredText());
            return 1;
        }
        if (claim == SingleInstance::Claim::AlreadyRunning) {
            // A service without a window holds the data: there is nothing to bring forward.
            std::fputs("Tarvello уже запущен без окна (--headless)\n", stderr);
            return 1;
        }
        // This is now the one window that saves: what an earlier one left half-saved can go.
        Storage::removeInterruptedSaves();
    }

    fontConfig.wait();
    noSessionBus.settle();
    Theme::install(app);
    TarvelloApp tarvello(arguments);
    std::unique_ptr<WindowGeometry> geometry;
    if (interactive) {
        MainWindow& window = tarvello.window();
        tarvello.answerLaterStarts(*instance);
        // Pictures of the command-line modes keep the default size, so they are comparable.
        geometry = std::make_unique<WindowGeometry>(window, WindowGeometry::defaultSettingsFile());
        geometry->restore();
    }
    if (FirstFrameProbe::requested())
        new FirstFrameProbe(tarvello.window(), sinceMain);
    tarvello.launch();
    return QApplication::exec();
}
