/*
 * Draws one log entry and makes it act as a button when it has something to open. setEntry()
 * stores the entry, and opens() then decides focus, cursor, accessible description, background and
 * whether a click is reported. Mouse and keyboard both end in the clicked signal, so that check
 * sits in one handler. Rows are reused for different entries, which is why setEntry() resets both
 * the opening and the plain state.
 */
#include "screens/automation/AutomationLogRow.h"

#include "model/Fmt.h"
#include "screens/automation/AutomationLogCard.h"
#include "theme/Fonts.h"
#include "theme/Icons.h"
#include "theme/Shapes.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

namespace {

// Keeps just the kind and looks up symbol and tint on each paint, so a palette change needs
// nothing but a repaint.
class KindSymbol : public QWidget {
public:
    explicit KindSymbol(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(16, 16);
        connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
    }
    void setKind(const QString& kind)
    {
        m_kind = kind;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        Icons::paint(painter, QRectF(rect()), AutomationLogCard::iconFor(m_kind),
                     AutomationLogCard::tintFor(m_kind).color(), 9);
    }

private:
    QString m_kind;
};

}  // namespace

AutomationLogRow::AutomationLogRow(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);  // until it shows an entry that opens something
    setAttribute(Qt::WA_Hover);   // repainted as the pointer comes and goes
    // An entry with neither dialog nor order can still be clicked, as the button stays enabled;
    // the check swallows that click.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (opens())
            Q_EMIT openRequested(m_entry);
    });
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
    m_symbol = new KindSymbol(this);
    m_symbol->setObjectName(QStringLiteral("logKind"));
    m_text = new TextLabel(QString(), Fonts::text(10.5), Palette::Role::textSecondary, this);
    m_text->setObjectName(QStringLiteral("logText"));
    m_text->setElide(Qt::ElideRight);
    // Ignoring the text's own width lets a long entry be cut with an ellipsis instead of widening
    // the row.
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_age = new TextLabel(QString(), Fonts::text(9), Palette::Role::textMuted, this);
    m_age->setObjectName(QStringLiteral("logAge"));
    auto* row = new QHBoxLayout(this);
    // Room for the hover and focus shape around the content.
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(8);
    row->addWidget(m_symbol);
    row->addWidget(m_text, 1);
    row->addWidget(m_age);
}

void AutomationLogRow::setEntry(const LogEntry& entry)
{
    // Must come first, because opens() reads m_entry in the lines below.
    m_entry = entry;
    static_cast<KindSymbol*>(m_symbol)->setKind(entry.kind);
    m_text->setText(entry.text);
    m_text->setToolTip(entry.text);
    // The age is worked out once here and does not advance by itself; it changes when the entry is
    // set again.
    m_age->setText(Fmt::ago(entry.at));
    setFocusPolicy(opens() ? Qt::TabFocus : Qt::NoFocus);
    setCursor(opens() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAccessibleName(entry.text);
    // An order takes precedence: an entry with both a dialog and an order is announced as "Открыть
    // заказ".
    setAccessibleDescription(opens() ? (entry.orderId.isEmpty() ? QStringLiteral("Открыть диалог")
                                                                : QStringLiteral("Открыть заказ"))
                                     : QString());
    update();
}

void AutomationLogRow::paintEvent(QPaintEvent*)
{
    if (!opens())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards on each side, so a one-pixel outline falls on whole pixels and is not
    // clipped at the widget's edge.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (underMouse() || isDown())
        Shapes::fillAndStroke(painter, shape, 6, Palette::fill(), QColor());
    if (hasFocus())
        Shapes::fillAndStroke(painter, shape, 6, QColor(), Palette::blue());
}

// Adds Enter and Return for rows that open something; other keys, Space included, go to the base
// class. click() takes the same path as the mouse.
void AutomationLogRow::keyPressEvent(QKeyEvent* event)
{
    if (opens() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

