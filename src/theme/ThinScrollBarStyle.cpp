/*
 * Replaces the geometry, hit testing and painting of scroll bars and passes all other controls to
 * the base style. Everything rests on subControlRect(): hit testing asks it which part lies under
 * the pointer, and painting asks it where the handle is, so the visible handle and the draggable
 * one stay together. The floating flag changes only what scroll areas are told about overlap and
 * transience.
 */
#include "theme/ThinScrollBarStyle.h"

#include "theme/Palette.h"
#include "theme/Shapes.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <algorithm>

namespace {

QStyle* fusion()
{
    // A new instance each time, because a proxy style takes ownership of its base and two proxies
    // cannot share one.
    return QStyleFactory::create(QStringLiteral("Fusion"));
}

}  // namespace

ThinScrollBarStyle::ThinScrollBarStyle(QStyle* base, bool floating)
    : QProxyStyle(base ? base : fusion()), m_floating(floating)
{
}

void ThinScrollBarStyle::apply(QAbstractScrollArea* area, bool floating)
{
    auto* style = new ThinScrollBarStyle(nullptr, floating);
    // QWidget::setStyle() does not take ownership, so the area becomes the parent and deletes the
    // style with itself.
    style->setParent(area);
    // The area asks its own style whether its bars float; the bars draw themselves.
    if (floating)
        area->setStyle(style);
    // A style set on the area does not pass to its child widgets, so each bar is given it
    // directly.
    area->verticalScrollBar()->setStyle(style);
    area->horizontalScrollBar()->setStyle(style);
}

int ThinScrollBarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent: return kExtent;
    case PM_ScrollBarSliderMin: return kMinimumHandle;
    // An overlap equal to the full extent means the bar takes no width from the viewport.
    case PM_ScrollView_ScrollBarOverlap: return m_floating ? kExtent : 0;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int ThinScrollBarStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                  QStyleHintReturn* returnData) const
{
    switch (hint) {
    case SH_ScrollBar_Transient: return m_floating ? 1 : 0;
    default: return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

QRect ThinScrollBarStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                         const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || bar == nullptr)
        return QProxyStyle::subControlRect(control, option, sub, widget);

    const QRect area = bar->rect;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int length = horizontal ? area.width() : area.height();
    // 64-bit arithmetic keeps the difference, and the product below, from overflowing an int.
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    int handle = length;
    if (range > 0) {
        // A page step of zero or less counts as 1, which keeps the divisor positive.
        const qint64 page = std::max(1, bar->pageStep);
        // The handle's share of the bar is the page's share of the content: length 200, range 300
        // and page 100 give 200 * 100 / 400 = 50.
        handle = int(qint64(length) * page / (range + page));
        // With range 9900 the same bar would get a handle of 2, which is raised to 28. On a bar
        // shorter than 28 the lower bound drops to the bar's length, since clamp needs its bounds
        // in order.
        handle = std::clamp(handle, std::min(kMinimumHandle, length), length);
    }
    // The handle travels over the length it does not cover. In the first example, position 150 of
    // 0 to 300 gives 150 * 150 / 300 = 75.
    const int offset = range > 0 ? sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                                           length - handle, bar->upsideDown)
                                 : 0;
    const auto span = [&](int from, int size) {
        return horizontal ? QRect(area.x() + from, area.y(), size, area.height())
                          : QRect(area.x(), area.y() + from, area.width(), size);
    };
    QRect result;
    switch (sub) {
    case SC_ScrollBarGroove: result = area; break;
    case SC_ScrollBarSlider: result = span(offset, handle); break;
    case SC_ScrollBarSubPage: result = span(0, offset); break;
    // The three parts tile the bar without gaps: 0 to 75, 75 to 125 and 125 to 200 in that
    // example.
    case SC_ScrollBarAddPage: result = span(offset + handle, length - offset - handle); break;
    default: return {};  // no arrow buttons, no first/last buttons
    }
    // Mirrors a horizontal bar in right-to-left layouts; the rectangles above are worked out left
    // to right.
    return visualRect(bar->direction, area, result);
}

QStyle::SubControl ThinScrollBarStyle::hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                                             const QPoint& position, const QWidget* widget) const
{
    if (control != CC_ScrollBar)
        return QProxyStyle::hitTestComplexControl(control, option, position, widget);
    // The groove is left out because it covers the whole bar and would hide which part was hit.
    for (const SubControl sub : {SC_ScrollBarSlider, SC_ScrollBarSubPage, SC_ScrollBarAddPage}) {
        if (subControlRect(control, option, sub, widget).contains(position))
            return sub;
    }
    return SC_None;
}

void ThinScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                            QPainter* painter, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || bar == nullptr) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    if (bar->maximum <= bar->minimum || !(bar->state & State_Enabled))
        return;  // nothing to scroll: no bar at all

    const bool horizontal = bar->orientation == Qt::Horizontal;
    // The pressed look is tested before the hover look, since both can hold during a drag.
    const bool dragged = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_Sunken);
    const bool hovered = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_MouseOver);
    qreal opacity = 0.38;
    if (dragged)
        opacity = 0.75;
    else if (hovered)
        opacity = 0.58;

    QRectF handle(subControlRect(control, option, SC_ScrollBarSlider, widget));
    // (10 - 6) / 2 = 2 pixels free on each long side, plus one pixel at each end.
    const qreal inset = (kExtent - kHandleThickness) / 2.0;
    handle = horizontal ? handle.adjusted(1, inset, -1, -inset) : handle.adjusted(inset, 1, -inset, -1);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(Shapes::capsule(handle), Palette::withOpacity(Palette::textMuted(), opacity));
    painter->restore();
}
