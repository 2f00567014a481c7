#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>

class AppStore;
class MainWindow;
class TrayIcon;

// Keeps the program working when its window is closed. With "Работать в фоне после закрытия окна"
// on and a tray to show the icon in, closing the window (its button, "Закрыть окно", Ctrl+W) only
// hides it: live mode, polling, raising and automation go on, and the tray icon or another start
// brings the window back. Without a tray, or with the setting off, closing quits as it always did,
// so a running program is never left where nobody can reach it. "Выйти" and Ctrl+Q always quit,
// with the final save.
class BackgroundRunner : public QObject {
    Q_OBJECT

public:
    // `withTray`: whether this run shows a tray icon (not for a picture of the window).
    BackgroundRunner(AppStore& store, MainWindow& window, bool withTray, QObject* parent = nullptr);

    // Shows the window in front, or for "--background" only the tray icon (the window minimised
    // where there is no tray). With "Подключаться к FunPay при запуске" on, connects with the key
    // in the secret service.
    void start(bool inBackground, bool connectAtStart);
    void showWindow();
    // The same for a later start: the launcher's startup id or activation token lets the window
    // take the focus and ends the launcher's busy cursor.
    void showWindowFor(const QString& startupId, const QString& activationToken);
    // Leaves the program, whatever the setting: editors committed, the state written.
    void quit();

    // Whether closing the window now leaves the program running.
    bool keepsRunningWhenClosed() const;
    TrayIcon* tray() const { return m_tray; }

    static QString backgroundNoticeText();
    static QString noStoredKeyText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QCoro::Task<> connectWithStoredKey(QPointer<AppStore> store);

    AppStore& m_store;
    MainWindow& m_window;
    TrayIcon* m_tray = nullptr;
    bool m_quitting = false;
    // The first close that leaves the program running says so, once a run.
    bool m_toldInBackground = false;
};
