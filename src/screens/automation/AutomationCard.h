#pragma once

#include "theme/Card.h"
#include "theme/ThemeColor.h"

class QVBoxLayout;
class StyledButton;
class TextLabel;

// One settings card of the automation screen: a tinted symbol, the title over a subtitle and the
// card's on/off switch, then the card's own controls 12 points apart. The switch only reports a
// click; the card shows the stored flag through setOn().
class AutomationCard : public Card {
    Q_OBJECT

public:
    AutomationCard(const QString& icon, const QString& title, const QString& subtitle, ThemeColor tint,
                   QWidget* parent = nullptr);

    QVBoxLayout* body() const { return m_body; }
    StyledButton* toggle() const { return m_toggle; }
    QString title() const;
    void setOn(bool on);
    void setTint(ThemeColor tint);

    static constexpr qreal kIconCircle = 28.0;

Q_SIGNALS:
    void toggleRequested(bool on);

private:
    QWidget* m_icon;
    TextLabel* m_title;
    StyledButton* m_toggle;
    QVBoxLayout* m_body;
};
