/*
 * Builds a read-only reference of keyboard shortcuts and shows it as a two-column tree in a
 * dialog. A static function assembles the groups as plain data, and the constructor turns each
 * group into a heading row with its shortcuts beneath, so the table can be read without creating a
 * widget. Nothing here binds a key: the rows only describe, and a shortcut changed where it is
 * handled has to be changed here too, unless its text comes from a shared source.
 */
#include "app/ShortcutsDialog.h"

#include "app/RailItem.h"
#include "widgets/ConfirmKeys.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString keys(const QKeySequence& sequence)
{
    // NativeText gives the platform's own, possibly translated, spelling of the keys, so the
    // result is for display and not for storing or comparing.
    return sequence.toString(QKeySequence::NativeText);
}

// A standard key can have several bindings on a platform; QKeySequence takes the first, and the
// text is empty where there is none.
QString keys(QKeySequence::StandardKey key)
{
    return keys(QKeySequence(key));
}

}  // namespace

// Builds the list afresh on each call; the order of groups and entries here is the order of the
// rows on screen.
QList<ShortcutsDialog::Group> ShortcutsDialog::groups()
{
    Group everywhere{QStringLiteral("Везде"), {}};
    int index = 0;
    // The digit follows the position in kAllSections: index 0 gives Ctrl+1, index 2 gives Ctrl+3.
    // Reordering the sections renumbers these rows, and a tenth section would run past Qt::Key_9
    // into a key that is no digit.
    for (const AppSection section : kAllSections)
        everywhere.entries.append(
            {keys(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + index++))), RailItem::tooltipFor(section)});
    everywhere.entries.append({keys(QKeySequence::Find), QStringLiteral("Поиск на текущем экране")});
    everywhere.entries.append({QStringLiteral("Tab, Shift+Tab"), QStringLiteral("Следующий и предыдущий элемент")});
    everywhere.entries.append({QStringLiteral("Space, Enter"), QStringLiteral("Нажать кнопку в фокусе")});
    everywhere.entries.append(
        {QStringLiteral("←, →"), QStringLiteral("Другой вариант в группе: фильтр, тема, период")});
    everywhere.entries.append({keys(QKeySequence(Qt::CTRL | Qt::Key_W)), QStringLiteral("Закрыть окно")});
    everywhere.entries.append({keys(QKeySequence(Qt::CTRL | Qt::Key_Q)), QStringLiteral("Выйти")});

    const Group edit{QStringLiteral("Текст"),
                     {{keys(QKeySequence::Undo), QStringLiteral("Отменить")},
                      {keys(QKeySequence::Redo), QStringLiteral("Повторить")},
                      {keys(QKeySequence::Cut), QStringLiteral("Вырезать")},
                      {keys(QKeySequence::Copy), QStringLiteral("Копировать")},
                      {keys(QKeySequence::Paste), QStringLiteral("Вставить")},
                      {keys(QKeySequence::SelectAll), QStringLiteral("Выделить всё")}}};

    // For the templates only the first key is formatted, and the end of the range is fixed text,
    // giving something like "Alt+1 … 8"; a different number of templates needs an edit here.
    const Group chats{
        QStringLiteral("Чаты"),
        {{QStringLiteral("↑, ↓, Page Up, Page Down, Home, End"),
          QStringLiteral("Показать диалог; он прочитан через секунду")},
         {QStringLiteral("Enter в списке"), QStringLiteral("Открыть диалог и перейти к ответу")},
         {ConfirmKeys::text(), QStringLiteral("Отправить сообщение")},
         {keys(QKeySequence(Qt::ALT | Qt::Key_1)) + QStringLiteral(" … 8"), QStringLiteral("Вставить шаблон")},
         {QStringLiteral("Esc в поиске"), QStringLiteral("Очистить поиск")},
         {keys(QKeySequence(Qt::Key_Menu)) + QStringLiteral(", Shift+F10"), QStringLiteral("Меню сообщения")}}};

    const Group lots{QStringLiteral("Лоты"),
                     {{QStringLiteral("↑, ↓, Tab"), QStringLiteral("Следующий раздел или лот")},
                      {QStringLiteral("Space"), QStringLiteral("Включить или выключить лот; поднять раздел")},
                      {QStringLiteral("Enter, F2"), QStringLiteral("Изменить цену")},
                      {QStringLiteral("+, −"), QStringLiteral("Изменить количество")},
                      {keys(QKeySequence(Qt::Key_Menu)) + QStringLiteral(", Shift+F10"), QStringLiteral("Меню лота")}}};

    const Group orders{QStringLiteral("Сделки"),
                       {{QStringLiteral("↑, ↓, Page Up, Page Down, Home, End"), QStringLiteral("Выбрать сделку")},
                        {QStringLiteral("Enter, Space"), QStringLiteral("Открыть сделку")}}};

    const Group sheets{QStringLiteral("Окна заказа и редакторов"),
                       {{ConfirmKeys::text(), QStringLiteral("Сохранить, добавить или отправить ответ")},
                        {keys(QKeySequence(Qt::Key_Escape)), QStringLiteral("Закрыть без изменений")}}};

    return {everywhere, edit, chats, lots, orders, sheets};
}

ShortcutsDialog::ShortcutsDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("shortcutsDialog"));
    setWindowTitle(QStringLiteral("Сочетания клавиш"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("shortcutsList"));
    // Reads the title back, so it has to come after setWindowTitle().
    m_list->setAccessibleName(windowTitle());
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("Клавиши"), QStringLiteral("Действие")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const Group& group : groups()) {
        // Passing the tree as parent inserts the row at once and gives the tree ownership of it.
        auto* title = new QTreeWidgetItem(m_list, {group.title});
        QFont bold = title->font(0);
        bold.setBold(true);
        title->setFont(0, bold);
        // Spanning is a property of the view's row, so it takes effect only once the item is in
        // the tree.
        title->setFirstColumnSpanned(true);
        // Enabled without the selectable flag: a heading looks normal but cannot be selected like
        // a shortcut row.
        title->setFlags(Qt::ItemIsEnabled);
        for (const Entry& entry : group.entries) {
            auto* item = new QTreeWidgetItem(title, {entry.keys, entry.action});
            // Puts both columns into the first cell's accessible text, so a screen reader hears
            // the keys and their action together, as in "Space, Enter: Нажать кнопку в фокусе".
            item->setData(0, Qt::AccessibleTextRole, entry.keys + QStringLiteral(": ") + entry.action);
        }
    }
    // Runs after the rows exist, since it expands only what is already there; with the root
    // decoration off, the headings show no arrow to open them by.
    m_list->expandAll();
    m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_list->header()->setStretchLastSection(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so a click arrives as rejected() and not accepted().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_list);
    column->addWidget(buttons);
    resize(720, 600);
    m_list->setFocus();
}
