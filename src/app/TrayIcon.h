#pragma once

#include "store/StoreTypes.h"

#include <QObject>
#include <QString>

#include <memory>

class AppStore;
class QAction;
class QMenu;
class QSystemTrayIcon;

// Tarvello's icon in the desktop's tray (a StatusNotifierItem on current desktops, the XEmbed tray
// elsewhere), shown while the program runs. Its tooltip tells the live state and the unread count;
// its menu opens the window and quits.
class TrayIcon : public QObject {
    Q_OBJECT

public:
    explicit TrayIcon(AppStore& store, QObject* parent = nullptr);
    ~TrayIcon() override;

    // Whether the desktop shows tray icons at all; asked once per run by the toolkit.
    static bool available();

    void show();
    bool isVisible() const;
    QString toolTip() const;
    QMenu* menu() const { return m_menu.get(); }
    QAction* openAction() const { return m_open; }
    QAction* quitAction() const { return m_quit; }
    // A desktop notification from the icon.
    void showMessage(const QString& text);

    // "Tarvello — LIVE · 3 непрочитанных"; while live mode backs off a failure, "Tarvello — LIVE,
    // нет связи с FunPay · …" (the rail counts the seconds; a tooltip is read when it is asked for).
    static QString toolTipFor(const LiveMode& mode, bool offlineLive, qint64 unread, bool backingOff = false);

Q_SIGNALS:
    void openRequested();
    void quitRequested();

private:
    void refresh();

    AppStore& m_store;
    std::unique_ptr<QMenu> m_menu;
    QSystemTrayIcon* m_icon;
    QAction* m_open;
    QAction* m_quit;
};
