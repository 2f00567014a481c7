#include "screens/automation/KeyQueueRow.h"

#include "theme/StepperButtonStyle.h"
#include "theme/Fonts.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>
#include <QPainter>

KeyQueueRow::KeyQueueRow(QWidget* parent) : QWidget(parent)
{
    m_title = new TextLabel(QString(), Fonts::text(10.5), Palette::Role::textSecondary, this);
    m_title->setElide(Qt::ElideRight);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_count = new TextLabel(QString(), Fonts::rounded(9.5, QFont::DemiBold), Palette::Role::green, this);
    m_count->setObjectName(QStringLiteral("keyQueueCount"));
    m_add = new StyledButton(StepperButtonStyle(), QString(), QStringLiteral("plus"), this);
    m_add->setObjectName(QStringLiteral("keyQueueAdd"));
    m_add->setAccessibleName(QStringLiteral("Добавить ключи"));
    connect(m_add, &QAbstractButton::clicked, this, [this] { Q_EMIT addRequested(m_lot); });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 5, 6, 5);
    row->setSpacing(6);
    row->addWidget(m_title, 1);
    row->addWidget(m_count);
    row->addWidget(m_add);
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

void KeyQueueRow::show(const Lot& lot, qint64 waiting)
{
    m_lot = lot;
    m_title->setText(lot.title);
    m_title->setToolTip(lot.title);
    m_count->setText(QString::number(waiting) + QStringLiteral(" кл."));
    m_count->setTint(waiting > 0 ? Palette::Role::green : Palette::Role::red);
    m_add->setAccessibleName(QStringLiteral("Добавить ключи: ") + lot.title);
    m_add->setToolTip(m_add->accessibleName());
    QWidget::show();
}

void KeyQueueRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Shapes::fillAndStroke(painter, QRectF(rect()), 7, Palette::fill(), QColor());
}
