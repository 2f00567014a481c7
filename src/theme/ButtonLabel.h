#pragma once

#include <QFont>
#include <QSize>
#include <QSizeF>

class QColor;
class QPainter;
class QRectF;
class QString;

// The label of a text button at one size: its font, its symbol's size and the padding around
// both. A look measures and draws its label through the same one, so the size it asks for and the
// label it paints never disagree.
struct ButtonLabel {
    qreal size;  // of the text in points, and of the symbol
    QFont::Weight weight;
    QSizeF inset;  // on each side of the label

    QFont font() const;
    QSize sizeHint(const QString& text, const QString& icon) const;
    // Draws the symbol and the text centred in `rect` less the side insets.
    void paint(QPainter& painter, const QRectF& rect, const QString& text, const QString& icon,
               const QColor& color) const;
};
