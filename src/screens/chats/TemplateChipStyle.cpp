/*
 * Measures and paints a chip made of a key box on the left and a title after it. sizeHint() and
 * paint() both take the box from keyBox() and the fonts from keyFont() and titleFont(), so the
 * size asked for matches what is drawn. A change to the paddings or their order has to be made in
 * both.
 */
#include "screens/chats/TemplateChipStyle.h"

#include "theme/Fonts.h"
#include "theme/Icons.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QFont keyFont()
{
    return Fonts::mono(8.5, QFont::Bold);
}

QFont titleFont()
{
    return Fonts::text(10.5, QFont::Medium);
}

QSizeF keyBox(const QString& key)
{
    const QFontMetricsF metrics(keyFont());
    return QSizeF(metrics.horizontalAdvance(key) + 2 * TemplateChipStyle::kKeyPadX,
                  metrics.height() + 2 * TemplateChipStyle::kKeyPadY);
}

} // namespace

QSize TemplateChipStyle::sizeHint(const QString& text, const QString&) const
{
    const QSizeF box = keyBox(key);
    const QFontMetricsF title(titleFont());
    // The parts from left to right: a key box 20 wide and a title 60 wide give 5 + 20 + 6 + 60 +
    // 11 = 102.
    const qreal width = kPadX + box.width() + kGap + title.horizontalAdvance(text) + kPadRight;
    const qreal height = std::max(box.height(), title.height()) + 2 * kPadY;
    // Rounded up, because cutting the fraction off would leave the title too narrow and elide it.
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

ButtonStyle::Outline TemplateChipStyle::focusOutline(const QRectF& rect) const
{
    return {rect, rect.height() / 2.0};
}

void TemplateChipStyle::paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString& text,
                              const QString&) const
{
    const QColor background = state.pressed ? Palette::fillStrong() : Palette::fill();
    Shapes::fillAndStroke(painter, rect, rect.height() / 2.0, background,
                          state.hovered ? Palette::strokeHi() : Palette::stroke());

    const QSizeF size = keyBox(key);
    const QRectF box(rect.left() + kPadX, rect.center().y() - size.height() / 2.0, size.width(), size.height());
    painter.fillPath(Shapes::roundedRect(box, kKeyRadius), Palette::fillStrong());
    painter.setFont(keyFont());
    painter.setPen(Palette::textMuted());
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, key);

    // In a rect 102 wide with a box of 20, the box ends at 25, the title starts at 31 and gets 102
    // - 11 - 25 - 6 + 1 = 61. The extra 1 keeps rounding from eliding a title of 60 that fits.
    const QRectF title(box.right() + kGap, rect.top(), rect.right() - kPadRight - box.right() - kGap + 1, rect.height());
    painter.setFont(titleFont());
    painter.setPen(Palette::textSecondary());
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(titleFont()).elidedText(text, Qt::ElideRight, title.width()));
}
