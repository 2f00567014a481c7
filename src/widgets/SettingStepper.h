#pragma once

#include <QWidget>

#include <functional>

class StyledButton;
class TextLabel;

// A number moved in fixed steps within bounds: its label ("240 мин"), then minus and plus buttons.
// It only reports the new value; the owner writes it and shows it back with setValue().
class SettingStepper : public QWidget {
    Q_OBJECT

public:
    using Format = std::function<QString(qint64)>;

    SettingStepper(const QString& name, qint64 minimum, qint64 maximum, qint64 step, Format format,
                   QWidget* parent = nullptr);

    qint64 value() const { return m_value; }
    void setValue(qint64 value);
    QString text() const;
    StyledButton* minusButton() const { return m_minus; }
    StyledButton* plusButton() const { return m_plus; }

    // One step from `value`, kept within the bounds. A value off the step grid moves by a whole
    // step from where it stands (7 goes to 12 or 2 with a step of 5).
    static qint64 stepped(qint64 value, qint64 minimum, qint64 maximum, qint64 delta);

Q_SIGNALS:
    void valueRequested(qint64 value);

private:
    void refresh();

    qint64 m_minimum;
    qint64 m_maximum;
    qint64 m_step;
    qint64 m_value;
    Format m_format;
    TextLabel* m_label;
    StyledButton* m_minus;
    StyledButton* m_plus;
};
