#pragma once

#include <QSyntaxHighlighter>

// Marks every `{…}` left in the composer's text on an amber ground, so a template variable the
// seller forgot to fill in stands out before the message goes.
class ComposerPlaceholderHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    explicit ComposerPlaceholderHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;
};
