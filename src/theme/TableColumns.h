#pragma once

#include <QRectF>

#include <initializer_list>
#include <iterator>

// Cuts a table row into columns: fixed-width cells are taken from either end in turn and the
// column left between them stretches. Header rows and data rows cut the same content rect the same
// way, so titles and cells stay aligned at any window width.
class TableColumns {
public:
    // The rhythm every painted table keeps: the gap between two cells, and how far a row's cells
    // stand in from the sides of its card.
    static constexpr qreal kSpacing = 10;
    static constexpr qreal kInsetX = 14;

    explicit TableColumns(const QRectF& content, qreal spacing = kSpacing);

    // The part of a row that its cells share: the card's `column` less kInsetX on either side, the
    // row's `item` less `insetY` above and below.
    static QRectF rowContent(const QRectF& column, const QRectF& item, qreal insetY);

    // The next cell from the right end (or the left end); each spans the content's full height.
    QRectF takeRight(qreal width);
    QRectF takeLeft(qreal width);
    // What is left between the cells taken. A very narrow row squeezes it to nothing rather than
    // letting it overlap the fixed cells.
    QRectF rest() const;

    // One fixed cell of a table's grid: the member of `Grid` that holds it, and its width.
    template <typename Grid> struct Cell {
        QRectF Grid::*member;
        qreal width;
    };

    // Cuts `content` into a table's grid, its columns named in display order: the fixed cells
    // `left` of the stretching one, the stretching one, and the fixed cells `right` of it.
    template <typename Grid>
    static Grid cut(const QRectF& content, std::initializer_list<Cell<Grid>> left, QRectF Grid::*stretch,
                    std::initializer_list<Cell<Grid>> right)
    {
        TableColumns table(content);
        Grid grid;
        for (auto cell = std::rbegin(right); cell != std::rend(right); ++cell)
            grid.*(cell->member) = table.takeRight(cell->width);
        for (const Cell<Grid>& cell : left)
            grid.*(cell.member) = table.takeLeft(cell.width);
        grid.*stretch = table.rest();
        return grid;
    }

private:
    qreal m_top;
    qreal m_height;
    qreal m_left;
    qreal m_right;
    qreal m_spacing;
};
