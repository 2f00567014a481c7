#pragma once

#include <QRectF>
#include <QSize>
#include <QString>

#include <memory>

class QColor;
class QFont;
class QPainter;
class QSizeF;

// What a button look needs to know about the button at paint time.
struct ButtonState {
    bool hovered = false;
    bool pressed = false;
    bool enabled = true;
    bool focused = false;
    bool on = false;           // toggles only
    qreal onProgress = 0.0;    // 0 = off, 1 = on; moves between them while a toggle animates
};

// A button look: geometry and painting of one kind of button. StyledButton holds one and draws
// through it, so a screen picks a look and never paints a button itself. New looks (a stepper
// button, say) subclass this next to the screen that needs them.
class ButtonStyle {
public:
    virtual ~ButtonStyle() = default;

    virtual std::unique_ptr<ButtonStyle> clone() const = 0;
    virtual QSize sizeHint(const QString& text, const QString& icon) const = 0;
    virtual void paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString& text,
                       const QString& icon) const = 0;
    // A toggle flips a bound on/off value when pressed and animates between its two looks.
    virtual bool isToggle() const { return false; }

    // The outline the focus ring follows (FocusRing), drawn by the button over whatever the look
    // painted; by default the whole button with the ghost button's corners.
    struct Outline {
        QRectF rect;
        qreal radius = 0;
    };
    virtual Outline focusOutline(const QRectF& rect) const { return {rect, 8.0}; }

    // Width of an optional symbol followed by an optional text, as paintLabel() draws them.
    static qreal labelWidth(const QString& text, const QString& icon, const QFont& font, qreal iconSize);
    // The size of a label padded by `inset` on each side, at least as tall as the symbol.
    static QSize paddedLabelSize(const QString& text, const QString& icon, const QFont& font, qreal iconSize,
                                 const QSizeF& inset);
    // Draws the symbol and the text side by side, centred in `rect`.
    static void paintLabel(QPainter& painter, const QRectF& rect, const QString& text, const QString& icon,
                           const QFont& font, qreal iconSize, const QColor& color);

    static constexpr qreal kIconTextSpacing = 6.0;
};
