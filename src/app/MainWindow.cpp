/*
 * Builds the window's content and menus, sizes the window, and routes menu commands to the store
 * or to the focused text field. Section and search commands act only while no sheet is open. Edit
 * commands look up their field when they are triggered, and their enabled state is worked out just
 * before the menu shows. Closing goes through closeEvent(), which first makes an open editor
 * commit and then has the store write its state, so the order of those two steps matters.
 */
#include "app/MainWindow.h"

#include "app/Rail.h"
#include "app/RailItem.h"
#include "app/RootView.h"
#include "app/SheetHost.h"
#include "app/ShortcutsDialog.h"
#include "app/WindowSizing.h"
#include "storage/Storage.h"
#include "store/AppStore.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>

namespace {

// One Edit-menu command, and how it is asked of each kind of text field.
struct EditCommand {
    // Becomes the action's object name, which updateEditActions() compares to choose a rule. A
    // name changed here alone would fall through to the plain test for a focused field.
    const char* name;
    const char* text;
    QKeySequence::StandardKey keys;
    const char* slot;  // the same slot name on QLineEdit, QPlainTextEdit and QTextEdit
};

// The order is the menu order, and buildMenus() starts a new group at Cut and at Select All. The
// slot names are resolved at run time, so a misspelt one compiles and then does nothing when
// chosen.
const EditCommand kEditCommands[] = {
    {"editUndo", "Отменить", QKeySequence::Undo, "undo"},
    {"editRedo", "Повторить", QKeySequence::Redo, "redo"},
    {"editCut", "Вырезать", QKeySequence::Cut, "cut"},
    {"editCopy", "Копировать", QKeySequence::Copy, "copy"},
    {"editPaste", "Вставить", QKeySequence::Paste, "paste"},
    {"editSelectAll", "Выделить всё", QKeySequence::SelectAll, "selectAll"},
};

// A null field fails every cast and gives false, so callers can pass the result of
// focusedTextField() unchecked. The same holds for the two helpers below.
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

// Answers for redo when `redo` is true and for undo otherwise. A line edit keeps its own history,
// while the two multi-line editors keep theirs in the document.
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
    // Both branches end in applySizing(), which needs m_root and measures the menu bar, so the
    // content and the menus have to be built before this point.
    if (screen && QGuiApplication::platformName() != u"offscreen")
        fitTo(screen->availableGeometry().size());
    else
        applySizing({QSize(kContentWidth, kContentHeight), WindowSizing::kDesignedMinimum});
}

void MainWindow::fitTo(const QSize& available)
{
    // The menu bar's height is passed along because the free screen area has to hold the bar as
    // well as the content.
    applySizing(WindowSizing::forAvailable(available, menuBar()->sizeHint().height()));
}

void MainWindow::applySizing(const WindowSizing& sizing)
{
    // The content keeps its size; the menu bar adds to the window's height.
    m_root->setMinimumSize(sizing.minimumContent);
    // With 900 of content and a menu bar 26 high, for example, the window becomes 926 high and the
    // root view still gets its 900.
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
        // The signal goes out before any window closes, so a directly connected receiver already
        // knows that the program is ending when the close events arrive. Each main window still
        // saves in its own closeEvent().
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
        // The field is looked up at the moment of the command, not when the menu is built, since
        // the focus moves all the time. Invoking by name lets one lambda serve three unrelated
        // classes that share the slot names.
        connect(action, &QAction::triggered, this, [this, slot] {
            if (QWidget* field = focusedTextField())
                QMetaObject::invokeMethod(field, slot.constData());
        });
        m_editActions.append(action);
    }
    connect(edit, &QMenu::aboutToShow, this, &MainWindow::updateEditActions);
    // The states are computed only when the menu opens. Left disabled after it closes, an action
    // would keep its shortcut dead even once the focus or the selection had changed, so all are
    // enabled again.
    connect(edit, &QMenu::aboutToHide, this, [this] {
        for (QAction* action : m_editActions)
            action->setEnabled(true);
    });

    // The sections in rail order under Ctrl+1 … Ctrl+6, and the current screen's search.
    QMenu* view = menuBar()->addMenu(QStringLiteral("Вид"));
    view->setObjectName(QStringLiteral("viewMenu"));
    int index = 0;
    for (const AppSection section : kAllSections) {
        QAction* action = view->addAction(RailItem::tooltipFor(section));
        action->setObjectName(QStringLiteral("sectionAction_") + rawText(section));
        // The first section gets Key_1 + 0, the third Key_1 + 2, which is Key_3. The digits run
        // out after nine sections: a tenth would land on the colon key.
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + index++)));
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, section] { openSection(section); });
        // sectionAction() finds an action by int(section), so kAllSections has to list the
        // sections in the order of their enum values, starting at zero.
        m_sectionActions.append(action);
    }
    view->addSeparator();
    m_find = view->addAction(QStringLiteral("Найти"));
    m_find->setObjectName(QStringLiteral("findAction"));
    m_find->setShortcut(QKeySequence::Find);
    m_find->setShortcutContext(Qt::WindowShortcut);
    connect(m_find, &QAction::triggered, this, &MainWindow::focusSearch);

    QMenu* help = menuBar()->addMenu(QStringLiteral("Справка"));
    m_whatsNew = help->addAction(QStringLiteral("Что нового"));
    m_whatsNew->setObjectName(QStringLiteral("whatsNewAction"));
    connect(m_whatsNew, &QAction::triggered, this,
            [this] { m_store.notify(whatsNewText(), QStringLiteral("sparkles"), Tint::blue); });
    m_shortcuts = help->addAction(QStringLiteral("Сочетания клавиш"));
    m_shortcuts->setObjectName(QStringLiteral("shortcutsAction"));
    connect(m_shortcuts, &QAction::triggered, this, [this] {
        auto* dialog = new ShortcutsDialog(this);
        // open() returns at once, so the dialog cannot live on the stack. It deletes itself when
        // closed; otherwise each use would leave one more child on the window until the window
        // goes.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
    m_about = help->addAction(QStringLiteral("О программе"));
    m_about->setObjectName(QStringLiteral("aboutAction"));
    m_about->setMenuRole(QAction::AboutRole);
    connect(m_about, &QAction::triggered, this, [this] {
        auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("О программе"), aboutText(), QMessageBox::Close,
                                    this);
        box->setObjectName(QStringLiteral("aboutBox"));
        box->setIconPixmap(windowIcon().pixmap(64, 64));
        // The text ends with a folder path, and plain format keeps characters such as angle
        // brackets in it from being read as markup.
        box->setTextFormat(Qt::PlainText);
        box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });
}

// Asks the sheet host each time instead of keeping a flag, so there is no second copy of this
// state to fall out of step.
bool MainWindow::sheetOpen() const
{
    return m_root->sheetHost()->currentKind().has_value();
}

void MainWindow::openSection(AppSection section)
{
    // The key press is dropped, not remembered: closing the sheet later does not switch the
    // section.
    if (sheetOpen())
        return;
    m_store.select(section);
    // The screen that had the keyboard is gone: it goes on from the section's rail item.
    if (RailItem* item = m_root->rail()->item(section))
        item->setFocus(Qt::ShortcutFocusReason);
}

void MainWindow::focusSearch()
{
    if (sheetOpen() || !m_root->screen())
        return;
    // A screen marks its search field with this property; most screens have none.
    for (QLineEdit* field : m_root->screen()->findChildren<QLineEdit*>()) {
        // A field without the property yields an invalid variant, which reads as false. The
        // visibility test passes over a marked field on a hidden page, and the first match wins.
        // Its text is then selected so that typing replaces the previous search.
        if (field->property("screenSearch").toBool() && field->isVisible()) {
            field->setFocus(Qt::ShortcutFocusReason);
            field->selectAll();
            return;
        }
    }
}

QWidget* MainWindow::focusedTextField() const
{
    // This is the window's own record of its focus child, which stays valid while an open menu
    // holds the keyboard. The application-wide focus widget need not be the field at that moment.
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
        // The default for a name that no branch below matches. Select All relies on it: any
        // focused text field will do, even an empty or read-only one.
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
    // Has to follow the loss of focus above. Clearing the focus delivers its event before
    // returning, so an editor that commits on it has handed over its value by now; saving first
    // would write the state without that last edit.
    m_store.flushPendingSave();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Saves while the child widgets still exist, before the base class deals with the event.
    saveBeforeLeaving();
    QMainWindow::closeEvent(event);
}

QString MainWindow::whatsNewText()
{
    return QStringLiteral("Tarvello 0.1 — нативный клиент FunPay");
}

QString MainWindow::aboutText()
{
    return QStringLiteral("Tarvello ") + QApplication::applicationVersion() +
           QStringLiteral("\nНативный клиент продавца FunPay для Linux.\n\n"
                          "Лицензия: собственная, все права защищены. Встроенные шрифты Inter (SIL Open Font "
                          "License 1.1), DejaVu Sans Mono (лицензия Bitstream Vera) и значки Material Icons "
                          "(Apache License 2.0) распространяются по своим лицензиям.\n"
                          "Неофициальное ПО, не связано с администрацией FunPay.\n\n"
                          "Папка данных: ") +
           QDir::toNativeSeparators(Storage::dir());
}
