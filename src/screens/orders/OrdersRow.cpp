/*
 * Measures and paints one order row and builds its texts, keeping no state but font heights
 * measured once. paint() goes from back to front: the card slice, the hover fill, the cells, the
 * status with its star, the focus ring and last the rule. height() and paint() rely on the same
 * line heights and spacing constants, so a change to a cell's font or size has to reach both. The
 * text helpers also serve accessibleText(), which OrdersModel hands out for screen readers.
 */
#include "screens/orders/OrdersRow.h"

#include "model/Fmt.h"
#include "screens/orders/OrdersCard.h"
#include "screens/orders/OrdersColumns.h"
#include "theme/Avatar.h"
#include "theme/DividerLine.h"
#include "theme/FocusRing.h"
#include "theme/Fonts.h"
#include "theme/Icons.h"
#include "theme/OrderStatusBadge.h"
#include "theme/OrderStatusTint.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"
#include "theme/TableColumns.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {

QFont numberFont()
{
    return Fonts::mono(10.5, QFont::DemiBold);
}

QFont titleFont()
{
    return Fonts::text(11.5, QFont::Medium);
}

QFont gameFont()
{
    return Fonts::text(9);
}

QFont smallFont()
{
    return Fonts::text(10.5);
}

QFont priceFont()
{
    return Fonts::rounded(11.5, QFont::DemiBold);
}

qreal titleLineHeight()
{
    // Measured on the first call and kept for the life of the program, since painting asks for it
    // several times a row.
    static const qreal height = QFontMetricsF(titleFont()).height();
    return height;
}

qreal gameLineHeight()
{
    static const qreal height = QFontMetricsF(gameFont()).height();
    return height;
}

// Draws one line centred vertically in the cell, cut with an ellipsis on the right if it is too
// wide. It leaves its font and pen set on the painter, so callers need their own save and restore.
void drawLine(QPainter& painter, const QRectF& cell, const QFont& font, const QColor& color, const QString& text,
              Qt::Alignment alignment)
{
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(cell, alignment | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(font).elidedText(text, Qt::ElideRight, cell.width()));
}

}  // namespace

qreal OrdersRow::height(bool compact)
{
    // Every cell is centred in the row, so a shorter row only takes room from above and below.
    static const qreal content = [] {
        const qreal lotCell = titleLineHeight() + kLineSpacing + gameLineHeight();
        // Any title would do if the badge height does not depend on its text; this one stands for
        // all of them.
        const qreal badge =
            OrderStatusBadge::sizeFor(QStringLiteral("Оплачен"), OrderStatusBadge::Size::Small).height();
        return std::max({lotCell, kAvatarSize, badge});
    }();
    // Rounded up to a whole number so that no content is cut: content of 30.4 gives 49 with the
    // normal inset of 9 and 39 with the compact inset of 4.
    return std::ceil(content + 2 * (compact ? kCompactInsetY : kInsetY));
}

QString OrdersRow::numberText(const Order& order)
{
    return QStringLiteral("#") + order.id;
}

QString OrdersRow::feeText(double fee)
{
    // The minus is put in front whatever the value, so the fee is expected as a positive amount.
    return QStringLiteral("\u2212") + Fmt::money(fee);
}

QString OrdersRow::initials(const QString& buyer)
{
    // Steps by grapheme, so a surrogate pair or a letter with combining marks is not split. "anna"
    // gives "AN", a single character gives itself, and an empty name gives an empty string because
    // the first step already returns -1.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, buyer);
    qsizetype end = 0;
    for (int i = 0; i < 2; ++i) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        end = next;
    }
    return buyer.left(end).toUpper();
}

bool OrdersRow::showsStar(const Order& order)
{
    // The review may be absent, so its presence is tested before it is read.
    return order.review && !order.review->answered;
}

QString OrdersRow::accessibleText(const Order& order)
{
    QString text = QStringLiteral("Заказ ") + numberText(order) + QStringLiteral(", ") + order.title +
                   QStringLiteral(", ") + order.buyer + QStringLiteral(", ") + Fmt::money(order.price) +
                   QStringLiteral(", ") + order.statusTitle();
    if (showsStar(order))
        text += QStringLiteral(", отзыв без ответа");
    return text;
}

void OrdersRow::paint(QPainter& painter, const QRectF& itemRect, const Order& order, const Look& look)
{
    OrdersCard::kCard.paint(painter, itemRect, false, look.last);
    const QRectF card = CardSlice::column(itemRect);

    // Hints, fonts and pens set from here on are undone by the matching restore, so the caller's
    // painter comes back unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (look.hover) {
        // A save of its own keeps the clip to the hover fill; without it the cells and the focus
        // ring would be clipped too.
        painter.save();
        painter.setClipPath(OrdersCard::kCard.innerShape(itemRect, false, look.last), Qt::IntersectClip);
        painter.fillRect(itemRect, Palette::fill());
        painter.restore();
    }

    const QRectF content = TableColumns::rowContent(card, itemRect, kInsetY);
    const OrdersColumns cells = OrdersColumns::in(content);

    drawLine(painter, cells.order, numberFont(), Palette::textSecondary(), numberText(order), Qt::AlignLeft);

    const qreal lotHeight = titleLineHeight() + kLineSpacing + gameLineHeight();
    // If the cell is lower than the two lines, the difference is negative and the block sticks out
    // equally on both sides: a block of 30 in a cell of 20 starts 5 above it.
    const qreal lotTop = cells.lot.top() + (cells.lot.height() - lotHeight) / 2;
    drawLine(painter, QRectF(cells.lot.left(), lotTop, cells.lot.width(), titleLineHeight()), titleFont(),
             Palette::text(), order.title, Qt::AlignLeft);
    drawLine(painter,
             QRectF(cells.lot.left(), lotTop + titleLineHeight() + kLineSpacing, cells.lot.width(), gameLineHeight()),
             gameFont(), Palette::textMuted(), order.game, Qt::AlignLeft);

    const QRectF avatar(cells.buyer.left(), cells.buyer.center().y() - kAvatarSize / 2, kAvatarSize, kAvatarSize);
    Avatar::paint(painter, avatar, initials(order.buyer), Palette::blue(), false);
    const qreal nameLeft = avatar.right() + kAvatarGap;
    drawLine(
        painter,
        QRectF(nameLeft, cells.buyer.top(), std::max<qreal>(0, cells.buyer.right() - nameLeft), cells.buyer.height()),
        smallFont(), Palette::textSecondary(), order.buyer, Qt::AlignLeft);

    drawLine(painter, cells.price, priceFont(), Palette::text(), Fmt::money(order.price), Qt::AlignRight);
    drawLine(painter, cells.fee, smallFont(), Palette::textMuted(), feeText(order.fee), Qt::AlignRight);
    drawLine(painter, cells.date, smallFont(), Palette::textMuted(), Fmt::dayShort(order.createdAt), Qt::AlignRight);

    // A long unknown status keeps to its column, cut with "…" (beside the star, if there is one).
    const qreal room = cells.status.width() - (showsStar(order) ? kStarGap + kStarSize + 2 : 0);
    const QString title = OrderStatusBadge::fitted(order.statusTitle(), OrderStatusBadge::Size::Small, room);
    const QSizeF badge = OrderStatusBadge::sizeFor(title, OrderStatusBadge::Size::Small);
    painter.save();
    // Placed from the right edge, so badges of different widths line up there and the star moves
    // with the badge's left side.
    const QPointF badgeAt(cells.status.right() - badge.width(), cells.status.center().y() - badge.height() / 2);
    OrderStatusBadge::paint(painter, badgeAt, title, Palette::color(statusTint(order.status)),
                            OrderStatusBadge::Size::Small);
    if (showsStar(order)) {
        // A box of 10 around a symbol of 8, ending 4 before the badge: with the badge at x = 100
        // it spans 86 to 96.
        const QRectF star(badgeAt.x() - kStarGap - kStarSize - 2, cells.status.center().y() - (kStarSize + 2) / 2,
                          kStarSize + 2, kStarSize + 2);
        Icons::paint(painter, star, u"star.fill", Palette::amber(), kStarSize);
    }
    painter.restore();

    if (look.focused)
        FocusRing::paint(painter, card.adjusted(2, 1, -2, -2), 6);
    painter.restore();

    // Drawn one unit above the row's bottom edge and one in from the card's sides, so it starts
    // inside this row and clear of the card's edge.
    if (look.ruleBelow)
        DividerLine::paint(painter, card.left() + 1, card.right() - 1, itemRect.bottom() - 1);
}
