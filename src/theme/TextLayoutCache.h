#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// Shaped single-line texts kept between paints. Rows of long lists repaint the same titles, prices
// and dates on every hover and scroll; shaping each of them afresh was most of a row's paint time.
// Entries are keyed by the text and the exact font (its device resolution included), so a change of
// text, font or width simply misses; the whole cache is dropped when it grows past its bound.
class TextLayoutCache {
public:
    // Paints as QPainter::drawText(rect, flags, text) with the painter's font and pen, for the
    // single-line alignments rows use; anything else is handed to QPainter unchanged.
    static void draw(QPainter& painter, const QRectF& rect, int flags, const QString& text);
    // QFontMetricsF::elidedText, remembered.
    static QString elided(const QString& text, const QFont& font, Qt::TextElideMode mode, qreal width);
    // QFontMetricsF::horizontalAdvance, remembered.
    static qreal advance(const QString& text, const QFont& font);

    static void clear();
    static int size();

    static constexpr int kMaxEntries = 4096;
};
