/*
 * Hands out cells by moving two edges towards each other, each cell followed by one gap.
 */
#include "theme/TableColumns.h"

#include <algorithm>

TableColumns::TableColumns(const QRectF& content, qreal spacing)
    : m_top(content.top()), m_height(content.height()), m_left(content.left()), m_right(content.right()),
      m_spacing(spacing)
{
}

QRectF TableColumns::rowContent(const QRectF& column, const QRectF& item, qreal insetY)
{
    return QRectF(column.left() + kInsetX, item.top() + insetY, column.width() - 2 * kInsetX,
                  item.height() - 2 * insetY);
}

// With content from 0 to 400 and spacing 10, takeRight(60) gives 340 to 400, takeLeft(50) gives 0
// to 50, and rest() gives 60 to 330.
QRectF TableColumns::takeRight(qreal width)
{
    const QRectF cell(m_right - width, m_top, width, m_height);
    m_right -= width + m_spacing;
    return cell;
}

QRectF TableColumns::takeLeft(qreal width)
{
    const QRectF cell(m_left, m_top, width, m_height);
    m_left = cell.right() + m_spacing;
    return cell;
}

QRectF TableColumns::rest() const
{
    return QRectF(m_left, m_top, std::max<qreal>(0, m_right - m_left), m_height);
}
