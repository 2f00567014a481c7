/*
 * Turns the store's live mode and health into two short lines, a tooltip and the decision whether
 * to show at all. All of that is derived in refresh(), which runs once at construction, on either
 * store signal and on every timer tick. paintEvent only draws what refresh() left in the members,
 * with m_ended choosing the colour.
 */
#include "app/RailLiveStatus.h"

#include "common/Clock.h"
#include "store/AppStore.h"
#include "theme/Fonts.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"

#include <QFocusEvent>
#include <QPainter>

RailLiveStatus::RailLiveStatus(AppStore& store, QWidget* parent) : QAbstractButton(parent), m_store(store)
{
    setObjectName(QStringLiteral("railLiveStatus"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &RailLiveStatus::refresh);
    connect(&store, &AppStore::liveHealthChanged, this, &RailLiveStatus::refresh);
    connect(&store, &AppStore::liveModeChanged, this, &RailLiveStatus::refresh);
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
    // The signals report later changes only, so the starting state has to be read here.
    refresh();
}

QSize RailLiveStatus::sizeHint() const
{
    return QSize(kWidth, kHeight);
}

void RailLiveStatus::refresh()
{
    const LiveMode& mode = m_store.liveMode();
    const LiveHealth& health = m_store.liveHealth();
    const QDateTime now = Clock::current().now();
    // A failed attempt to connect is the settings screen's to show; the end of a session that
    // was running stays here until the seller connects again.
    m_ended = health.sessionEnded;
    // Also serves as the visibility flag: if it is still empty after the branches, the widget
    // hides. The ended case is tested first, so it wins over a pending retry.
    QString full;
    if (m_ended) {
        m_headline = QStringLiteral("Сессия");
        m_detail = QStringLiteral("завершена");
        full = mode.text;
    } else if (mode.isLive() && health.retryAt) {
        m_headline = QStringLiteral("Нет связи");
        m_detail = QStringLiteral("повтор %1 с").arg(health.retryInSeconds(now));
        full = health.notice(now);
    } else {
        m_headline.clear();
        m_detail.clear();
    }
    const bool shown = !full.isEmpty();
    // The ticks are needed only while seconds are counting down; the text of an ended session does
    // not change with time. start() on a running timer restarts it, so each refresh puts the next
    // tick a full second ahead.
    if (shown && !m_ended)
        m_tick.start();
    else
        m_tick.stop();
    setToolTip(full);
    setAccessibleName(full.isEmpty() ? QStringLiteral("Связь с FunPay") : full);
    setAccessibleDescription(shown ? QStringLiteral("Открыть настройки подключения") : QString());
    setVisible(shown);
    update();
}

void RailLiveStatus::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown())
        painter.setOpacity(0.75);
    const QColor tint = m_ended ? Palette::red() : Palette::amber();
    // The inset leaves a margin for the focus outline, which is drawn at 0.5 from the edge. In the
    // fixed size of 64 by 34 the box is 59 by 29.
    const QRectF box = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
    Shapes::fillAndStroke(painter, box, 8, Palette::withOpacity(tint, 0.16), Palette::withOpacity(tint, 0.45));

    // The headline sits on the bottom of the upper half and the detail hangs from the top of the
    // lower one, so the two lines stay together around the middle whatever their font heights.
    const qreal half = box.height() / 2;
    painter.setPen(tint);
    painter.setFont(Fonts::text(8.5, QFont::DemiBold));
    painter.drawText(QRectF(box.left(), box.top() + 1, box.width(), half), Qt::AlignHCenter | Qt::AlignBottom,
                     m_headline);
    painter.setPen(Palette::textSecondary());
    painter.setFont(Fonts::text(8));
    painter.drawText(QRectF(box.left(), box.top() + half, box.width(), half - 1), Qt::AlignHCenter | Qt::AlignTop,
                     m_detail);

    if (hasFocus() && m_keyboardFocus) {
        painter.setPen(QPen(Palette::withOpacity(Palette::accountAccent(), 0.7), 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(Shapes::roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10));
    }
}

void RailLiveStatus::focusInEvent(QFocusEvent* event)
{
    // Only focus that arrives by Tab or Shift+Tab earns the outline; focus from other causes, such
    // as the window becoming active again, does not.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
    update();
}

void RailLiveStatus::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
    update();
}
