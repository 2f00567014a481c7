#pragma once

#include <QRectF>
#include <QString>

#include <initializer_list>

class QPainter;

// The column titles of a painted table: one line of small muted capitals per cell, set on the same
// column grid as the table's rows.
namespace ColumnTitles {

struct Title {
    QRectF cell;
    Qt::Alignment alignment;
    QString text;
};

// The height of a titles row with `insetY` above and below the line.
qreal rowHeight(qreal insetY);
void paint(QPainter& painter, std::initializer_list<Title> titles);

}  // namespace ColumnTitles
