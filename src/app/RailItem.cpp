/*
 * Paints one section button by hand and turns its state changes into repaints. The constructor
 * derives symbol, label and tooltip from the section. After that setCurrent, setHovered and
 * setBadgeCount each store a value and ask for a repaint, returning early when nothing changed,
 * and paintEvent works from those values and the palette. Pointer enter and leave are only
 * reported through hoverChanged: the item does not highlight itself until setHovered is called on
 * it.
 */
#include "app/RailItem.h"

#include "theme/FocusRing.h"
#include "theme/Fonts.h"
#include "theme/Icons.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"

#include <QFontMetricsF>
#include <QFocusEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kLabelSize = 8.5;
constexpr qreal kLabelMinScale = 0.8;
constexpr qreal kSymbolSize = 16.0;
constexpr qreal kBadgeShiftX = 6.0;
// Equal to kHeadroom, so the badge starts exactly at the widget's top edge (4 - 4 = 0). A larger
// shift without more headroom would cut the badge off.
constexpr qreal kBadgeShiftY = 4.0;
constexpr qreal kBadgeTextSize = 9.0;

QFont labelFont(qreal size = kLabelSize)
{
    return Fonts::text(size, QFont::Medium);
}

} // namespace

RailItem::RailItem(AppSection section, QWidget* parent)
    : KeyboardButton(parent), m_section(section), m_symbol(symbolFor(section)), m_label(labelFor(section))
{
    setObjectName(QStringLiteral("rail_") + rawText(section));
    setToolTip(tooltipFor(section));
    setAccessibleName(tooltipFor(section));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Colours are read at paint time, so a plain repaint is enough to follow a theme or accent
    // change. qOverload<>() picks the update() without arguments among its overloads.
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

QString RailItem::symbolFor(AppSection section)
{
    switch (section) {
    case AppSection::Chats:
        return QStringLiteral("bubble.left.and.bubble.right.fill");
    case AppSection::Lots:
        return QStringLiteral("tag.fill");
    case AppSection::Orders:
        return QStringLiteral("cart.fill");
    case AppSection::Auto:
        return QStringLiteral("bolt.fill");
    case AppSection::Stats:
        return QStringLiteral("chart.bar.fill");
    case AppSection::Settings:
        return QStringLiteral("gearshape.fill");
    }
    return {};
}

QString RailItem::labelFor(AppSection section)
{
    switch (section) {
    case AppSection::Chats:
        return QStringLiteral("Чаты");
    case AppSection::Lots:
        return QStringLiteral("Лоты");
    case AppSection::Orders:
        return QStringLiteral("Сделки");
    case AppSection::Auto:
        return QStringLiteral("Авто");
    case AppSection::Stats:
        return QStringLiteral("Графики");
    case AppSection::Settings:
        return QStringLiteral("Настр.");
    }
    return {};
}

QString RailItem::tooltipFor(AppSection section)
{
    switch (section) {
    case AppSection::Chats:
        return QStringLiteral("Чаты");
    case AppSection::Lots:
        return QStringLiteral("Мои лоты");
    case AppSection::Orders:
        return QStringLiteral("Сделки");
    case AppSection::Auto:
        return QStringLiteral("Автоматизация");
    case AppSection::Stats:
        return QStringLiteral("Аналитика");
    case AppSection::Settings:
        return QStringLiteral("Настройки");
    }
    return {};
}

void RailItem::setCurrent(bool current)
{
    if (m_current == current)
        return;
    m_current = current;
    const qreal target = current ? 1.0 : 0.0;
    // An item that is not on screen has no transition to show and takes the end value directly, so
    // the first selection is already complete when the window appears.
    if (!isVisible()) {
        m_currentProgress = target;
        update();
        return;
    }
    // The selection moves with a short spring: the old tile fades as the new one appears.
    if (m_selection == nullptr) {
        // Created on the first visible change and owned by the item; later changes reuse it.
        m_selection = new QVariantAnimation(this);
        m_selection->setDuration(200);
        m_selection->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_selection, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_currentProgress = value.toReal();
            update();
        });
    }
    m_selection->stop();
    // Starting from the present progress rather than from 0 or 1 avoids a jump when the selection
    // changes again mid-way: an item deselected at 0.6 fades from 0.6 to 0.
    m_selection->setStartValue(m_currentProgress);
    m_selection->setEndValue(target);
    m_selection->start();
}

void RailItem::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    update();
}

void RailItem::setBadgeCount(qint64 count)
{
    if (m_badge == count)
        return;
    m_badge = count;
    update();
}

QString RailItem::badgeText() const
{
    // Only the chats item carries the unread count; the number is shown in full, however large.
    if (m_section != AppSection::Chats || m_badge < 1)
        return {};
    return QString::number(m_badge);
}

QSize RailItem::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    // The width matches the rail's 78 less its two side margins of 6. The height is 4 + 34 + 4 =
    // 42 plus the label's line, rounded up so the text is not clipped: a line of 10.3 gives 52.3,
    // hence 53.
    return QSize(66, int(std::ceil(kHeadroom + kTileHeight + kLabelGap + metrics.ascent() + metrics.descent())));
}

QRectF RailItem::tileRect() const
{
    // Centred across the item and set below the headroom: at a width of 66 the tile's left edge is
    // (66 - 42) / 2 = 12.
    return QRectF((width() - kTileWidth) / 2.0, kHeadroom, kTileWidth, kTileHeight);
}

void RailItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const QColor accent = Palette::accountAccent();
    const QRectF tile = tileRect();
    const qreal selected = m_currentProgress;
    // Hover shows only on items that are not current.
    if (!m_current && (m_hovered || isDown()))
        Shapes::fillAndStroke(painter, tile, kTileRadius,
                              isDown() ? Palette::withOpacity(Palette::fillStrong(), 1.6) : Palette::fillStrong(),
                              QColor());
    // Tests the progress, not m_current, so an item that has just lost the selection still paints
    // its fading tile. Halfway, the fill has opacity 0.09 and the outline 0.175.
    if (selected > 0.0)
        Shapes::fillAndStroke(painter, tile, kTileRadius, Palette::withOpacity(accent, 0.18 * selected),
                              Palette::withOpacity(accent, 0.35 * selected));
    if (showsFocusRing())
        FocusRing::paint(painter, tile, kTileRadius);
    const QColor idle = Palette::textSecondary();
    // Linear blend of one colour channel, idle at 0 and accent at 1. With progress 0.25, a channel
    // going from 0.4 to 0.8 gives 0.5.
    const auto mix = [selected](float a, float b) { return float(a + (b - a) * selected); };
    const QColor symbolColor = QColor::fromRgbF(mix(idle.redF(), accent.redF()), mix(idle.greenF(), accent.greenF()),
                                                mix(idle.blueF(), accent.blueF()));
    Icons::paint(painter, tile, m_symbol, symbolColor, kSymbolSize);

    // The label keeps one line, shrinking down to 80 % of its size before it would be cut.
    const QRectF labelRect(0, tile.bottom() + kLabelGap, width(), height() - tile.bottom() - kLabelGap);
    QFont font = labelFont();
    const qreal natural = QFontMetricsF(font).horizontalAdvance(m_label);
    if (natural > labelRect.width() && natural > 0) {
        // A label 80 wide in a space of 66 is scaled by 0.825, to a size of about 7. One 100 wide
        // would need 0.66, is held at 0.8 (size 6.8), and the eliding below cuts the rest.
        const qreal scale = std::max(kLabelMinScale, labelRect.width() / natural);
        Fonts::setSize(font, kLabelSize * scale);
    }
    painter.setFont(font);
    // The label's colour switches at once with m_current, while the tile and the symbol follow the
    // animated progress.
    painter.setPen(m_current ? Palette::text() : Palette::textMuted());
    // The metrics are taken again because the font may have shrunk since the first measurement.
    // The extra half pixel keeps rounding from eliding a label that was scaled to fit exactly.
    painter.drawText(labelRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                     QFontMetricsF(font).elidedText(m_label, Qt::ElideRight, labelRect.width() + 0.5));

    const QString badge = badgeText();
    if (!badge.isEmpty()) {
        const QFont badgeFont = Fonts::text(kBadgeTextSize, QFont::Bold);
        const QFontMetricsF metrics(badgeFont);
        const qreal h = std::ceil(metrics.ascent() + metrics.descent() + 3);
        // Never narrower than it is high, so a single digit sits in a circle instead of a squeezed
        // capsule.
        const qreal w = std::max(h, std::ceil(metrics.horizontalAdvance(badge) + 8));
        // The right edge is fixed 6 past the tile and longer numbers grow to the left. In an item
        // 66 wide the tile ends at 54, so a badge 28 wide spans 32 to 60 and stays inside the
        // widget.
        const QRectF badgeRect(tile.right() + kBadgeShiftX - w, tile.top() - kBadgeShiftY, w, h);
        painter.fillPath(Shapes::capsule(badgeRect), Palette::amberFill());
        painter.setFont(badgeFont);
        painter.setPen(Qt::white);
        painter.drawText(badgeRect, Qt::AlignCenter | Qt::TextSingleLine, badge);
    }
}

void RailItem::enterEvent(QEnterEvent* event)
{
    Q_EMIT hoverChanged(true);
    QAbstractButton::enterEvent(event);
}

void RailItem::leaveEvent(QEvent* event)
{
    Q_EMIT hoverChanged(false);
    QAbstractButton::leaveEvent(event);
}

