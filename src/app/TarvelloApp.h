#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

class AppDelegate;
class AppStore;
class BackgroundRunner;
class DesktopNotifier;
class MainWindow;
class QuitSignals;
class SingleInstance;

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
    BackgroundRunner& background() const { return *m_background; }

    // Shows the window in front (for "--background" only the tray icon) and hands over to the
    // delegate.
    void launch();
    // A later start of the program brings the window back, also from the background.
    void answerLaterStarts(SingleInstance& instance);

private:
    QStringList m_arguments;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<MainWindow> m_window;
    AppDelegate* m_delegate;
    std::unique_ptr<DesktopNotifier> m_notifier;
    QuitSignals* m_quitSignals;
    BackgroundRunner* m_background;
};
