/*
 * Turns a plain line edit into a rounded field by painting its own background and letting
 * QLineEdit draw the text on top. This works because the frame is off and the base colour
 * transparent. The colours are taken from the theme again on each palette change.
 */
#include "screens/settings/SettingsTextField.h"

#include "theme/FocusRing.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"

#include <QPainter>

#include <cmath>

SettingsTextField::SettingsTextField(const QFont& font, qreal padding, qreal radius, QWidget* parent)
    : QLineEdit(parent), m_padding(padding), m_radius(radius)
{
    setFrame(false);
    setFont(font);
    // QLineEdit keeps a 2-pixel margin of its own inside the text margins.
    const int side = std::max(0, int(std::lround(padding)) - 2);
    setTextMargins(side, 0, side, 0);
    applyColours();
    connect(&Palette::instance(), &Palette::changed, this, &SettingsTextField::applyColours);
}

QSize SettingsTextField::sizeHint() const
{
    const QSize base = QLineEdit::sizeHint();
    // Room for the padding above and below the text: with a padding of 5 the height is at least
    // the font's height plus 10.
    return QSize(base.width(), std::max(base.height(), fontMetrics().height() + int(std::ceil(2 * m_padding))));
}

void SettingsTextField::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before QLineEdit opens its own, since a widget can
        // have only one active painter at a time.
        QPainter painter(this);
        FocusRing::paintWell(painter, QRectF(rect()), m_radius, Palette::fill(), Palette::stroke(), hasFocus());
    }
    QLineEdit::paintEvent(event);
}

void SettingsTextField::applyColours()
{
    // Starts from the current palette, so the roles not set here keep their colours.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, Palette::text());
    colours.setColor(QPalette::PlaceholderText, Palette::textMuted());
    colours.setColor(QPalette::Highlight, Palette::withOpacity(Palette::blue(), 0.35));
    colours.setColor(QPalette::HighlightedText, Palette::text());
    setPalette(colours);
    update();
}
