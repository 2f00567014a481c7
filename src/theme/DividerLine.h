#pragma once

#include <QWidget>

// A hairline in the outline colour: across the available width, or (vertical) down the available
// height between two panes or two entries of a line.
class DividerLine : public QWidget {
    Q_OBJECT

public:
    explicit DividerLine(QWidget* parent = nullptr) : DividerLine(Qt::Horizontal, parent) {}
    DividerLine(Qt::Orientation orientation, QWidget* parent);

    // The same line painted into a row: `y` is the line's top.
    static void paint(class QPainter& painter, qreal left, qreal right, qreal y);

protected:
    void paintEvent(QPaintEvent* event) override;
};
