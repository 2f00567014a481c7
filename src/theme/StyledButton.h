#pragma once

#include "theme/ToggleSpring.h"

#include "theme/ButtonStyle.h"

#include "theme/KeyboardButton.h"

#include <memory>


// A button drawn by a ButtonStyle, with hover, pressed, disabled and keyboard-focus states. A
// toggle look makes it checkable; its knob then glides to the new side when the value changes.
class StyledButton : public KeyboardButton {
    Q_OBJECT

public:
    StyledButton(const ButtonStyle& look, const QString& text = {}, const QString& icon = {},
                 QWidget* parent = nullptr);
    ~StyledButton() override;

    const ButtonStyle& look() const { return *m_look; }
    // Takes a new look (a changed tint or `active`), keeping text, icon and state.
    void setLook(const ButtonStyle& look);

    QString symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol);

    bool isHovered() const { return m_hovered; }
    // The toggle knob's position between off (0) and on (1); 1 or 0 once an animation ends.
    qreal onProgress() const { return m_spring.progress(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void animateTo(bool on);

    std::unique_ptr<ButtonStyle> m_look;
    QString m_symbol;
    bool m_hovered = false;
    ToggleSpring m_spring{this, false, 240};
};
