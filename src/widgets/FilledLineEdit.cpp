/*
 * A line edit that paints its own rounded background and lets the base class draw text and cursor
 * over it. Colours are copied into the widget's palette at construction and again on each
 * Palette::changed, while the background colours are read at paint time.
 */
#include "widgets/FilledLineEdit.h"

#include "theme/FocusRing.h"
#include "theme/Fonts.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"

#include <QPainter>

#include <cmath>

FilledLineEdit::FilledLineEdit(const QFont& font, qreal padding, qreal radius, bool outlined, QWidget* parent)
    : QLineEdit(parent), m_radius(radius), m_outlined(outlined)
{
    setFont(font);
    setFrame(false);
    const int p = int(std::lround(padding));
    setTextMargins(p, p, p, p);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    applyColours();
    connect(&Palette::instance(), &Palette::changed, this, &FilledLineEdit::applyColours);
}

FilledLineEdit* FilledLineEdit::hourField(const QString& placeholder, const QString& accessibleName, QWidget* parent)
{
    auto* field = new FilledLineEdit(Fonts::text(10.5), 3, 6, false, parent);
    field->setPlaceholderText(placeholder);
    field->setAlignment(Qt::AlignCenter);
    field->setFixedWidth(44);
    field->setAccessibleName(accessibleName);
    return field;
}

void FilledLineEdit::showText(const QString& text)
{
    // Equal text is left alone too, which keeps the cursor and the undo history.
    if (this->text() == text || hasFocus())
        return;
    setText(text);
    // setText() leaves the cursor at the end; moving it to the start shows the beginning of a long
    // text.
    setCursorPosition(0);
}

void FilledLineEdit::applyColours()
{
    QPalette colours = palette();
    colours.setColor(QPalette::Text, Palette::text());
    colours.setColor(QPalette::PlaceholderText, Palette::textMuted());
    // A transparent base lets the painted background show through.
    colours.setColor(QPalette::Base, Qt::transparent);
    setPalette(colours);
    update();
}

void FilledLineEdit::paintEvent(QPaintEvent* event)
{
    {
        // The inner scope ends this painter before the base class opens its own on the same
        // widget.
        QPainter painter(this);
        FocusRing::paintWell(painter, QRectF(rect()), m_radius, Palette::fill(),
                             m_outlined ? Palette::stroke() : QColor(), hasFocus());
    }
    QLineEdit::paintEvent(event);
}
