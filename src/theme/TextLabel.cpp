#include "theme/TextLabel.h"

#include <QHash>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

TextLabel::TextLabel(const QString& text, const QFont& font, ThemeColor tint, QWidget* parent)
    : QLabel(text, parent), m_tint(tint)
{
    setFont(font);
    setTextFormat(Qt::PlainText);
    applyTint();
    // setPalette() stores a resolved colour, so the tint has to be applied again whenever the
    // palette changes.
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
    // The minimum width depends on the elide mode, so the layout must ask for it again.
    updateGeometry();
    update();
}

QSize TextLabel::minimumSizeHint() const
{
    if (m_elide == Qt::ElideNone || wordWrap())
        return QLabel::minimumSizeHint();
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("…")) * 2, QLabel::minimumSizeHint().height());
}

int TextLabel::heightForWidth(int width) const
{
    // A column of wrapped texts asks each of them for its height several times per layout, and a
    // screen is built afresh for every visit: the answers are kept across labels and visits, keyed
    // by everything the toolkit's answer depends on.
    if (!wordWrap() || textFormat() != Qt::PlainText)
        return QLabel::heightForWidth(width);
    // One table serves every label. The separators in the key keep the end of the text from
    // running into the font's description.
    static QHash<QString, int> heights;
    const QMargins m = contentsMargins();
    const QString key = text() + QChar(0x1f) + font().key() + QChar(0x1f) +
                        QString::asprintf("%d/%d/%d/%d/%d/%d/%d/%d", width, indent(), margin(), int(alignment()),
                                          m.left(), m.top(), m.right(), m.bottom());
    if (const auto found = heights.constFind(key); found != heights.cend())
        return *found;
    // Checked before the insert, so the table holds at most 4097 entries.
    if (heights.size() > 4096)
        heights.clear();
    const int height = QLabel::heightForWidth(width);
    heights.insert(key, height);
    return height;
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

bool TextLabel::isElided() const
{
    if (m_elide == Qt::ElideNone || wordWrap())
        return false;
    return fontMetrics().horizontalAdvance(text()) > contentsRect().width();
}

bool TextLabel::event(QEvent* event)
{
    // A tooltip of its own (set by the owner) wins; otherwise a cut text tells itself in full.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && m_elide != Qt::ElideNone) {
        if (isElided())
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

void TextLabel::applyTint()
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, m_tint.color());
    p.setColor(QPalette::Text, m_tint.color());
    setPalette(p);
    update();
}
