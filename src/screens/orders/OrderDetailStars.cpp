/*
 * Paints the rating as a row of star icons in one widget. The rating is kept as given and limited
 * only when read; the accessible name and the painting both go through filledCount(), so they
 * agree.
 */
#include "screens/orders/OrderDetailStars.h"

#include "theme/Icons.h"
#include "theme/Palette.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// A glyph cell a little larger than the symbol, as the icon font draws it.
constexpr qreal kCell = OrderDetailStars::kStarSize * 1.2;

}  // namespace

OrderDetailStars::OrderDetailStars(qint64 rating, QWidget* parent) : QWidget(parent), m_rating(rating)
{
    setObjectName(QStringLiteral("orderReviewStars"));
    setAccessibleName(QStringLiteral("Оценка: ") + QString::number(filledCount(rating)) + QStringLiteral(" из 5"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

int OrderDetailStars::filledCount(qint64 rating)
{
    // Limits the value while it is still 64 bits wide, so the conversion to int cannot overflow. A
    // rating of 7 gives 5 and -2 gives 0.
    return int(std::clamp<qint64>(rating, 0, kStars));
}

QSize OrderDetailStars::sizeHint() const
{
    // Five cells of 13.2 and four gaps of 3 make a width of 78; the height of 13.2 rounds up to
    // 14.
    return QSize(int(std::ceil(kStars * kCell + (kStars - 1) * kSpacing)), int(std::ceil(kCell)));
}

void OrderDetailStars::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int filledStars = filled();
    // Centres the cells in the height that rounding or the layout has left.
    const qreal top = (height() - kCell) / 2;
    for (int i = 0; i < kStars; ++i) {
        const QRectF cell(i * (kCell + kSpacing), top, kCell, kCell);
        Icons::paint(painter, cell, i < filledStars ? u"star.fill" : u"star", Palette::amber(), kStarSize);
    }
}
