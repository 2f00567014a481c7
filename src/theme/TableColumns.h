#pragma once

#include <QRectF>

// Cuts a table row into columns: fixed-width cells are taken from either end in turn and the
// column left between them stretches. Header rows and data rows cut the same content rect the same
// way, so titles and cells stay aligned at any window width.
class TableColumns {
public:
    TableColumns(const QRectF& content, qreal spacing);

    // The next cell from the right end (or the left end); each spans the content's full height.
    QRectF takeRight(qreal width);
    QRectF takeLeft(qreal width);
    // What is left between the cells taken. A very narrow row squeezes it to nothing rather than
    // letting it overlap the fixed cells.
    QRectF rest() const;

private:
    qreal m_top;
    qreal m_height;
    qreal m_left;
    qreal m_right;
    qreal m_spacing;
};
