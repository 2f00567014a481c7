/*
 * Decides what closing the window means. An event filter on the main window sees each close event
 * first and either lets it through and quits, or saves, hides the window and swallows the event.
 * The tray icon's signals lead back to showing the window or to quitting, and the quitting flag
 * turns the filter off once the program is leaving.
 */
#include "app/BackgroundRunner.h"

#include "app/MainWindow.h"
#include "app/TrayIcon.h"
#include "app/WindowActivation.h"
#include "store/AppStore.h"

#include <QApplication>
#include <QCloseEvent>

BackgroundRunner::BackgroundRunner(AppStore& store, MainWindow& window, bool withTray, QObject* parent)
    : QObject(parent), m_store(store), m_window(window)
{
    if (withTray && TrayIcon::available()) {
        m_tray = new TrayIcon(store, this);
        connect(m_tray, &TrayIcon::openRequested, this, &BackgroundRunner::showWindow);
        connect(m_tray, &TrayIcon::quitRequested, this, &BackgroundRunner::quit);
        m_tray->show();
    }
    connect(&m_window, &MainWindow::quitRequested, this, &BackgroundRunner::quit);
    m_window.installEventFilter(this);
}

QString BackgroundRunner::backgroundNoticeText()
{
    return QStringLiteral("Tarvello работает в фоне — откройте его из значка в трее");
}

QString BackgroundRunner::noStoredKeyText()
{
    return QStringLiteral("Не подключено: ключа нет в хранилище паролей — вставьте его в настройках");
}

void BackgroundRunner::start(bool inBackground, bool connectAtStart)
{
    if (!inBackground)
        WindowActivation::bringToFront(m_window);
    else if (!m_tray)
        m_window.showMinimized();  // without a tray the window is the only way back
    if (connectAtStart)
        connectWithStoredKey(&m_store);
}

QCoro::Task<> BackgroundRunner::connectWithStoredKey(QPointer<AppStore> store)
{
    // The store is held weakly and this function is static, so neither the store nor the runner
    // has to outlive the wait; the store is checked again before its next use.
    const std::optional<QString> key = co_await store->storedKey();
    if (!store)
        co_return;
    // The seller may have connected by hand while the secret service answered.
    if (store->liveMode().kind != LiveMode::Kind::Demo)
        co_return;
    if (!key || key->trimmed().isEmpty()) {
        store->notify(noStoredKeyText(), QStringLiteral("key.fill"), Tint::amber);
        co_return;
    }
    co_await store->connectLive(*key);
}

void BackgroundRunner::showWindow()
{
    WindowActivation::bringToFront(m_window);
}

void BackgroundRunner::showWindowFor(const QString& startupId, const QString& activationToken)
{
    WindowActivation::bringToFront(m_window, startupId, activationToken);
}

void BackgroundRunner::quit()
{
    // Must be set before the windows are closed: otherwise the filter would treat this close like
    // the user's and could hide the window instead.
    m_quitting = true;
    QApplication::closeAllWindows();
    QApplication::quit();
}

bool BackgroundRunner::keepsRunningWhenClosed() const
{
    // Asked afresh at each close, so a changed setting or a vanished tray icon counts from the
    // next close on.
    return m_tray && m_tray->isVisible() && m_store.state().settings.runInBackground;
}

bool BackgroundRunner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_window || event->type() != QEvent::Close || m_quitting)
        return QObject::eventFilter(watched, event);
    if (!keepsRunningWhenClosed()) {
        // Closing ends the program, as it always did; the window's own close saves first.
        m_quitting = true;
        QApplication::quit();
        return QObject::eventFilter(watched, event);
    }
    // The swallowed event never reaches the window's own close handling, so the save is called
    // here.
    m_window.saveBeforeLeaving();
    m_window.hide();
    event->ignore();
    if (!m_toldInBackground) {
        m_toldInBackground = true;
        // The tray is not null here, since keepsRunningWhenClosed() has just required it.
        m_tray->showMessage(backgroundNoticeText());
    }
    return true;
}
