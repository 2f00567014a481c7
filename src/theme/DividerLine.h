#pragma once

#include <QWidget>

// A hairline across the available width, in the outline colour.
class DividerLine : public QWidget {
    Q_OBJECT

public:
    explicit DividerLine(QWidget* parent = nullptr);

    // The same line painted into a row: `y` is the line's top.
    static void paint(class QPainter& painter, qreal left, qreal right, qreal y);

protected:
    void paintEvent(QPaintEvent* event) override;
};
