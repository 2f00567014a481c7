#pragma once

#include "app/SingleInstance.h"

#include <QObject>
#include <QStringList>

#include <memory>

class AppDelegate;
class AppStore;
class AutomationEngine;
class BackgroundRunner;
class DesktopNotifier;
class LiveSession;
class MainWindow;
class OutsideChannels;
class QuitSignals;
class SingleInstance;

// The application object: the one store, the live session that watches the shop while it is
// connected, the automation that acts on what it finds, the one window bound to the store, the
// outside channels (the seller's Telegram bot, the AI drafts), and the delegate that runs the
// command-line modes once launching has finished.
class TarvelloApp : public QObject {
    Q_OBJECT

public:
    explicit TarvelloApp(const QStringList& arguments, QObject* parent = nullptr);
    ~TarvelloApp() override;

    AppStore& store() const { return *m_store; }
    MainWindow& window() const { return *m_window; }
    AppDelegate& delegate() const { return *m_delegate; }
    BackgroundRunner& background() const { return *m_background; }
    LiveSession& liveSession() const { return *m_live; }
    AutomationEngine& automation() const { return *m_automation; }
    // Made by launch(), unless a command-line mode runs.
    OutsideChannels* channels() const { return m_channels.get(); }

    // Shows the window in front (for "--background" only the tray icon) and hands over to the
    // delegate.
    void launch();
    // A later start of the program applies its request (handOver), also from the background.
    void answerLaterStarts(SingleInstance& instance);
    // A later start's request: its "--section" and "--theme" apply here, and the window comes
    // forward (out of the background too) with the launcher's startup id or activation token.
    void handOver(const SingleInstance::Request& request);

protected:
    // Key and mouse events, and the window being shown, hidden or minimised, tell the live session
    // whether someone is at the window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList m_arguments;
    // A start without a command-line mode: the one with a tray, a connection and outside channels.
    bool m_interactive;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<LiveSession> m_live;
    std::unique_ptr<AutomationEngine> m_automation;
    std::unique_ptr<MainWindow> m_window;
    AppDelegate* m_delegate;
    std::unique_ptr<DesktopNotifier> m_notifier;
    std::unique_ptr<OutsideChannels> m_channels;
    QuitSignals* m_quitSignals;
    BackgroundRunner* m_background;
};
