#pragma once

#include <QPlainTextEdit>

// The message field: plain text that grows from one line to six as the seller writes and scrolls
// beyond that, and takes no more than the store's composer limit. Ctrl+Return and Alt+digit belong to the screen's
// shortcuts (send, templates): when no shortcut takes them they are swallowed here rather than typed as a line break or
// a digit.
class ComposerEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit ComposerEdit(QWidget* parent = nullptr);

    // Wrapped lines the text takes now, at least one.
    int visualLines() const;
    // The height the field asks for: its lines, capped at six.
    int fittingHeight() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kMinLines = 1;
    static constexpr int kMaxLines = 6;

    // How much more text the field takes: the store's composer limit less what it holds, the
    // selection aside (typing or pasting replaces it).
    qsizetype room() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    // A paste or a drop is cut to what fits before it goes in: a megabyte laid out in the field
    // would hold the window for seconds.
    void insertFromMimeData(const QMimeData* source) override;

private:
    void fit();
};
