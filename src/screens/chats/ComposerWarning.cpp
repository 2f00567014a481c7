/*
 * Draws one line of warning text beside a symbol on a tinted band; setText triggers both a new
 * layout and a repaint, and paintEvent shortens text that does not fit.
 */
#include "screens/chats/ComposerWarning.h"

#include "theme/Fonts.h"
#include "theme/Icons.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kPadX = 10;
constexpr qreal kPadY = 5;
constexpr qreal kSymbol = 13;
constexpr qreal kGap = 7;

QFont warningFont()
{
    return Fonts::text(11.5, QFont::Medium);
}

}  // namespace

ComposerWarning::ComposerWarning(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("composerWarning"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

void ComposerWarning::setText(const QString& text)
{
    m_text = text;
    setAccessibleName(text);
    // The size hint depends on the text, so the layout has to ask for it again; update() alone
    // would repaint at the old size.
    updateGeometry();
    update();
}

QSize ComposerWarning::sizeHint() const
{
    const QFontMetricsF metrics(warningFont());
    // Text 200 wide asks for 200 + 20 + 13 + 7 = 240, the same parts that paintEvent takes off the
    // width.
    return QSize(int(std::ceil(metrics.horizontalAdvance(m_text) + 2 * kPadX + kSymbol + kGap)),
                 int(std::ceil(metrics.height() + 2 * kPadY)));
}

QSize ComposerWarning::minimumSizeHint() const
{
    // The minimum width ignores the text, so a long warning cannot force its window wider;
    // paintEvent elides it instead.
    return QSize(60, sizeHint().height());
}

void ComposerWarning::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF band = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    Shapes::fillAndStroke(painter, band, 8, Palette::withOpacity(Palette::amber(), 0.14),
                          Palette::withOpacity(Palette::amber(), 0.45));
    const QRectF symbol(kPadX, (height() - kSymbol) / 2.0, kSymbol, kSymbol);
    Icons::paint(painter, symbol, u"exclamationmark.triangle.fill", Palette::amber(), kSymbol);
    painter.setFont(warningFont());
    painter.setPen(Palette::text());
    const QRectF text(symbol.right() + kGap, 0, width() - symbol.right() - kGap - kPadX, height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(warningFont()).elidedText(m_text, Qt::ElideRight, text.width()));
}
