#include "app/MainWindow.h"

#include "app/RootView.h"
#include "app/WindowSizing.h"
#include "store/AppStore.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>

namespace {

// One Edit-menu command, and how it is asked of each kind of text field.
struct EditCommand {
    const char* name;
    const char* text;
    QKeySequence::StandardKey keys;
    const char* slot;  // the same slot name on QLineEdit, QPlainTextEdit and QTextEdit
};

const EditCommand kEditCommands[] = {
    {"editUndo", "Отменить", QKeySequence::Undo, "undo"},
    {"editRedo", "Повторить", QKeySequence::Redo, "redo"},
    {"editCut", "Вырезать", QKeySequence::Cut, "cut"},
    {"editCopy", "Копировать", QKeySequence::Copy, "copy"},
    {"editPaste", "Вставить", QKeySequence::Paste, "paste"},
    {"editSelectAll", "Выделить всё", QKeySequence::SelectAll, "selectAll"},
};

bool isEditable(QWidget* field)
{
    if (auto* line = qobject_cast<QLineEdit*>(field))
        return !line->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        return !plain->isReadOnly();
    if (auto* rich = qobject_cast<QTextEdit*>(field))
        return !rich->isReadOnly();
    return false;
}

bool hasSelection(QWidget* field)
{
    if (auto* line = qobject_cast<QLineEdit*>(field))
        return line->hasSelectedText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        return plain->textCursor().hasSelection();
    if (auto* rich = qobject_cast<QTextEdit*>(field))
        return rich->textCursor().hasSelection();
    return false;
}

bool canUndo(QWidget* field, bool redo)
{
    if (auto* line = qobject_cast<QLineEdit*>(field))
        return redo ? line->isRedoAvailable() : line->isUndoAvailable();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        return redo ? plain->document()->isRedoAvailable() : plain->document()->isUndoAvailable();
    if (auto* rich = qobject_cast<QTextEdit*>(field))
        return redo ? rich->document()->isRedoAvailable() : rich->document()->isUndoAvailable();
    return false;
}

}  // namespace

MainWindow::MainWindow(AppStore& store, QWidget* parent) : QMainWindow(parent), m_store(store)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Tarvello"));
    m_root = new RootView(store, this);
    setCentralWidget(m_root);
    buildMenus();

    // An offscreen window (a picture, a test) has no screen to fit: it gets the designed size.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen && QGuiApplication::platformName() != u"offscreen")
        fitTo(screen->availableGeometry().size());
    else
        applySizing({QSize(kContentWidth, kContentHeight), WindowSizing::kDesignedMinimum});
}

void MainWindow::fitTo(const QSize& available)
{
    applySizing(WindowSizing::forAvailable(available, menuBar()->sizeHint().height()));
}

void MainWindow::applySizing(const WindowSizing& sizing)
{
    // The content keeps its size; the menu bar adds to the window's height.
    m_root->setMinimumSize(sizing.minimumContent);
    resize(sizing.content.width(), sizing.content.height() + menuBar()->sizeHint().height());
}

void MainWindow::buildMenus()
{
    // The window never offers a second window: the File menu only closes and quits.
    QMenu* file = menuBar()->addMenu(QStringLiteral("Файл"));
    QAction* close = file->addAction(QStringLiteral("Закрыть окно"));
    close->setObjectName(QStringLiteral("closeWindowAction"));
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(close, &QAction::triggered, this, &QWidget::close);
    QAction* quit = file->addAction(QStringLiteral("Выйти"));
    quit->setObjectName(QStringLiteral("quitAction"));
    quit->setMenuRole(QAction::QuitRole);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, this, [this] {
        Q_EMIT quitRequested();
        QApplication::closeAllWindows();
    });

    // A focused text field takes these keys itself; the menu serves the mouse and shows the keys.
    QMenu* edit = menuBar()->addMenu(QStringLiteral("Правка"));
    edit->setObjectName(QStringLiteral("editMenu"));
    for (const EditCommand& command : kEditCommands) {
        if (command.keys == QKeySequence::Cut || command.keys == QKeySequence::SelectAll)
            edit->addSeparator();
        QAction* action = edit->addAction(QString::fromUtf8(command.text));
        action->setObjectName(QString::fromLatin1(command.name));
        action->setShortcut(command.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        const QByteArray slot(command.slot);
        connect(action, &QAction::triggered, this, [this, slot] {
            if (QWidget* field = focusedTextField())
                QMetaObject::invokeMethod(field, slot.constData());
        });
        m_editActions.append(action);
    }
    connect(edit, &QMenu::aboutToShow, this, &MainWindow::updateEditActions);
    connect(edit, &QMenu::aboutToHide, this, [this] {
        for (QAction* action : m_editActions)
            action->setEnabled(true);
    });

    QMenu* help = menuBar()->addMenu(QStringLiteral("Справка"));
    m_whatsNew = help->addAction(QStringLiteral("Что нового"));
    m_whatsNew->setObjectName(QStringLiteral("whatsNewAction"));
    connect(m_whatsNew, &QAction::triggered, this,
            [this] { m_store.notify(whatsNewText(), QStringLiteral("sparkles"), Tint::blue); });
}

QWidget* MainWindow::focusedTextField() const
{
    QWidget* focused = focusWidget();
    if (qobject_cast<QLineEdit*>(focused) || qobject_cast<QPlainTextEdit*>(focused) ||
        qobject_cast<QTextEdit*>(focused))
        return focused;
    return nullptr;
}

void MainWindow::updateEditActions()
{
    QWidget* field = focusedTextField();
    const bool editable = isEditable(field);
    const bool selected = hasSelection(field);
    for (QAction* action : m_editActions) {
        const QString name = action->objectName();
        bool enabled = field != nullptr;
        if (name == u"editUndo")
            enabled = editable && canUndo(field, false);
        else if (name == u"editRedo")
            enabled = editable && canUndo(field, true);
        else if (name == u"editCut")
            enabled = editable && selected;
        else if (name == u"editCopy")
            enabled = selected;
        else if (name == u"editPaste")
            enabled = editable;
        action->setEnabled(enabled);
    }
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
