#pragma once

#include <QList>
#include <QPair>
#include <QWidget>

class QButtonGroup;
class StyledButton;

// A choice among a few values shown side by side in one rounded track. Each choice is a button
// of its own, so Tab, the arrow keys and Space work and assistive tools read which one is chosen.
class SettingsSegmentedPicker : public QWidget {
    Q_OBJECT

public:
    // `choices` are (label, value) pairs, left to right.
    SettingsSegmentedPicker(const QList<QPair<QString, QString>>& choices, QWidget* parent = nullptr);

    // Marks the choice whose value this is; any other text marks none.
    void setValue(const QString& value);
    QString value() const;
    StyledButton* button(const QString& value) const;

    static constexpr int kWidth = 160;

Q_SIGNALS:
    // The user chose `value` (also when it was already chosen).
    void picked(const QString& value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QPair<QString, QString>> m_choices;
    QList<StyledButton*> m_buttons;
};
