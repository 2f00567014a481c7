/*
 * Builds a simple sheet whose title depends on the kind and on what the store has open, with a
 * close button that asks SheetHost to close that same kind. The title is read once, during
 * construction, and does not follow later changes in the store.
 */
#include "app/PlaceholderSheet.h"

#include "app/SheetHost.h"
#include "store/AppStore.h"
#include "theme/Fonts.h"
#include "theme/GhostButtonStyle.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

PlaceholderSheet::PlaceholderSheet(SheetKind kind, AppStore& store, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("placeholderSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(8);
    column->addWidget(new TextLabel(titleFor(kind, store), Fonts::text(17, QFont::Bold), Palette::Role::text, this));
    column->addWidget(
        new TextLabel(QStringLiteral("Редактор скоро появится"), Fonts::text(12), Palette::Role::textMuted, this));
    column->addStretch(1);

    auto* close = new StyledButton(GhostButtonStyle(Palette::Role::textSecondary), QStringLiteral("Закрыть"), {}, this);
    close->setObjectName(QStringLiteral("sheetClose"));
    // The store is captured by reference and has to outlive this widget; the kind is copied, since
    // the parameter is gone by the time of the click.
    connect(close, &QAbstractButton::clicked, this, [&store, kind] { SheetHost::closeSheet(store, kind); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    column->addLayout(buttons);
}

QString PlaceholderSheet::titleFor(SheetKind kind, const AppStore& store)
{
    switch (kind) {
    case SheetKind::OrderDetail:
        // With no order open the title is just "Заказ #", instead of reading through an empty
        // value.
        return QStringLiteral("Заказ #") + (store.showOrder() ? store.showOrder()->id : QString());
    case SheetKind::RuleEditor:
        return store.editingRule() ? QStringLiteral("Правило") : QStringLiteral("Новое правило");
    case SheetKind::TemplateEditor:
        return store.editingTemplate() ? QStringLiteral("Шаблон") : QStringLiteral("Новый шаблон");
    }
    // Reached only by a value outside the three kinds, which gets an empty title.
    return {};
}
