#pragma once

#include "theme/Card.h"
#include "theme/ThemeColor.h"

#include <functional>

class FilledTextEdit;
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
    // A text setting of the card, growing from 2 to `mostLines` lines, added to the body:
    // `name` names the widget (its editor "<name>Edit"), `caption` is what assistive tools read.
    // `edited` gets each change the user makes.
    FilledTextEdit* addTextSetting(const QString& name, const QString& caption, const QString& placeholder,
                                   int mostLines, std::function<void(const QString&)> edited);

    static constexpr qreal kIconCircle = 28.0;

Q_SIGNALS:
    void toggleRequested(bool on);

private:
    QWidget* m_icon;
    TextLabel* m_title;
    StyledButton* m_toggle;
    QVBoxLayout* m_body;
};
