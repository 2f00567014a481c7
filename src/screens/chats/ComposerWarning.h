#pragma once

#include <QWidget>

// The composer's amber note: a warning symbol and a line of text on a pale amber band. It stays
// until the seller acts on it (sends anyway, or changes the text).
class ComposerWarning : public QWidget {
    Q_OBJECT

public:
    explicit ComposerWarning(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};
