#pragma once

#include <QWidget>

class QVBoxLayout;

// A quiet inset panel grouping a card's setting rows: rounded `fill` behind rows 8 points apart.
class SettingsBlock : public QWidget {
    Q_OBJECT

public:
    explicit SettingsBlock(QWidget* parent = nullptr);

    QVBoxLayout* rows() const { return m_rows; }
    // A row with `caption` at the left and `value` at the right.
    void addRow(const QString& caption, QWidget* value);

    static constexpr qreal kRadius = 9.0;
    static constexpr int kPadding = 10;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_rows;
};
