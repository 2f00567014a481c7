/*
 * Lays out one checkable button per choice in a shared track and translates between buttons and
 * values. The button at an index belongs to the choice at the same index, which the lookups rely
 * on. A user's click leaves through picked(), while setValue() only moves the mark and emits
 * nothing. The checked button is the sole record of the current value.
 */
#include "screens/settings/SettingsSegmentedPicker.h"

#include "screens/settings/SettingsSegmentStyle.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"
#include "theme/StyledButton.h"

#include <QHBoxLayout>
#include <QPainter>

SettingsSegmentedPicker::SettingsSegmentedPicker(const QList<QPair<QString, QString>>& choices, QWidget* parent)
    : QWidget(parent), m_choices(choices)
{
    setFixedWidth(kWidth);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const auto& [label, value] : choices) {
        auto* button = new StyledButton(SettingsSegmentStyle(), label);
        button->setObjectName(QStringLiteral("segment_") + value);
        button->setAccessibleName(label);
        button->setCheckable(true);
        // Arrow keys move between the choices and choose, as in any group of radio buttons; with
        // no choice marked none is forced.
        button->setAutoExclusive(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The value is copied into the callback because the loop's own variable is gone by the
        // time of a click.
        connect(button, &QAbstractButton::clicked, this, [this, value = value] { Q_EMIT picked(value); });
        row->addWidget(button, 1);
        // Appended in the order of the choices: this keeps both lists in step.
        m_buttons.append(button);
    }
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

void SettingsSegmentedPicker::setValue(const QString& value)
{
    // Each button is set on its own, so going from the second choice to the first leaves both
    // marked for a moment, until the loop reaches the second.
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        StyledButton* button = m_buttons.at(i);
        const bool on = m_choices.at(i).second == value;
        if (button->isChecked() == on)
            continue;
        // An exclusive button refuses to be switched off directly.
        button->setAutoExclusive(false);
        button->setChecked(on);
        // Restored at once, or the arrow keys and the next click would no longer treat this button
        // as part of the group.
        button->setAutoExclusive(true);
    }
}

QString SettingsSegmentedPicker::value() const
{
    for (qsizetype i = 0; i < m_buttons.size(); ++i)
        if (m_buttons.at(i)->isChecked())
            return m_choices.at(i).second;
    // Empty text means that no choice is marked.
    return {};
}

StyledButton* SettingsSegmentedPicker::button(const QString& value) const
{
    for (qsizetype i = 0; i < m_buttons.size(); ++i)
        if (m_choices.at(i).second == value)
            return m_buttons.at(i);
    return nullptr;
}

void SettingsSegmentedPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Shapes::fillAndStroke(painter, QRectF(rect()), 8, Palette::fill(), Palette::stroke());
}
