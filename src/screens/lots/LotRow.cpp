/*
 * Measures, lays out and paints one lot row with plain drawing calls, keeping nothing about a lot
 * between calls. layout() turns an item rectangle into cell rectangles; paint(), partAt() and
 * partRect() go through it, so a click lands on what was drawn. The text and role helpers turn a
 * Lot into strings and colours for paint() to draw. The line-height helpers feed both height() and
 * paint(), so a change of font or spacing has to reach both or the content no longer fits the row.
 */
#include "screens/lots/LotRow.h"

#include "model/Fmt.h"
#include "screens/lots/LotColumns.h"
#include "screens/lots/LotGroupCard.h"
#include "screens/lots/LotPriceField.h"
#include "theme/Badge.h"
#include "theme/DividerLine.h"
#include "theme/FocusRing.h"
#include "theme/Fonts.h"
#include "theme/Icons.h"
#include "theme/MiniSwitch.h"
#include "theme/Shapes.h"
#include "theme/StepperButtonStyle.h"
#include "theme/TableColumns.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Space before each badge. paint() adds it once when measuring the badges and again when placing
// them, so both loops have to use it.
constexpr qreal kBadgeGap = 6;

QFont titleFont()
{
    return Fonts::text(12, QFont::Medium);
}

QFont detailFont()
{
    return Fonts::text(9);
}

QFont currencyFont()
{
    return Fonts::text(10);
}

QFont amountFont()
{
    return Fonts::rounded(12, QFont::Medium);
}

QFont viewsFont()
{
    return Fonts::rounded(11);
}

QFont raisedFont()
{
    return Fonts::text(10);
}

const QString kAutoBadge = QStringLiteral("авто");
const QString kOutOfStockBadge = QStringLiteral("нет в наличии");
const QString kCurrency = QStringLiteral("₽");
// A figure the marketplace did not give.
const QString kUnknown = QStringLiteral("—");

// Measured with a badge whether or not the lot has one, so rows keep the same height when badges
// come and go.
qreal titleLineHeight()
{
    return std::max(QFontMetricsF(titleFont()).height(), Badge::sizeFor(kAutoBadge).height());
}

qreal detailLineHeight()
{
    return QFontMetricsF(detailFont()).height();
}

// Takes the editor's own font and padding, so the painted field is as high as the text that will
// be edited in it needs.
qreal priceFieldHeight()
{
    return QFontMetricsF(LotPriceField::font()).height() + 2 * LotPriceField::kPadY;
}

// Centres vertically only; x is used as given. A control 20 high in a cell with top 100 and height
// 50 starts at 100 + (50 - 20) / 2 = 115.
QRectF centredIn(const QRectF& cell, qreal x, qreal width, qreal height)
{
    return QRectF(x, cell.top() + (cell.height() - height) / 2, width, height);
}

ButtonState stepperState(const LotRow::Look& look, LotPart part)
{
    ButtonState state;
    state.hovered = look.hoverPart == part;
    state.pressed = look.pressedPart == part;
    return state;
}

}  // namespace

// The tallest of lot cell, price field, stepper button and switch sets the content height,
// measured on the first call and reused for both densities. With a content of 33.2 the normal row
// is ceil(33.2 + 16) = 50 and the compact one ceil(33.2 + 6) = 40.
qreal LotRow::height(bool compact)
{
    // Every cell is centred in the row, so a shorter row only takes room from above and below.
    static const qreal content = [] {
        const qreal lotCell = titleLineHeight() + kLineSpacing + detailLineHeight();
        return std::max({lotCell, priceFieldHeight(), StepperButtonStyle::kSide, MiniSwitch::kHeight});
    }();
    return std::ceil(content + 2 * (compact ? kCompactInsetY : kInsetY));
}

// Depends on the item rectangle alone, never on the lot's texts, so the cells line up down the
// table. The price cell is built from its right edge leftwards, the stepper as one centred group.
LotRow::Geometry LotRow::layout(const QRectF& itemRect)
{
    Geometry g;
    g.card = LotGroupCard::cardColumn(itemRect);
    const QRectF content = TableColumns::rowContent(g.card, itemRect, kInsetY);
    const LotColumns columns = LotColumns::in(content);

    g.toggle = centredIn(columns.toggle, columns.toggle.left(), MiniSwitch::kWidth, MiniSwitch::kHeight);
    g.lot = columns.lot;

    const qreal currencyWidth = QFontMetricsF(currencyFont()).horizontalAdvance(kCurrency) + 1;
    g.currency =
        QRectF(columns.price.right() - currencyWidth, columns.price.top(), currencyWidth, columns.price.height());
    // 66 for the text plus 7 of padding on either side makes 80; the field ends 4 before the
    // currency sign.
    const qreal fieldWidth = LotPriceField::kTextWidth + 2 * LotPriceField::kPadX;
    g.priceField = centredIn(columns.price, g.currency.left() - 4 - fieldWidth, fieldWidth, priceFieldHeight());

    const qreal side = StepperButtonStyle::kSide;
    // Two buttons, two gaps of 3 and 26 for the number come to 2 * side + 32, and the group is
    // centred as a whole.
    const qreal stepperWidth = 2 * side + 2 * kStepperSpacing + kAmountWidth;
    const qreal stepperLeft = columns.amount.left() + (columns.amount.width() - stepperWidth) / 2;
    g.minus = centredIn(columns.amount, stepperLeft, side, side);
    g.amount = QRectF(g.minus.right() + kStepperSpacing, columns.amount.top(), kAmountWidth, columns.amount.height());
    g.plus = centredIn(columns.amount, g.amount.right() + kStepperSpacing, side, side);

    g.views = columns.views;
    g.raised = columns.raised;
    // The column's width serves as the height too, which makes the menu target a square.
    g.menu = centredIn(columns.menu, columns.menu.left(), columns.menu.width(), columns.menu.width());
    return g;
}

// None and RaiseSection have no place in a lot row and give an empty rectangle. The raise button
// sits in the card's header, where LotsList asks LotGroupCard for it.
QRectF LotRow::partRect(const QRectF& itemRect, LotPart part)
{
    const Geometry g = layout(itemRect);
    switch (part) {
    case LotPart::Toggle: return g.toggle;
    case LotPart::Price: return g.priceField;
    case LotPart::Minus: return g.minus;
    case LotPart::Plus: return g.plus;
    case LotPart::Menu: return g.menu;
    case LotPart::None:
    case LotPart::RaiseSection: break;
    }
    return {};
}

// The first control hit wins. Title, amount and the other plain cells give None, which LotsList
// takes as a click on the row's body.
LotPart LotRow::partAt(const QRectF& itemRect, const QPointF& position)
{
    const Geometry g = layout(itemRect);
    // Small targets get a little slack around them; they never reach a neighbour.
    const auto hit = [&](const QRectF& rect, qreal slack) {
        return rect.adjusted(-slack, -slack, slack, slack).contains(position);
    };
    if (hit(g.toggle, 3))
        return LotPart::Toggle;
    if (hit(g.priceField, 0))
        return LotPart::Price;
    // The buttons stand 3 + 26 + 3 = 32 apart, so a slack of 1.5 on each still leaves 29 between
    // their hit areas.
    if (hit(g.minus, 1.5))
        return LotPart::Minus;
    if (hit(g.plus, 1.5))
        return LotPart::Plus;
    if (hit(g.menu, 2))
        return LotPart::Menu;
    return LotPart::None;
}

// The unknown flags are checked before the values are used, so a missing figure reads as a dash
// and not as a real 0 or date.
QString LotRow::detail(const Lot& lot)
{
    const QString sold = lot.soldUnknown ? kUnknown : QString::number(lot.sold);
    const QString created = lot.createdUnknown ? kUnknown : Fmt::ago(lot.createdAt);
    return QStringLiteral("ID ") + lot.id + QStringLiteral(" · продано ") + sold + QStringLiteral(" · создан ") +
           created;
}

QString LotRow::viewsText(const Lot& lot)
{
    return lot.viewsUnknown ? kUnknown : Fmt::integer(lot.views);
}

QString LotRow::raisedText(const Lot& lot)
{
    return lot.raisedUnknown ? kUnknown : Fmt::relative(lot.raisedAt);
}

// paint() draws the badges in this order and accessibleText() reads them out in it.
QStringList LotRow::badges(const Lot& lot)
{
    QStringList texts;
    if (lot.autoDelivery)
        texts << kAutoBadge;
    if (lot.amount == 0)
        texts << kOutOfStockBadge;
    return texts;
}

// Shares badges() and the price format with paint(), so what is spoken matches what is shown. An
// active lot at 1200 with none left ends in "включён, 1 200 ₽, 0 шт., нет в наличии".
QString LotRow::accessibleText(const Lot& lot)
{
    QStringList parts{lot.title, lot.active ? QStringLiteral("включён") : QStringLiteral("выключен"),
                      LotPriceField::format(lot.price) + QStringLiteral(" ₽"),
                      QString::number(lot.amount) + QStringLiteral(" шт.")};
    parts << badges(lot);
    return parts.join(QStringLiteral(", "));
}

qreal LotRow::opacity(const Lot& lot)
{
    return lot.active ? 1.0 : kInactiveOpacity;
}

Palette::Role LotRow::titleRole(const Lot& lot)
{
    return lot.active ? Palette::Role::text : Palette::Role::textMuted;
}

// Zero and negative amounts are both red.
Palette::Role LotRow::amountRole(const Lot& lot)
{
    return lot.amount < 1 ? Palette::Role::red : Palette::Role::text;
}

void LotRow::paint(QPainter& painter, const QRectF& itemRect, const Lot& lot, const Look& look,
                   const QPixmap& switchPicture)
{
    LotGroupCard::kFrame.paint(painter, itemRect, false, look.lastInCard);
    const Geometry g = layout(itemRect);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The clip keeps the wash inside the card's rounded bottom on its last row. The inner save and
    // restore drop the clip again before the cells are drawn.
    if (look.hover) {
        painter.save();
        painter.setClipPath(LotGroupCard::kFrame.innerShape(itemRect, false, look.lastInCard), Qt::IntersectClip);
        painter.fillRect(itemRect, Palette::fill());
        painter.restore();
    }
    // Set after the wash, so an inactive lot fades its content to 0.62 while the hover under it
    // keeps its strength.
    painter.setOpacity(opacity(lot));

    painter.drawPixmap(g.toggle.topLeft(), switchPicture);

    // Lot cell: title with badges over the detail line.
    const qreal titleHeight = titleLineHeight();
    const qreal cellHeight = titleHeight + kLineSpacing + detailLineHeight();
    const qreal titleTop = g.lot.top() + (g.lot.height() - cellHeight) / 2;
    const QStringList badgeTexts = badges(lot);
    // Badges get their room first and the title takes the rest: in a cell 200 wide, one badge of
    // 40 leaves 200 - 46 = 154 before the title is elided. The floor of 0 below covers badges
    // wider than the cell.
    qreal badgesWidth = 0;
    for (const QString& text : badgeTexts)
        badgesWidth += kBadgeGap + Badge::sizeFor(text).width();
    const QFont title = titleFont();
    const QFontMetricsF titleMetrics(title);
    const QString shownTitle =
        titleMetrics.elidedText(lot.title, Qt::ElideRight, std::max<qreal>(0, g.lot.width() - badgesWidth));
    const qreal titleWidth = titleMetrics.horizontalAdvance(shownTitle);
    painter.setFont(title);
    painter.setPen(Palette::color(titleRole(lot)));
    painter.drawText(QRectF(g.lot.left(), titleTop, titleWidth + 1, titleHeight),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownTitle);
    // Starts from the width of the title as shown, elided or not, so the badges follow the text
    // directly.
    qreal x = g.lot.left() + titleWidth;
    for (const QString& text : badgeTexts) {
        x += kBadgeGap;
        const QSizeF size = Badge::sizeFor(text);
        // The tint is chosen by comparing the text: a badge added to badges() comes out red unless
        // it gets a case here.
        const QColor tint = text == kAutoBadge ? Palette::green() : Palette::red();
        Badge::paint(painter, QPointF(x, titleTop + (titleHeight - size.height()) / 2), text, tint, false);
        x += size.width();
    }
    const QFont detailText = detailFont();
    painter.setFont(detailText);
    painter.setPen(Palette::textMuted());
    const QRectF detailRect(g.lot.left(), titleTop + titleHeight + kLineSpacing, g.lot.width(), detailLineHeight());
    painter.drawText(detailRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(detailText).elidedText(detail(lot), Qt::ElideRight, g.lot.width()));

    // Price field; while the editor is open it draws the field itself.
    if (!look.editing) {
        // A hovered row is already washed with fill(), so the field needs the stronger tone to
        // stand out from it.
        Shapes::fillAndStroke(painter, g.priceField, LotPriceField::kRadius,
                              look.hover ? Palette::fillStrong() : Palette::fill(), QColor());
        painter.setFont(LotPriceField::font());
        painter.setPen(Palette::text());
        const QRectF text = g.priceField.adjusted(LotPriceField::kPadX, 0, -LotPriceField::kPadX, 0);
        // Eliding on the left keeps the last digits of a price wider than the 66 of text room,
        // next to the currency sign.
        painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                         QFontMetricsF(LotPriceField::font())
                             .elidedText(LotPriceField::format(lot.price), Qt::ElideLeft, text.width()));
    }
    painter.setFont(currencyFont());
    painter.setPen(Palette::textMuted());
    painter.drawText(g.currency, Qt::AlignRight | Qt::AlignVCenter, kCurrency);

    // Amount stepper.
    const StepperButtonStyle stepper;
    stepper.paint(painter, g.minus, stepperState(look, LotPart::Minus), {}, QStringLiteral("minus"));
    stepper.paint(painter, g.plus, stepperState(look, LotPart::Plus), {}, QStringLiteral("plus"));
    painter.setFont(amountFont());
    painter.setPen(Palette::color(amountRole(lot)));
    painter.drawText(
        g.amount, Qt::AlignCenter | Qt::TextSingleLine,
        QFontMetricsF(amountFont()).elidedText(QString::number(lot.amount), Qt::ElideRight, g.amount.width() + 8));

    painter.setFont(viewsFont());
    painter.setPen(Palette::textSecondary());
    painter.drawText(g.views, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, viewsText(lot));
    painter.setFont(raisedFont());
    painter.setPen(Palette::textMuted());
    painter.drawText(g.raised, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, raisedText(lot));

    // Only the background depends on the pointer; the dots are painted either way.
    if (look.hoverPart == LotPart::Menu || look.pressedPart == LotPart::Menu)
        Shapes::fillAndStroke(painter, g.menu.adjusted(1, 1, -1, -1), 6, Palette::fillStrong(), QColor());
    Icons::paint(painter, g.menu, u"ellipsis", Palette::textMuted(), 13);
    // Ends the lot's opacity, so the focus ring and the rule below are drawn at full strength for
    // inactive lots too.
    painter.restore();

    if (look.focused)
        FocusRing::paint(painter, QRectF(g.card.left() + 2, itemRect.top() + 1, g.card.width() - 4, itemRect.height() - 2),
                         8);
    if (look.ruleBelow)
        DividerLine::paint(painter, g.card.left() + kRuleIndent, g.card.right() - 1, itemRect.bottom() - 1);
}
