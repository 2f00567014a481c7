#include "app/MainWindow.h"

#include "app/RootView.h"
#include "store/AppStore.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>

MainWindow::MainWindow(AppStore& store, QWidget* parent) : QMainWindow(parent), m_store(store)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Tarvello"));
    m_root = new RootView(store, this);
    setCentralWidget(m_root);

    // The window never offers a second window: the File menu has only leaving the program. No
    // shortcuts here; the chats screen owns the program's only ones.
    QMenu* file = menuBar()->addMenu(QStringLiteral("Файл"));
    QAction* quit = file->addAction(QStringLiteral("Выйти"));
    quit->setObjectName(QStringLiteral("quitAction"));
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, qApp, &QApplication::closeAllWindows);

    QMenu* help = menuBar()->addMenu(QStringLiteral("Справка"));
    m_whatsNew = help->addAction(QStringLiteral("Что нового"));
    m_whatsNew->setObjectName(QStringLiteral("whatsNewAction"));
    connect(m_whatsNew, &QAction::triggered, this,
            [this] { m_store.notify(whatsNewText(), QStringLiteral("sparkles"), Tint::blue); });

    // The content keeps its size; the menu bar adds to the window's height.
    resize(kContentWidth, kContentHeight + menuBar()->sizeHint().height());
}

void MainWindow::saveBeforeLeaving()
{
    // Editors commit when they lose focus; closing alone would take the typed text with them.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    m_store.flushPendingSave();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    saveBeforeLeaving();
    QMainWindow::closeEvent(event);
}

QString MainWindow::whatsNewText()
{
    return QStringLiteral("Tarvello 0.1 — нативный клиент FunPay");
}
