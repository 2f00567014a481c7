/*
 * Lays out two caption and value pairs with a rule between them, both formatted from createdAt.
 * The texts are made once in the constructor and have no setter, so the relative time does not
 * advance while the widget lives.
 */
#include "screens/orders/OrderDetailInfoLine.h"

#include "model/Fmt.h"
#include "theme/DividerLine.h"
#include "theme/Fonts.h"
#include "theme/Palette.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>

OrderDetailInfoLine::OrderDetailInfoLine(const QString& createdAt, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("orderInfoLine"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    // Adds the caption and its value to the row and returns only the value label, which
    // createdText() and updatedText() read later.
    const auto entry = [&](const QString& caption, const QString& value) {
        row->addWidget(new TextLabel(caption, Fonts::text(9.5), Palette::Role::textMuted, this));
        auto* label = new TextLabel(value, Fonts::text(10), Palette::Role::textSecondary, this);
        row->addWidget(label);
        return label;
    };
    m_created = entry(QStringLiteral("Создан"), Fmt::time(createdAt));
    row->addSpacing(7);
    // The short vertical hairline between the two entries.
    auto* rule = new DividerLine(Qt::Vertical, this);
    rule->setFixedHeight(12);
    row->addWidget(rule, 0, Qt::AlignVCenter);
    row->addSpacing(7);
    m_updated = entry(QStringLiteral("Обновлён"), Fmt::ago(createdAt));
    // Takes up the spare width so that the entries stay together on the left.
    row->addStretch(1);
}

QString OrderDetailInfoLine::createdText() const
{
    return m_created->text();
}

QString OrderDetailInfoLine::updatedText() const
{
    return m_updated->text();
}
