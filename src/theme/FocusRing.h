#pragma once

#include <QRectF>

class QColor;
class QPainter;

// The one focus ring of the program, drawn by every shared component and painted row around the
// part that has the keyboard: a 2-point line in the text colour with a hairline of the window's
// background inside it, so it stands out on a filled accent button as well as on a bare surface,
// in both themes. It is drawn inside the shape, so a widget's own bounds never clip it.
namespace FocusRing {

void paint(QPainter& painter, const QRectF& shape, qreal radius);
// The well of a text field: its fill and outline, and the ring while the field has the focus.
void paintWell(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill, const QColor& outline,
               bool focused);

constexpr qreal kWidth = 2.0;

}  // namespace FocusRing
