/*
 * Wraps a plain text edit in a widget that paints the rounded background and focus ring around it.
 * Every text change passes through one handler, which refits the height and then reports the edit
 * unless showText() caused it. The height is either fixed by the caller or follows the line count.
 */
#include "widgets/FilledTextEdit.h"

#include "theme/FocusRing.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

FilledTextEdit::FilledTextEdit(const QFont& font, qreal padding, qreal radius, QWidget* parent)
    : QWidget(parent), m_edit(new QPlainTextEdit(this)), m_radius(radius)
{
    m_edit->setFont(font);
    m_edit->setFrameShape(QFrame::NoFrame);
    // Tab moves on to the next control, as in every other field of the form.
    m_edit->setTabChangesFocus(true);
    m_edit->viewport()->setAutoFillBackground(false);
    m_edit->setAutoFillBackground(false);
    // With no document margin, the layout's padding is the only inset fitLines() has to add.
    m_edit->document()->setDocumentMargin(0);
    auto* layout = new QVBoxLayout(this);
    const int p = int(std::lround(padding));
    layout->setContentsMargins(p, p, p, p);
    layout->addWidget(m_edit);
    setFocusProxy(m_edit);
    applyColours();
    connect(&Palette::instance(), &Palette::changed, this, &FilledTextEdit::applyColours);
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
        fitLines();
        if (!m_showing)
            Q_EMIT textEdited(m_edit->toPlainText());
    });
    m_edit->installEventFilter(this);
}

QString FilledTextEdit::text() const
{
    return m_edit->toPlainText();
}

void FilledTextEdit::showText(const QString& text)
{
    if (m_edit->toPlainText() == text || m_edit->hasFocus())
        return;
    // setPlainText() emits textChanged before it returns, so the flag covers exactly that signal:
    // the height is refitted, but textEdited stays silent.
    m_showing = true;
    m_edit->setPlainText(text);
    m_showing = false;
}

void FilledTextEdit::setPlaceholderText(const QString& text)
{
    m_edit->setPlaceholderText(text);
    m_edit->setAccessibleDescription(text);
}

void FilledTextEdit::setFixedEditorHeight(int height)
{
    // A most of zero switches fitLines() off; otherwise the next text change would overwrite the
    // fixed height.
    m_leastLines = m_mostLines = 0;
    setFixedHeight(height);
}

void FilledTextEdit::setLineRange(int least, int most)
{
    m_leastLines = least;
    m_mostLines = most;
    fitLines();
}

void FilledTextEdit::fitLines()
{
    if (m_mostLines <= 0)
        return;
    const qreal line = QFontMetricsF(m_edit->font()).lineSpacing();
    // The plain-text layout measures its height in lines.
    const qreal content = m_edit->document()->documentLayout()->documentSize().height();
    // least must not exceed most, as std::clamp requires. For example, 3 lines in a range of 2 to
    // 6 stay 3; at 17.5 spacing and padding 8 the height is 53 + 16 + 2 = 71.
    const int lines = std::clamp(int(std::ceil(content)), m_leastLines, m_mostLines);
    const QMargins margins = layout()->contentsMargins();
    setFixedHeight(int(std::ceil(lines * line)) + margins.top() + margins.bottom() + 2);
}

bool FilledTextEdit::eventFilter(QObject* watched, QEvent* event)
{
    // Focus lands on the inner editor, but the ring is painted by this widget, which has to be
    // repainted separately. The event itself is passed on.
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

void FilledTextEdit::applyColours()
{
    QPalette colours = m_edit->palette();
    colours.setColor(QPalette::Text, Palette::text());
    colours.setColor(QPalette::PlaceholderText, Palette::textMuted());
    colours.setColor(QPalette::Base, Qt::transparent);
    m_edit->setPalette(colours);
    update();
}

void FilledTextEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    FocusRing::paintWell(painter, QRectF(rect()), m_radius, Palette::fill(), Palette::stroke(), m_edit->hasFocus());
}
