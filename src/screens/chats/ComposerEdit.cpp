#include "screens/chats/ComposerEdit.h"

#include "theme/Fonts.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QTextBlock>

#include <algorithm>
#include <cmath>

ComposerEdit::ComposerEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("composer"));
    setFont(Fonts::text(12.5));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    document()->setDocumentMargin(0);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, &ComposerEdit::fit);
    fit();
}

int ComposerEdit::visualLines() const
{
    // The plain-text layout measures its document in lines, wrapped lines included.
    const qreal lines = document()->documentLayout()->documentSize().height();
    return std::max(kMinLines, int(std::lround(lines)));
}

int ComposerEdit::fittingHeight() const
{
    const int lines = std::clamp(visualLines(), kMinLines, kMaxLines);
    const qreal line = QFontMetricsF(font()).lineSpacing();
    const QMargins margins = contentsMargins();
    return int(std::ceil(lines * line)) + margins.top() + margins.bottom() + 1;
}

QSize ComposerEdit::sizeHint() const
{
    return QSize(QPlainTextEdit::sizeHint().width(), fittingHeight());
}

QSize ComposerEdit::minimumSizeHint() const
{
    return QSize(40, fittingHeight());
}

void ComposerEdit::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    fit();  // a new width can rewrap the text
}

void ComposerEdit::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool sendKeys =
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::ControlModifier;
    const bool templateKeys = event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9 && modifiers == Qt::AltModifier;
    if (sendKeys || templateKeys) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ComposerEdit::fit()
{
    const int height = fittingHeight();
    if (height != this->height() || minimumHeight() != height)
        setFixedHeight(height);
}
