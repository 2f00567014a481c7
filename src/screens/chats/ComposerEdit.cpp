/*
 * A plain-text field that sets its own height from its wrapped lines and limits what is put into
 * it. Changes of document size and of width both lead to one fitting method, which fixes the
 * height between the minimum and maximum line counts. Key presses, input methods and pastes arrive
 * by separate routes, so each is checked against the same remaining room: a key that doesn't fit
 * is swallowed, while longer text is cut.
 */
#include "screens/chats/ComposerEdit.h"

#include "store/AppStore.h"
#include "theme/Fonts.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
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
    // Tab moves the focus on instead of being typed, so the field stays a passing point in the
    // screen's Tab order.
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // With no document margin, the height is just the lines plus the widget's own margins, as
    // fittingHeight reckons it.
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

// With a line spacing of 18.4, three lines make 55.2, rounded up to 56, plus the margins and one
// spare pixel. Nine lines are counted as six, and the rest is reached by scrolling.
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
    // This can't loop: fit() changes nothing once the height is right.
    fit();  // a new width can rewrap the text
}

void ComposerEdit::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is removed so that Ctrl with the keypad's Enter, or Alt with a keypad digit,
    // matches the exact comparisons below.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool sendKeys =
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::ControlModifier;
    const bool templateKeys = event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9 && modifiers == Qt::AltModifier;
    if (sendKeys || templateKeys) {
        event->accept();
        return;
    }
    // At the limit a key that writes does nothing; keys that move, delete or copy still work.
    const QString text = event->text();
    // Return gives "\r", which isn't printable, so it is named separately. Keys with Ctrl alone
    // pass through, leaving a paste to be cut in insertFromMimeData.
    const bool writes =
        !text.isEmpty() && (text.at(0).isPrint() || text.at(0) == u'\r') && modifiers != Qt::ControlModifier;
    if (writes && qsizetype(text.size()) > room()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

qsizetype ComposerEdit::room() const
{
    const QTextCursor cursor = textCursor();
    // characterCount() includes the document's closing paragraph mark, hence the minus one. If the
    // limit is 20 000, a text of 19 995 with 10 selected counts as 19 985 and leaves room for 15.
    const qsizetype held = document()->characterCount() - 1 - (cursor.selectionEnd() - cursor.selectionStart());
    return std::max<qsizetype>(0, AppStore::kComposerMaxLength - held);
}

void ComposerEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const qsizetype room = this->room();
    if (event->commitString().size() > room) {
        // The event is rebuilt with a shortened commit string; the preedit text, attributes and
        // replacement range are carried over so that composition goes on as before.
        QInputMethodEvent cut(event->preeditString(), event->attributes());
        cut.setCommitString(AppStore::fitComposer(event->commitString(), room), event->replacementStart(),
                            event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&cut);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void ComposerEdit::insertFromMimeData(const QMimeData* source)
{
    if (source == nullptr || !source->hasText())
        return;
    // The room is taken before the insertion, while the selection about to be replaced still
    // counts as free.
    insertPlainText(AppStore::fitComposer(source->text(), room()));
    ensureCursorVisible();
}

void ComposerEdit::fit()
{
    const int height = fittingHeight();
    // The minimum is tested too: the height may already match by chance without having been fixed,
    // and the layout could then still change it.
    if (height != this->height() || minimumHeight() != height)
        setFixedHeight(height);
}
