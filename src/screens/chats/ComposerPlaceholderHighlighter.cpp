/*
 * Tints the placeholder spans that TemplatePlaceholders finds in a text block, and highlights the
 * whole document again on a palette change, since the formats applied earlier hold the old amber.
 */
#include "screens/chats/ComposerPlaceholderHighlighter.h"

#include "store/TemplatePlaceholders.h"
#include "theme/Palette.h"

#include <QTextCharFormat>

ComposerPlaceholderHighlighter::ComposerPlaceholderHighlighter(QTextDocument* document) : QSyntaxHighlighter(document)
{
    connect(&Palette::instance(), &Palette::changed, this, &QSyntaxHighlighter::rehighlight);
}

void ComposerPlaceholderHighlighter::highlightBlock(const QString& text)
{
    QTextCharFormat format;
    format.setBackground(Palette::withOpacity(Palette::amber(), 0.28));
    format.setFontWeight(QFont::DemiBold);
    for (const TemplatePlaceholders::Span& span : TemplatePlaceholders::spans(text))
        setFormat(int(span.start), int(span.length), format);
}
