/*
 * Shows one lot's queue of keys and collects new ones for it. The queue is read afresh from the
 * store on each showQueue(), while the lot itself is a copy taken at opening and serves as the
 * baseline for the auto-delivery switch. Typing or flipping the switch runs changed(), which
 * recounts what would be added and relabels the confirm button; add() then passes both kinds of
 * edit to the store and dismisses the sheet. Removing a key takes a shorter path: it goes to the
 * store at once, and the stateChanged signal brings the new queue back to the list.
 */
#include "screens/editors/StockEditorSheet.h"

#include "widgets/FilledTextEdit.h"
#include "screens/editors/SheetForm.h"
#include "store/AppStore.h"
#include "theme/Fonts.h"
#include "theme/GhostButtonStyle.h"
#include "theme/PillToggleStyle.h"
#include "theme/PrimaryButtonStyle.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSet>
#include <QVBoxLayout>

namespace {

constexpr int kQueueHeight = 112;

// How much of a key's end stays readable when it is masked: enough to tell keys apart, none of a short one.
qsizetype keptEnd(const QString& key)
{
    // Five characters or more keep four, so "AB12CD" ends in a readable "12CD"; a key of four or
    // fewer keeps nothing.
    return key.size() > 4 ? 4 : 0;
}

}  // namespace

StockEditorSheet::StockEditorSheet(AppStore& store, Lot lot, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent), m_store(store), m_lot(std::move(lot)), m_dismiss(std::move(dismiss))
{
    setObjectName(QStringLiteral("stockEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);

    m_title = SheetForm::title(QStringLiteral("Автовыдача · ") + m_lot.title, 15, this);
    m_title->setObjectName(QStringLiteral("stockEditorTitle"));
    column->addWidget(m_title);
    column->addWidget(SheetForm::help(
        QStringLiteral("По одному ключу на строку. После оплаты покупателю уйдёт первый ключ из очереди."), 10.5,
        this));

    // The queue: keys are secrets being sold, so they are shown masked until asked for.
    auto* queueHead = new QHBoxLayout;
    queueHead->setSpacing(8);
    m_queueText = new TextLabel(QString(), Fonts::text(10.5, QFont::DemiBold), Palette::Role::textSecondary, this);
    m_queueText->setObjectName(QStringLiteral("stockQueueText"));
    queueHead->addWidget(m_queueText, 1);
    // Created without a caption: showQueue() sets its text, symbol and accessible name, which
    // depend on m_revealed.
    m_reveal = new StyledButton(GhostButtonStyle(Palette::Role::blue, true), QString(), QStringLiteral("eye"), this);
    m_reveal->setObjectName(QStringLiteral("stockReveal"));
    // Flipping the flag is not enough, since the item texts are built from it; the whole list is
    // rebuilt.
    connect(m_reveal, &QAbstractButton::clicked, this, [this] {
        m_revealed = !m_revealed;
        showQueue();
    });
    queueHead->addWidget(m_reveal);
    m_remove = new StyledButton(GhostButtonStyle(Palette::Role::red, true), QStringLiteral("Убрать ключ"),
                                QStringLiteral("trash"), this);
    m_remove->setObjectName(QStringLiteral("stockRemove"));
    connect(m_remove, &QAbstractButton::clicked, this, &StockEditorSheet::removeSelected);
    queueHead->addWidget(m_remove);
    column->addLayout(queueHead);

    m_queue = new QListWidget(this);
    m_queue->setObjectName(QStringLiteral("stockQueue"));
    m_queue->setAccessibleName(QStringLiteral("Ключи в очереди"));
    m_queue->setFont(Fonts::mono(11));
    m_queue->setFixedHeight(kQueueHeight);
    m_queue->setSelectionMode(QAbstractItemView::SingleSelection);
    m_queue->setSpacing(1);
    // Lets eventFilter() see key presses while the list has the focus, which makes Delete work as
    // the remove button.
    m_queue->installEventFilter(this);
    connect(m_queue, &QListWidget::currentRowChanged, this,
            [this](int row) { m_remove->setEnabled(row >= 0 && row < m_queue->count()); });
    column->addWidget(m_queue);

    column->addWidget(new TextLabel(QStringLiteral("Новые ключи"), Fonts::text(10.5, QFont::DemiBold),
                                    Palette::Role::textSecondary, this));
    m_keys = new FilledTextEdit(Fonts::mono(11), 8, 8, this);
    m_keys->setObjectName(QStringLiteral("stockKeysInput"));
    m_keys->editor()->setAccessibleName(QStringLiteral("Ключи для ") + m_lot.title);
    m_keys->editor()->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_keys->setFixedEditorHeight(140);
    connect(m_keys, &FilledTextEdit::textEdited, this, &StockEditorSheet::changed);
    column->addWidget(m_keys);

    m_count = new TextLabel(QString(), Fonts::text(10.5), Palette::Role::textSecondary, this);
    m_count->setObjectName(QStringLiteral("stockKeyCount"));
    column->addWidget(m_count);

    const QString markCaption = QStringLiteral("Выдавать ключи автоматически после оплаты");
    m_mark = new StyledButton(PillToggleStyle(Palette::Role::green), QString(), QString(), this);
    m_mark->setObjectName(QStringLiteral("stockAutoDelivery"));
    m_mark->setAccessibleName(markCaption);
    m_mark->setCheckable(true);
    // Set before the toggled signal is connected: changed() writes to m_add, which is created only
    // further down, so an early call would use an uninitialised pointer.
    m_mark->setChecked(m_lot.autoDelivery);
    connect(m_mark, &QAbstractButton::toggled, this, &StockEditorSheet::changed);
    auto* markRow = new QHBoxLayout;
    markRow->setSpacing(8);
    markRow->addWidget(m_mark);
    markRow->addWidget(new TextLabel(markCaption, Fonts::text(11), Palette::Role::textSecondary, this), 1);
    column->addLayout(markRow);

    m_cancel = new StyledButton(GhostButtonStyle(Palette::Role::blue), QStringLiteral("Отмена"), QString(), this);
    m_cancel->setObjectName(QStringLiteral("sheetClose"));
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { m_dismiss(); });
    m_add = new StyledButton(PrimaryButtonStyle(Palette::Role::green), QStringLiteral("Добавить"), QString(), this);
    m_add->setObjectName(QStringLiteral("stockAdd"));
    connect(m_add, &QAbstractButton::clicked, this, &StockEditorSheet::add);
    column->addLayout(SheetForm::buttons(m_cancel, m_add));

    // Both halves of the sheet depend on the queue. showQueue() redraws it, and changed() recounts
    // because a typed key counts as new or repeated according to what is queued at that moment.
    // Changes to other parts of the state are ignored, which spares the list a needless rebuild.
    connect(&store, &AppStore::stateChanged, this, [this](StateParts parts) {
        if (parts.testFlag(StatePart::Stock)) {
            showQueue();
            changed();
        }
    });
    // The first fill waits until all the widgets exist, because these two calls write to the list,
    // the labels and the buttons alike.
    showQueue();
    changed();
}

QString StockEditorSheet::masked(const QString& key)
{
    // Works on a copy of the same length, replacing characters in front of the kept end and
    // leaving dashes and spaces in place so the key's grouping stays visible. "ABCD-EFGH-1234" has
    // 14 characters, so the loop covers the first 10 and gives "••••-••••-1234".
    QString shown = key;
    for (qsizetype i = 0; i < shown.size() - keptEnd(key); ++i)
        if (shown.at(i) != u'-' && shown.at(i) != u' ')
            shown[i] = u'•';
    return shown;
}

void StockEditorSheet::showQueue()
{
    // Rows are added in the order of this list, one for each key, repeats included.
    // removeSelected() relies on that: it passes the row number to the store as the key's
    // position, so sorting or filtering here would make it remove a different key.
    const QList<QString> keys = m_store.state().stock.value(m_lot.id).keys;
    // Read before clear(), which loses the current row.
    const int current = m_queue->currentRow();
    m_queue->clear();
    QSet<QString> seen;
    qsizetype repeated = 0;
    for (const QString& key : keys) {
        // The first occurrence stays unmarked and later ones are flagged: for A, B, A, A the third
        // and fourth rows are marked and repeated ends at 2. The comparison uses the full key, so
        // two different keys that look alike when masked are not taken for repeats.
        const bool again = seen.contains(key);
        seen.insert(key);
        repeated += again ? 1 : 0;
        QString text = m_revealed ? key : masked(key);
        if (again)
            text += QStringLiteral("  · повтор");
        auto* item = new QListWidgetItem(text, m_queue);
        // A screen reader says the same as the eye sees: the key itself only once revealed.
        const QString end = key.right(keptEnd(key));
        const QString spoken = m_revealed       ? key
                               : end.isEmpty() ? QStringLiteral("скрытый ключ")
                                               : QStringLiteral("скрытый ключ, конец ") + end;
        item->setData(Qt::AccessibleTextRole, spoken + (again ? QStringLiteral(", повтор") : QString()));
    }
    // Keeps the selection near its old place. After the last of three rows is removed, current is
    // 2 and count is 2, so row 1 is selected; with no earlier selection, -1 becomes row 0. The
    // count check matters because an empty list would give std::clamp an upper bound below its
    // lower one.
    if (m_queue->count() > 0)
        m_queue->setCurrentRow(std::clamp(current, 0, m_queue->count() - 1));
    // Set directly instead of relying on currentRowChanged, so the button is also right when the
    // queue has become empty.
    m_remove->setEnabled(m_queue->currentRow() >= 0);
    m_queue->setEnabled(!keys.isEmpty());

    QString head =
        keys.isEmpty() ? QStringLiteral("Очередь пуста") : QStringLiteral("В очереди: ") + QString::number(keys.size());
    if (repeated > 0)
        head += QStringLiteral(" · повторов: ") + QString::number(repeated);
    m_queueText->setText(head);
    m_reveal->setText(m_revealed ? QStringLiteral("Скрыть") : QStringLiteral("Показать"));
    m_reveal->setSymbol(m_revealed ? QStringLiteral("eye.slash") : QStringLiteral("eye"));
    m_reveal->setAccessibleName(m_revealed ? QStringLiteral("Скрыть ключи") : QStringLiteral("Показать ключи"));
    m_reveal->setEnabled(!keys.isEmpty());
}

void StockEditorSheet::removeSelected()
{
    // Takes effect without waiting for the confirm button, unlike the new keys and the switch. The
    // list is not touched here; it is rebuilt when the store reports a stock change.
    const int row = m_queue->currentRow();
    if (row < 0)
        return;
    m_store.removeStockKey(m_lot.id, row);
}

bool StockEditorSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_queue && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only a plain Delete removes a key; combined with Shift or Ctrl it goes on to the list as
        // usual. Returning true keeps the list from handling the same press again.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            removeSelected();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

qsizetype StockEditorSheet::keyCount() const
{
    // The store decides which typed keys are new for this lot, so the count shown and the check in
    // add() follow one rule.
    return m_store.stockKeysToAdd(m_lot.id, m_keys->text()).size();
}

QSize StockEditorSheet::sizeHint() const
{
    // The width is fixed, while the height comes from the layout.
    return QSize(kWidth, QWidget::sizeHint().height());
}

void StockEditorSheet::changed()
{
    const qsizetype count = keyCount();
    // stockKeys() looks at the text alone and keyCount() also at the queue, so the difference is
    // what will be skipped. Five keys typed with two already queued give a count of 3 and 2
    // repeats.
    const qsizetype repeated = AppStore::stockKeys(m_keys->text()).size() - count;
    QString text = QStringLiteral("Ключей к добавлению: ") + QString::number(count);
    if (repeated > 0)
        text += QStringLiteral(" · повторы не добавятся: ") + QString::number(repeated);
    m_count->setText(text);
    // Only the mark changed: there is nothing to add, but something to save.
    const bool markChanged = m_mark->isChecked() != m_lot.autoDelivery;
    m_add->setText(count == 0 && markChanged ? QStringLiteral("Сохранить") : QStringLiteral("Добавить"));
    m_add->setAccessibleName(m_add->text());
    m_add->setEnabled(count > 0 || markChanged);
}

void StockEditorSheet::add()
{
    // Repeats the condition that enables the button, so a call with nothing to do leaves the sheet
    // open. When only repeats were typed but the switch moved, the switch alone is saved.
    const bool markChanged = m_mark->isChecked() != m_lot.autoDelivery;
    if (keyCount() == 0 && !markChanged)
        return;
    if (markChanged)
        m_store.setLotAutoDelivery(m_lot.id, m_mark->isChecked());
    // The text goes as typed; the store splits it the same way the count above did.
    if (keyCount() > 0)
        m_store.addStockKeys(m_lot.id, m_keys->text());
    // Kept last, after both edits have reached the store; nothing in the sheet is used once it has
    // been dismissed.
    m_dismiss();
}
