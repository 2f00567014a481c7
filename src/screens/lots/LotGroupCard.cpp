/*
 * Measures and paints the header band of a game's card. Height, button place and badge texts come
 * from separate static functions that paintHeader() also uses or depends on, so layout and drawing
 * work from the same numbers. The band takes the item's height less one unit, which is left for
 * the dividing line.
 */
#include "screens/lots/LotGroupCard.h"

#include "theme/Badge.h"
#include "theme/DividerLine.h"
#include "theme/FocusRing.h"
#include "theme/Fonts.h"
#include "theme/GhostButtonStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QFont gameFont()
{
    return Fonts::text(13, QFont::DemiBold);
}

const QString kRaiseIcon = QStringLiteral("arrow.up");

GhostButtonStyle raiseLook()
{
    return GhostButtonStyle(Palette::Role::blue, true);
}

}  // namespace

const QString& LotGroupCard::raiseText()
{
    static const QString text = QStringLiteral("Поднять раздел");
    return text;
}

qreal LotGroupCard::headerHeight()
{
    // Computed on the first call and then kept, so that call needs a running GUI application for
    // its font metrics. The tallest of button, badge and text sets the height: 25.5 plus twice 9
    // is 43.5, rounded up to 44, and the line makes 45.
    static const qreal height = [] {
        const qreal button = raiseLook().sizeHint(raiseText(), kRaiseIcon).height();
        const qreal badge = Badge::sizeFor(QStringLiteral("0")).height();
        const qreal text = QFontMetricsF(gameFont()).height();
        return std::ceil(std::max({button, badge, text}) + 2 * kBandInsetY) + 1;  // and the rule under the band
    }();
    return height;
}

QRectF LotGroupCard::raiseButtonRect(const QRectF& itemRect)
{
    const QRectF column = cardColumn(itemRect);
    const QSizeF size = raiseLook().sizeHint(raiseText(), kRaiseIcon);
    // Centres the button in the band without the dividing line: an item 45 high has a band of 44,
    // so a button 25 high starts 9.5 below the top.
    const qreal bandHeight = itemRect.height() - 1;
    return QRectF(column.right() - kBandInsetX - size.width(), itemRect.top() + (bandHeight - size.height()) / 2,
                  size.width(), size.height());
}

QList<LotGroupCard::BadgeLook> LotGroupCard::badges(int lotCount, int activeCount)
{
    // The second badge turns green only with at least one active lot; for 5 lots and none active
    // both are muted.
    return {{QString::number(lotCount), Palette::Role::textMuted},
            {QString::number(activeCount) + QStringLiteral(" активны"),
             activeCount > 0 ? Palette::Role::green : Palette::Role::textMuted}};
}

QList<LotGroupCard::BadgeLook> LotGroupCard::badges(const QList<Lot>& lots)
{
    const auto active = std::count_if(lots.cbegin(), lots.cend(), [](const Lot& lot) { return lot.active; });
    return badges(int(lots.size()), int(active));
}

void LotGroupCard::paintHeader(QPainter& painter, const QRectF& itemRect, const QString& game, int lotCount,
                               int activeCount, const ButtonState& raiseState)
{
    kFrame.paint(painter, itemRect, true, false);
    const QRectF column = cardColumn(itemRect);
    const QRectF band(column.left(), itemRect.top(), column.width(), itemRect.height() - 1);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Clips the fill to the inside of the frame, with the same flags the frame was painted with,
    // so the band does not cover the card's rounded corners. The save and restore around it keep
    // the clip off everything painted later.
    painter.setClipPath(kFrame.innerShape(itemRect, true, false), Qt::IntersectClip);
    painter.fillRect(band, Palette::fill());
    painter.restore();
    DividerLine::paint(painter, column.left() + 1, column.right() - 1, band.bottom());

    const QRectF button = raiseButtonRect(itemRect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    raiseLook().paint(painter, button, raiseState, raiseText(), kRaiseIcon);
    if (raiseState.focused) {
        const ButtonStyle::Outline outline = raiseLook().focusOutline(button);
        FocusRing::paint(painter, outline.rect, outline.radius);
    }
    painter.restore();

    const QList<BadgeLook> looks = badges(lotCount, activeCount);
    // The badges are measured first, each with the gap before it, because the name gets only what
    // they and the button leave. With the button at 600, left at 34 and 106 for the badges, the
    // room is 600 - 12 - 106 - 34 = 448. In a narrow window it stops at 0 instead of going
    // negative.
    qreal badgesWidth = 0;
    for (const BadgeLook& look : looks)
        badgesWidth += kBadgeSpacing + Badge::sizeFor(look.text).width();
    const qreal left = column.left() + kBandInsetX;
    const qreal textRoom = std::max<qreal>(0, button.left() - 12 - badgesWidth - left);
    const QFont font = gameFont();
    const QFontMetricsF metrics(font);
    const QString shown = metrics.elidedText(game, Qt::ElideRight, textRoom);
    painter.save();
    painter.setFont(font);
    painter.setPen(Palette::text());
    // Measures the shortened text, so the badges follow right after the visible name. The extra
    // unit in the rectangle guards against rounding that would clip the last letter.
    const qreal textWidth = metrics.horizontalAdvance(shown);
    painter.drawText(QRectF(left, band.top(), textWidth + 1, band.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
    painter.restore();

    qreal x = left + textWidth;
    for (const BadgeLook& look : looks) {
        x += kBadgeSpacing;
        const QSizeF size = Badge::sizeFor(look.text);
        Badge::paint(painter, QPointF(x, band.top() + (band.height() - size.height()) / 2), look.text,
                     Palette::color(look.tint), false);
        x += size.width();
    }
}
