#include "widgets/SegmentedChoice.h"

#include "widgets/SegmentStyle.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"
#include "theme/StyledButton.h"

#include <QHBoxLayout>
#include <QPainter>

SegmentedChoice::SegmentedChoice(const QString& name, const QList<QPair<QString, QString>>& options, QWidget* parent)
    : QWidget(parent)
{
    setAccessibleName(name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    for (const auto& [value, title] : options) {
        auto* segment = new StyledButton(SegmentStyle(), title, QString(), this);
        segment->setCheckable(true);
        segment->setAccessibleName(name + QStringLiteral(": ") + title);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->addWidget(segment, 1);
        m_segments.append({value, segment});
        const QString chosen = value;
        connect(segment, &QAbstractButton::clicked, this, [this, chosen] {
            // A click never unchecks by itself: the shown value follows the store.
            setValue(m_value);
            if (chosen != m_value)
                Q_EMIT valueRequested(chosen);
        });
    }
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

void SegmentedChoice::setValue(const QString& value)
{
    m_value = value;
    for (const auto& [segmentValue, segment] : m_segments)
        segment->setChecked(segmentValue == value);
}

StyledButton* SegmentedChoice::segment(const QString& value) const
{
    for (const auto& [segmentValue, segment] : m_segments)
        if (segmentValue == value)
            return segment;
    return nullptr;
}

void SegmentedChoice::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Shapes::fillAndStroke(painter, QRectF(rect()), SegmentStyle::kRadius + 2, Palette::fill(), Palette::stroke());
}
