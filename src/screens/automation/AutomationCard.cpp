/*
 * Builds the frame shared by the automation cards: a header with symbol, titles and switch, and
 * below it a vertical body that derived cards fill. The header is the first item of the body
 * layout, so whatever is added through body() or addTextSetting() lands under it. The switch is
 * passed on as toggleRequested(), and the owner answers with setOn().
 */
#include "screens/automation/AutomationCard.h"

#include "theme/Fonts.h"
#include "theme/Icons.h"
#include "theme/PillToggleStyle.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"
#include "widgets/FilledTextEdit.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// The card's symbol on a pale circle of its tint.
class TintedSymbol : public QWidget {
public:
    TintedSymbol(const QString& icon, ThemeColor tint, QWidget* parent) : QWidget(parent), m_icon(icon), m_tint(tint)
    {
        setFixedSize(int(AutomationCard::kIconCircle), int(AutomationCard::kIconCircle));
        // The tint is turned into a colour while painting, so a palette change needs a repaint and
        // no stored colour has to be replaced.
        connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
    }
    void setTint(ThemeColor tint)
    {
        m_tint = tint;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_tint.color(0.13));
        painter.drawEllipse(QRectF(rect()));
        Icons::paint(painter, QRectF(rect()), m_icon, m_tint.color(), 13);
    }

private:
    QString m_icon;
    ThemeColor m_tint;
};

}  // namespace

AutomationCard::AutomationCard(const QString& icon, const QString& title, const QString& subtitle, ThemeColor tint,
                               QWidget* parent)
    : Card(16, 14, false, parent)
{
    auto* symbol = new TintedSymbol(icon, tint, this);
    m_icon = symbol;
    m_title = new TextLabel(title, Fonts::text(12.5, QFont::DemiBold), Palette::Role::text, this);
    auto* sub = new TextLabel(subtitle, Fonts::text(9.5), Palette::Role::textMuted, this);
    sub->setElide(Qt::ElideRight);
    m_toggle = new StyledButton(PillToggleStyle(tint), QString(), QString(), this);
    m_toggle->setAccessibleName(title);
    m_toggle->setToolTip(title);
    // Forwards user clicks only: setOn() goes through setChecked(), which does not emit clicked,
    // so showing a stored flag cannot raise another request.
    connect(m_toggle, &QAbstractButton::clicked, this, [this](bool on) { Q_EMIT toggleRequested(on); });

    auto* titles = new QVBoxLayout;
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(1);
    titles->addWidget(m_title);
    titles->addWidget(sub);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(10);
    header->addWidget(symbol);
    // The stretch gives spare width to the titles, which keeps the switch at the right edge.
    header->addLayout(titles, 1);
    header->addWidget(m_toggle, 0, Qt::AlignVCenter);

    m_body = new QVBoxLayout(this);
    m_body->setContentsMargins(0, 0, 0, 0);  // the card's own margins are the padding
    m_body->setSpacing(12);
    m_body->addLayout(header);
}

QString AutomationCard::title() const
{
    return m_title->text();
}

void AutomationCard::setOn(bool on)
{
    m_toggle->setChecked(on);
}

void AutomationCard::setTint(ThemeColor tint)
{
    // The cast holds because the constructor is the one place that sets m_icon, and it stores a
    // TintedSymbol. The member is a plain QWidget since that class is local to this source.
    static_cast<TintedSymbol*>(m_icon)->setTint(tint);
    m_toggle->setLook(PillToggleStyle(tint));
}

// The callback must not be empty, as it is called without a check. A name of
// "autoReplyGreetingText" gives the inner editor the name "autoReplyGreetingTextEdit".
FilledTextEdit* AutomationCard::addTextSetting(const QString& name, const QString& caption, const QString& placeholder,
                                               int mostLines, std::function<void(const QString&)> edited)
{
    auto* text = new FilledTextEdit(Fonts::text(10.5), 6, 8, this);
    text->setObjectName(name);
    text->editor()->setObjectName(name + QStringLiteral("Edit"));
    text->editor()->setAccessibleName(caption);
    text->setPlaceholderText(placeholder);
    text->setLineRange(2, mostLines);
    connect(text, &FilledTextEdit::textEdited, this,
            [edited = std::move(edited)](const QString& value) { edited(value); });
    m_body->addWidget(text);
    return text;
}
