#include "app/TarvelloApp.h"

#include "app/AppDelegate.h"
#include "app/BackgroundRunner.h"
#include "app/CommandLine.h"
#include "app/DesktopNotifier.h"
#include "app/MainWindow.h"
#include "app/QuitSignals.h"
#include "app/RussianFileDialog.h"
#include "app/SingleInstance.h"
#include "app/WindowActivation.h"
#include "automation/AutomationEngine.h"
#include "channels/OutsideChannels.h"
#include "live/LiveSession.h"
#include "store/AppStore.h"
#include "theme/FontWarmUp.h"
#include "theme/Fonts.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>

TarvelloApp::TarvelloApp(const QStringList& arguments, QObject* parent)
    : QObject(parent),
      m_arguments(arguments),
      m_interactive(CommandLine::request(arguments).mode == CommandLine::Mode::None),
      m_store(std::make_unique<AppStore>(arguments)),
      m_live(std::make_unique<LiveSession>(*m_store)),
      m_automation(std::make_unique<AutomationEngine>(*m_store, *m_live)),
      m_window(std::make_unique<MainWindow>(*m_store)),
      m_delegate(new AppDelegate(this)),
      m_notifier(std::make_unique<DesktopNotifier>(*m_store, m_live->events(), *m_window)),
      m_quitSignals(new QuitSignals(this)),
      // A picture of the window is no run to keep in the tray.
      m_background(new BackgroundRunner(*m_store, *m_window, m_interactive, this))
{
    connect(m_automation.get(), &AutomationEngine::attention, m_notifier.get(), &DesktopNotifier::alert);
    new FontWarmUp(*m_window, Fonts::interfaceScale());
    qApp->installEventFilter(this);
    QApplication::setQuitOnLastWindowClosed(AppDelegate::applicationShouldTerminateAfterLastWindowClosed());
    // However the program ends (the window closed, "Выйти", a signal from the session or `kill`, a
    // command-line mode that is done), an open editor is committed and the latest state written.
    connect(m_quitSignals, &QuitSignals::received, m_background, &BackgroundRunner::quit);
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { m_window->saveBeforeLeaving(); });
    m_store->setSavePathChooser([window = m_window.get()](const QString& suggestedName) {
        // The store suggests the name, and the name says what is saved: a backup or the orders' table.
        const bool table = suggestedName.endsWith(QStringLiteral(".csv"));
        return RussianFileDialog::getSaveFileName(
            window, table ? QStringLiteral("Таблица сделок") : QStringLiteral("Резервная копия"), suggestedName,
            table ? QStringLiteral("CSV (*.csv)") : QStringLiteral("JSON (*.json)"));
    });
    m_store->setOpenPathChooser([window = m_window.get()] {
        return RussianFileDialog::getOpenFileName(window, QStringLiteral("Резервная копия"), QString(),
                                                  QStringLiteral("JSON (*.json)"));
    });
}

// The window goes before the store it reads; the outside channels, automation and the live
// session before the store they drive.
TarvelloApp::~TarvelloApp()
{
    qApp->removeEventFilter(this);
    m_channels.reset();
    m_notifier.reset();
    m_window.reset();
    m_automation.reset();
    m_live.reset();
    m_store.reset();
}

void TarvelloApp::handOver(const SingleInstance::Request& request)
{
    if (const auto raw = CommandLine::value(request.arguments, QStringLiteral("--section")))
        if (const auto section = appSectionFromRaw(*raw))
            m_store->select(*section);
    if (const auto theme = CommandLine::value(request.arguments, QStringLiteral("--theme")))
        m_store->editSettings([&](Settings& settings) { settings.theme = *theme; });
    m_background->showWindowFor(request.startupId, request.activationToken);
}

void TarvelloApp::launch()
{
    // The command-line modes stay offline.
    m_background->start(m_interactive && CommandLine::start(m_arguments) == CommandLine::Start::Background,
                        m_interactive && m_store->state().settings.connectAtStart);
    // A bot token left in an older state file moves to the secret service at once, so it does not
    // sit in the file until the automation screen is opened. The command-line modes have no bot
    // and no model server.
    if (m_interactive) {
        if (!m_store->state().settings.notifications_channel.telegram.isEmpty())
            m_store->takeOverBotToken();
        m_channels = std::make_unique<OutsideChannels>(*m_store, *m_live,
                                                       [window = m_window.get()] { return window->isActiveWindow(); });
        m_channels->followAutomation(*m_automation);
    }
    m_delegate->applicationDidFinishLaunching(m_arguments);
}

void TarvelloApp::answerLaterStarts(SingleInstance& instance)
{
    connect(&instance, &SingleInstance::activationRequested, this, &TarvelloApp::handOver);
}

bool TarvelloApp::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
        m_live->noteActivity();
        break;
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
    case QEvent::Expose:
        // Minimised, hidden, or unmapped by the window manager (its native window no longer exposed).
        if (watched == m_window.get() || (m_window->windowHandle() && watched == m_window->windowHandle())) {
            const QWindow* native = m_window->windowHandle();
            m_live->setWindowShown(m_window->isVisible() && !m_window->isMinimized() &&
                                   (!native || native->isExposed()));
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
