/*
 * A button drawn as a plain text link. Its kind, fixed at construction, picks the font, the colour
 * and whether a context menu can be asked for. Hover, press and focus only change how it is
 * painted, and colours are read while painting, so a palette change needs just a repaint.
 */
#include "screens/chats/MessageLink.h"

#include "screens/chats/MessageDelegate.h"
#include "theme/Palette.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// How much of the message a screen reader hears after the link's own words.
constexpr qsizetype kSpokenLength = 80;

}  // namespace

MessageLink::MessageLink(Kind kind, qint64 messageId, QWidget* parent)
    : QAbstractButton(parent), m_kind(kind), m_messageId(messageId)
{
    setObjectName(kind == Kind::Expand ? QStringLiteral("messageExpand") : QStringLiteral("messageRetry"));
    setFont(kind == Kind::Expand ? MessageDelegate::expandFont() : MessageDelegate::retryFont());
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // The message's own menu (send again, delete) opens from here too, by the keyboard's menu key.
    setContextMenuPolicy(kind == Kind::Retry ? Qt::CustomContextMenu : Qt::NoContextMenu);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

void MessageLink::setTexts(const QString& text, const QString& messageText)
{
    setText(text);
    // Whitespace is collapsed before the cut, so line breaks do not use up the 80 units. A text of
    // exactly 80 is spoken whole; a longer one is cut and gets an ellipsis.
    const QString about = messageText.simplified();
    setAccessibleName(text + QStringLiteral(": ") +
                      (about.size() > kSpokenLength ? about.left(kSpokenLength) + QStringLiteral("…") : about));
}

QSize MessageLink::sizeHint() const
{
    // Measured without the underline, rounded up and given a small margin: an advance of 61.3
    // gives a width of 62 + 4 = 66.
    const QFontMetricsF metrics(font());
    return QSize(int(std::ceil(metrics.horizontalAdvance(text()))) + 4, int(std::ceil(metrics.height())) + 2);
}

void MessageLink::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void MessageLink::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void MessageLink::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tint = m_kind == Kind::Expand ? Palette::accountAccent() : Palette::red();
    if (hasFocus()) {
        painter.setPen(QPen(Palette::withOpacity(Palette::accountAccent(), 0.75), 1.5));
        // The inset is half of the 1.5 pen, so the whole stroke stays inside the widget instead of
        // being clipped at its edges.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
    }
    // The underline goes on a copy: calling setFont on the widget here would ask for another
    // repaint from within painting.
    QFont shown = font();
    shown.setUnderline(m_hovered || isDown());
    painter.setFont(shown);
    painter.setPen(tint);
    painter.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextSingleLine, text());
}
