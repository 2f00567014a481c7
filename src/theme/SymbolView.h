#pragma once

#include "theme/ThemeColor.h"

#include <QWidget>

// A symbol of the icon set, or a plain round dot when no symbol is named, in a themed colour:
// the small markers that lead a line of text (a star before a rating, a status dot).
class SymbolView : public QWidget {
    Q_OBJECT

public:
    // `size` is the symbol's point size, or the dot's diameter.
    explicit SymbolView(const QString& symbol, qreal size, ThemeColor tint, QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    ThemeColor tint() const { return m_tint; }
    void setSymbol(const QString& symbol);
    void setTint(ThemeColor tint);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    qreal m_size;
    ThemeColor m_tint;
};
