/*
 * A line edit for a price that paints its own background and can show why a value was refused.
 * setProblem() holds the refusal: it recolours the field and manages a small note, which is a
 * sibling of the field under the same parent. Since a sibling does not follow the field, move and
 * resize events place it again. Typing clears the problem, whereas setText() does not, as it emits
 * no textEdited.
 */
#include "screens/lots/LotPriceField.h"

#include "store/PriceInput.h"
#include "theme/FocusRing.h"
#include "theme/Fonts.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace {

// The refusal note: red words on the raised panel colour, in a rounded frame.
class ProblemTip : public QLabel {
public:
    explicit ProblemTip(QWidget* parent) : QLabel(parent)
    {
        setObjectName(QStringLiteral("lotPriceProblem"));
        setFont(Fonts::text(10.5, QFont::Medium));
        setContentsMargins(8, 3, 8, 3);
        // Clicks pass through the note to the widget beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-unit inset centres a one-unit outline on the pixels, so the edge is not cut
        // off.
        Shapes::fillAndStroke(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, Palette::panelHi(),
                              Palette::withOpacity(Palette::red(), 0.6));
        painter.setFont(font());
        painter.setPen(Palette::red());
        painter.drawText(contentsRect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }
};

}  // namespace

LotPriceField::LotPriceField(QWidget* parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("lotPriceField"));
    setAccessibleName(QStringLiteral("Цена, ₽"));
    setFrame(false);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFont(font());
    // QLineEdit keeps a 2-pixel margin of its own; together they put the text where the painted
    // field shows it.
    setTextMargins(int(kPadX) - 2, 0, int(kPadX) - 2, 0);
    QPalette colours = palette();
    // A transparent base lets the background drawn in paintEvent() show through.
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, Palette::text());
    colours.setColor(QPalette::Highlight, Palette::withOpacity(Palette::blue(), 0.35));
    colours.setColor(QPalette::HighlightedText, Palette::text());
    setPalette(colours);
    // Typing again is the answer to a refusal: the note goes until the next commit.
    connect(this, &QLineEdit::textEdited, this, [this] { setProblem(QString()); });
}

LotPriceField::~LotPriceField()
{
    // The note belongs to the field's parent, so it would outlive the field without this.
    delete m_tip;
}

QFont LotPriceField::font()
{
    return Fonts::rounded(12, QFont::DemiBold);
}

QString LotPriceField::format(double price)
{
    return PriceInput::format(price);
}

void LotPriceField::setProblem(const QString& problem)
{
    // The same refusal twice in a row leaves the note as it is.
    if (problem == m_problem)
        return;
    m_problem = problem;
    setAccessibleDescription(problem);
    if (problem.isEmpty()) {
        // Later tests of m_tip count on it reading as null after this.
        delete m_tip;
    } else if (parentWidget()) {
        if (!m_tip)
            m_tip = new ProblemTip(parentWidget());
        // The text goes in before placeTip(), which sizes the note to it.
        m_tip->setText(problem);
        m_tip->setAccessibleName(problem);
        placeTip();
        m_tip->show();
        m_tip->raise();
    }
    update();
}

QWidget* LotPriceField::problemTip() const
{
    return m_tip;
}

void LotPriceField::placeTip()
{
    if (!m_tip)
        return;
    m_tip->adjustSize();
    // Under the field, right edges aligned, kept inside the list.
    const QRect area = parentWidget()->rect();
    // QRect::right() is left + width - 1, hence the + 1: a field ending at 179 and a note 120 wide
    // give x = 60. The inner std::max keeps the clamp's bounds in order when the note is wider
    // than the list.
    int x = geometry().right() - m_tip->width() + 1;
    x = std::clamp(x, area.left(), std::max(area.left(), area.right() - m_tip->width()));
    // Goes 4 below the field, or 4 above it when the bottom would be crossed.
    int y = geometry().bottom() + 4;
    if (y + m_tip->height() > area.bottom())
        y = geometry().top() - 4 - m_tip->height();
    m_tip->move(x, y);
}

void LotPriceField::moveEvent(QMoveEvent* event)
{
    QLineEdit::moveEvent(event);
    placeTip();
}

void LotPriceField::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    placeTip();
}

void LotPriceField::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before QLineEdit opens its own on the same widget; the
        // text is then drawn over the background.
        QPainter painter(this);
        const bool refused = !m_problem.isEmpty();
        FocusRing::paintWell(painter, QRectF(rect()), kRadius,
                             refused ? Palette::withOpacity(Palette::red(), 0.12) : Palette::fillStrong(),
                             refused ? Palette::red() : Palette::withOpacity(Palette::blue(), 0.45), hasFocus());
    }
    QLineEdit::paintEvent(event);
}
