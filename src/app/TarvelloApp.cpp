#include "app/TarvelloApp.h"

#include "app/AppDelegate.h"
#include "app/MainWindow.h"
#include "store/AppStore.h"

#include <QApplication>

TarvelloApp::TarvelloApp(const QStringList& arguments, QObject* parent)
    : QObject(parent),
      m_arguments(arguments),
      m_store(std::make_unique<AppStore>(arguments)),
      m_window(std::make_unique<MainWindow>(*m_store)),
      m_delegate(new AppDelegate(this))
{
    QApplication::setQuitOnLastWindowClosed(AppDelegate::applicationShouldTerminateAfterLastWindowClosed());
}

// The window goes before the store it reads.
TarvelloApp::~TarvelloApp()
{
    m_window.reset();
    m_store.reset();
}

void TarvelloApp::launch()
{
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    m_delegate->applicationDidFinishLaunching(m_arguments);
}
