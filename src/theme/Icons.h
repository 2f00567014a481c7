#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QStringView>

class QPainter;

// The symbol names the interface uses ("key.fill", "arrow.up.circle.fill", …) mapped to glyphs of
// the embedded Material Icons font. Screens and the store name icons only by these names.
namespace Icons {

// The Material glyph for a symbol name, or 0 for a name the set does not know.
char32_t codepoint(QStringView name);
bool has(QStringView name);
QStringList names();

// The icon face sized so a glyph matches a symbol of `size` points. Font merging is off: a missing
// glyph must show as nothing, never as a letter from a fallback font.
QFont font(qreal size);

// Draws the symbol centred in `rect`. Unknown names draw nothing.
void paint(QPainter& painter, const QRectF& rect, QStringView name, const QColor& color, qreal size);
// Same, turned by `degrees` (positive is clockwise) about the rectangle's centre.
void paintRotated(QPainter& painter, const QRectF& rect, QStringView name, const QColor& color, qreal size,
                  qreal degrees);

QPixmap pixmap(QStringView name, const QColor& color, qreal size, qreal devicePixelRatio = 1.0);
QIcon icon(QStringView name, const QColor& color, qreal size);

} // namespace Icons
