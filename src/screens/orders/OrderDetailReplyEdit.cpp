/*
 * Puts a frameless plain text editor on a field that the outer widget paints. The editor owns the
 * text and the keyboard focus, while this class draws the background and outline, forwards
 * textChanged() and hands out the content through text(). Colours are applied at construction and
 * again on every palette change.
 */
#include "screens/orders/OrderDetailReplyEdit.h"

#include "theme/FocusRing.h"
#include "theme/Fonts.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"

#include <QEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

OrderDetailReplyEdit::OrderDetailReplyEdit(QWidget* parent) : QWidget(parent), m_edit(new QPlainTextEdit(this))
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_edit->setObjectName(QStringLiteral("orderReplyEdit"));
    m_edit->setAccessibleName(QStringLiteral("Ответ на отзыв"));
    m_edit->setFont(Fonts::text(12));
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->setTabChangesFocus(true);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_edit->document()->setDocumentMargin(0);
    // Together with the transparent base colour in applyColours(), this lets the painted field
    // show through the editor.
    m_edit->viewport()->setAutoFillBackground(false);
    m_edit->setAutoFillBackground(false);
    m_edit->installEventFilter(this);
    // Focus given to the box goes on to the editor inside it.
    setFocusProxy(m_edit);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kInset, kInset, kInset, kInset);
    layout->addWidget(m_edit);

    connect(m_edit, &QPlainTextEdit::textChanged, this, &OrderDetailReplyEdit::textChanged);
    connect(&Palette::instance(), &Palette::changed, this, &OrderDetailReplyEdit::applyColours);
    applyColours();
}

QString OrderDetailReplyEdit::text() const
{
    // toPlainText() would turn no-break spaces into plain ones, which the send rule then trims;
    // the raw text keeps what was typed, with the editor's own line separators as line breaks.
    QString text = m_edit->document()->toRawText();
    // Raw text separates paragraphs with U+2029 and breaks within a paragraph with U+2028. Both
    // become a newline, so paragraphs "a" and "b" are returned as "a\nb".
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

void OrderDetailReplyEdit::applyColours()
{
    // Starts from the editor's current palette so that the roles not set here keep their colours.
    QPalette colours = m_edit->palette();
    colours.setColor(QPalette::Text, Palette::text());
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::PlaceholderText, Palette::textMuted());
    m_edit->setPalette(colours);
    update();
}

bool OrderDetailReplyEdit::eventFilter(QObject* watched, QEvent* event)
{
    // The focus events go to the editor, not to this widget, so the outline would stay stale
    // without this repaint. The event itself is passed on and not consumed.
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

void OrderDetailReplyEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    FocusRing::paintWell(painter, QRectF(rect()), kRadius, Palette::fill(), Palette::stroke(), m_edit->hasFocus());
}
