/*
 * Stacks caption-and-value rows in one vertical layout over a rounded background; paintEvent reads
 * the palette on each paint, so a palette change needs only a repaint.
 */
#include "screens/automation/SettingsBlock.h"

#include "theme/Fonts.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

SettingsBlock::SettingsBlock(QWidget* parent) : QWidget(parent)
{
    m_rows = new QVBoxLayout(this);
    m_rows->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    m_rows->setSpacing(8);
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

void SettingsBlock::addRow(const QString& caption, QWidget* value)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* label = new TextLabel(caption, Fonts::text(10.5), Palette::Role::textSecondary, this);
    label->setBuddy(value);
    row->addWidget(label);
    // The stretch takes all spare width, which keeps the caption at the left edge and the value at
    // the right.
    row->addStretch(1);
    row->addWidget(value);
    m_rows->addLayout(row);
}

void SettingsBlock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Shapes::fillAndStroke(painter, QRectF(rect()), kRadius, Palette::fill(), QColor());
}
