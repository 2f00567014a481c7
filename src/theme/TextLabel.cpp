#include "theme/TextLabel.h"

#include <QPainter>

TextLabel::TextLabel(const QString& text, const QFont& font, ThemeColor tint, QWidget* parent)
    : QLabel(text, parent), m_tint(tint)
{
    setFont(font);
    setTextFormat(Qt::PlainText);
    applyTint();
    connect(&Palette::instance(), &Palette::changed, this, &TextLabel::applyTint);
}

void TextLabel::setTint(ThemeColor tint)
{
    m_tint = tint;
    applyTint();
}

void TextLabel::setElide(Qt::TextElideMode mode)
{
    m_elide = mode;
    updateGeometry();
    update();
}

QSize TextLabel::minimumSizeHint() const
{
    if (m_elide == Qt::ElideNone || wordWrap())
        return QLabel::minimumSizeHint();
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("…")) * 2, QLabel::minimumSizeHint().height());
}

void TextLabel::paintEvent(QPaintEvent* event)
{
    if (m_elide == Qt::ElideNone || wordWrap()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setPen(m_tint.color());
    const QRect area = contentsRect();
    painter.drawText(area, int(alignment()) | Qt::TextSingleLine,
                     fontMetrics().elidedText(text(), m_elide, area.width()));
}

void TextLabel::applyTint()
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, m_tint.color());
    p.setColor(QPalette::Text, m_tint.color());
    setPalette(p);
    update();
}
