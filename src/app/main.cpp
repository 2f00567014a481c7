#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/SingleInstance.h"
#include "app/TarvelloApp.h"
#include "app/WindowActivation.h"
#include "app/WindowGeometry.h"
#include "storage/Storage.h"
#include "theme/Theme.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvello"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tarvello"));
    // The desktop entry's name: the window, its notifications and the menu entry belong together.
    QApplication::setDesktopFileName(QStringLiteral("tools.tarvello.Tarvello"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tools.tarvello.Tarvello.svg")));

    // Only an interactive start takes part in the one-window rule: the command-line modes are
    // checks and pictures that run beside an open window.
    const QStringList arguments = QApplication::arguments();
    const bool interactive = CommandLine::request(arguments).mode == CommandLine::Mode::None;
    std::unique_ptr<SingleInstance> instance;
    if (interactive) {
        instance = std::make_unique<SingleInstance>(SingleInstance::defaultRuntimeFolder(), Storage::stateFilePath());
        const SingleInstance::Claim claim = instance->claim();
        if (claim == SingleInstance::Claim::Forwarded)
            return 0;  // the running window has come forward
        if (claim == SingleInstance::Claim::Unanswered) {
            std::fputs("Tarvello уже запущен, но не отвечает.\n", stderr);
            return 1;
        }
    }

    Theme::install(app);
    TarvelloApp tarvello(arguments);
    std::unique_ptr<WindowGeometry> geometry;
    if (interactive) {
        MainWindow& window = tarvello.window();
        QObject::connect(instance.get(), &SingleInstance::activationRequested, &window,
                         [&window] { WindowActivation::bringToFront(window); });
        // Pictures of the command-line modes keep the default size, so they are comparable.
        geometry = std::make_unique<WindowGeometry>(window, WindowGeometry::defaultSettingsFile());
        geometry->restore();
    }
    tarvello.launch();
    return QApplication::exec();
}
