#include "widgets/SettingStepper.h"

#include "theme/StepperButtonStyle.h"
#include "theme/Fonts.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>

#include <algorithm>

SettingStepper::SettingStepper(const QString& name, qint64 minimum, qint64 maximum, qint64 step, Format format,
                               QWidget* parent)
    : QWidget(parent), m_minimum(minimum), m_maximum(maximum), m_step(step), m_value(minimum),
      m_format(std::move(format))
{
    m_label = new TextLabel(QString(), Fonts::text(10.5, QFont::Medium), Palette::Role::text, this);
    m_minus = new StyledButton(StepperButtonStyle(), QString(), QStringLiteral("minus"), this);
    m_plus = new StyledButton(StepperButtonStyle(), QString(), QStringLiteral("plus"), this);
    m_minus->setAccessibleName(name + QStringLiteral(": уменьшить"));
    m_plus->setAccessibleName(name + QStringLiteral(": увеличить"));
    m_minus->setToolTip(m_minus->accessibleName());
    m_plus->setToolTip(m_plus->accessibleName());
    m_minus->setAutoRepeat(true);
    m_plus->setAutoRepeat(true);
    setAccessibleName(name);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(m_label);
    row->addSpacing(2);
    row->addWidget(m_minus);
    row->addWidget(m_plus);

    connect(m_minus, &QAbstractButton::clicked, this,
            [this] { Q_EMIT valueRequested(stepped(m_value, m_minimum, m_maximum, -m_step)); });
    connect(m_plus, &QAbstractButton::clicked, this,
            [this] { Q_EMIT valueRequested(stepped(m_value, m_minimum, m_maximum, m_step)); });
    refresh();
}

qint64 SettingStepper::stepped(qint64 value, qint64 minimum, qint64 maximum, qint64 delta)
{
    // A stored value beyond the bounds comes back inside them on the first step.
    return std::clamp(value + delta, minimum, maximum);
}

void SettingStepper::setValue(qint64 value)
{
    if (m_value == value)
        return;
    m_value = value;
    refresh();
}

QString SettingStepper::text() const
{
    return m_label->text();
}

void SettingStepper::refresh()
{
    m_label->setText(m_format(m_value));
    m_label->setAccessibleName(accessibleName() + QStringLiteral(": ") + m_label->text());
    m_minus->setEnabled(m_value > m_minimum);
    m_plus->setEnabled(m_value < m_maximum);
}
