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
#include <QPlainTextEdit>
#include <QVBoxLayout>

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

    m_keys = new FilledTextEdit(Fonts::mono(11), 8, 8, this);
    m_keys->setObjectName(QStringLiteral("stockKeysInput"));
    m_keys->editor()->setAccessibleName(QStringLiteral("Ключи для ") + m_lot.title);
    m_keys->editor()->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_keys->setFixedEditorHeight(180);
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
    changed();
}

qsizetype StockEditorSheet::keyCount() const
{
    return AppStore::stockKeys(m_keys->text()).size();
}

QSize StockEditorSheet::sizeHint() const
{
    return QSize(kWidth, QWidget::sizeHint().height());
}

void StockEditorSheet::changed()
{
    const qsizetype count = keyCount();
    m_count->setText(QStringLiteral("Ключей к добавлению: ") + QString::number(count));
    // Only the mark changed: there is nothing to add, but something to save.
    m_add->setText(count == 0 && m_mark->isChecked() != m_lot.autoDelivery ? QStringLiteral("Сохранить")
                                                                           : QStringLiteral("Добавить"));
    m_add->setAccessibleName(m_add->text());
    m_add->setEnabled(count > 0 || m_mark->isChecked() != m_lot.autoDelivery);
}

void StockEditorSheet::add()
{
    const bool markChanged = m_mark->isChecked() != m_lot.autoDelivery;
    if (keyCount() == 0 && !markChanged)
        return;
    if (markChanged)
        m_store.setLotAutoDelivery(m_lot.id, m_mark->isChecked());
    // The text goes as typed; the store splits it the same way the count above did.
    if (keyCount() > 0)
        m_store.addStockKeys(m_lot.id, m_keys->text());
    m_dismiss();
}
