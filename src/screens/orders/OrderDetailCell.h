#pragma once

#include <QWidget>

// One of the four value cells of the order sheet: a small icon and caption over a bold value. A
// value too wide for the cell first shrinks (down to 80 % of its size) and only then is cut.
class OrderDetailCell : public QWidget {
    Q_OBJECT

public:
    OrderDetailCell(const QString& caption, const QString& icon, const QString& value, QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    QString value() const { return m_value; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr qreal kPadding = 10;
    static constexpr qreal kRadius = 10;
    static constexpr qreal kValueSize = 12.5;
    static constexpr qreal kMinimumScale = 0.8;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    QString m_icon;
    QString m_value;
};
