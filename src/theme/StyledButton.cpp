/*
 * Connects a button's state to a replaceable ButtonStyle that measures and draws it. Events update
 * the hover flag or the spring and ask for a repaint; paintEvent then gathers everything into a
 * ButtonState and hands it to the look. The button owns a clone of the look, so the caller's
 * object need not outlive the call.
 */
#include "theme/StyledButton.h"

#include "theme/FocusRing.h"
#include "theme/Palette.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QPainter>

StyledButton::StyledButton(const ButtonStyle& look, const QString& text, const QString& icon, QWidget* parent)
    : KeyboardButton(parent), m_look(look.clone()), m_symbol(icon)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (m_look->isToggle()) {
        setCheckable(true);
        connect(this, &QAbstractButton::toggled, this, &StyledButton::animateTo);
    }
    // Colours are read at paint time; a theme switch only needs a repaint.
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

StyledButton::~StyledButton() = default;

void StyledButton::setLook(const ButtonStyle& look)
{
    // Read before the old look is replaced, because the assignment destroys it.
    const bool wasToggle = m_look->isToggle();
    m_look = look.clone();
    if (m_look->isToggle() && !wasToggle) {
        setCheckable(true);
        connect(this, &QAbstractButton::toggled, this, &StyledButton::animateTo);
    }
    updateGeometry();
    update();
}

void StyledButton::setSymbol(const QString& symbol)
{
    if (m_symbol == symbol)
        return;
    m_symbol = symbol;
    // The look computes its size from text and symbol, so a new symbol may change the size hint.
    updateGeometry();
    update();
}

QSize StyledButton::sizeHint() const
{
    return m_look->sizeHint(text(), m_symbol);
}

QSize StyledButton::minimumSizeHint() const
{
    return sizeHint();
}

void StyledButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Set before the look paints, so the dimming applies to what it draws.
    if (!isEnabled())
        painter.setOpacity(0.45);
    ButtonState state;
    state.hovered = m_hovered && isEnabled();
    state.pressed = isDown();
    state.enabled = isEnabled();
    state.focused = showsFocusRing();
    state.on = isChecked();
    // `on` flips at once while this value follows the spring; a button that isn't checkable
    // reports 0.
    state.onProgress = isCheckable() ? m_spring.progress() : 0.0;
    m_look->paint(painter, QRectF(rect()), state, text(), m_symbol);
    // Painted last, so the ring lies over the look, along the outline the look names.
    if (state.focused) {
        const ButtonStyle::Outline outline = m_look->focusOutline(QRectF(rect()));
        FocusRing::paint(painter, outline.rect, outline.radius);
    }
}

void StyledButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void StyledButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void StyledButton::changeEvent(QEvent* event)
{
    // Both the dimming and the hover state passed to the look depend on isEnabled().
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

void StyledButton::animateTo(bool on)
{
    m_spring.moveTo(on);
}

