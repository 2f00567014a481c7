#include "widgets/SegmentedChoice.h"

#include "theme/Palette.h"
#include "theme/Shapes.h"
#include "theme/StyledButton.h"

#include <QHBoxLayout>
#include <QPainter>

SegmentedChoice::SegmentedChoice(const QString& name, const QList<QPair<QString, QString>>& options,
                                 const SegmentStyle::Options& look, QWidget* parent)
    : QWidget(parent)
{
    setAccessibleName(name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(look.gap, look.gap, look.gap, look.gap);
    row->setSpacing(look.gap);
    for (const auto& [value, title] : options) {
        auto* segment = new StyledButton(SegmentStyle(look), title, QString(), this);
        segment->setObjectName(QStringLiteral("segment_") + value);
        segment->setAccessibleName(name + QStringLiteral(": ") + title);
        segment->setCheckable(true);
        // Arrow keys move between the segments and choose, as in any group of radio buttons; with
        // no segment marked none is forced.
        segment->setAutoExclusive(true);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->addWidget(segment, 1);
        m_segments.append({value, segment});
        connect(segment, &QAbstractButton::clicked, this, [this, chosen = value] {
            // The shown value follows the store, not the click.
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
    for (const auto& [segmentValue, segment] : m_segments) {
        const bool on = segmentValue == value;
        if (segment->isChecked() == on)
            continue;
        // An exclusive button refuses to be switched off directly.
        segment->setAutoExclusive(false);
        segment->setChecked(on);
        segment->setAutoExclusive(true);
    }
}

QString SegmentedChoice::value() const
{
    for (const auto& [segmentValue, segment] : m_segments)
        if (segment->isChecked())
            return segmentValue;
    return {};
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
    Shapes::fillAndStroke(painter, QRectF(rect()), SegmentStyle::kTrackRadius, Palette::fill(), Palette::stroke());
}
