#pragma once

#include "app/SingleInstance.h"

#include <QObject>
#include <QStringList>

#include <memory>

class AppDelegate;
class AppStore;
class DesktopNotifier;
class MainWindow;
class QuitSignals;

// The application object: the one store, the one window bound to it, and the delegate that runs
// the command-line modes once launching has finished.
class TarvelloApp : public QObject {
    Q_OBJECT

public:
    explicit TarvelloApp(const QStringList& arguments, QObject* parent = nullptr);
    ~TarvelloApp() override;

    AppStore& store() const { return *m_store; }
    MainWindow& window() const { return *m_window; }
    AppDelegate& delegate() const { return *m_delegate; }

    // Shows the window in front and hands over to the delegate.
    void launch();
    // A later start's request: its "--section" and "--theme" apply here, and the window comes
    // forward with the launcher's startup id or activation token.
    void handOver(const SingleInstance::Request& request);

private:
    QStringList m_arguments;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<MainWindow> m_window;
    AppDelegate* m_delegate;
    std::unique_ptr<DesktopNotifier> m_notifier;
    QuitSignals* m_quitSignals;
};
