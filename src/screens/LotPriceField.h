#pragma once

#include <QLineEdit>
#include <QLocale>

#include <optional>

// The price editor of a lot row, opened in place over the painted field. It looks like the field
// it replaces: the number right-aligned on a rounded background.
class LotPriceField : public QLineEdit {
    Q_OBJECT

public:
    explicit LotPriceField(QWidget* parent = nullptr);

    // The price as a decimal number in the user's locale, without trailing zeros ("1200", "99.5").
    static QString format(double price, const QLocale& locale = QLocale());
    // What the user typed, read in the user's locale; group separators and spaces are ignored and
    // a decimal point or comma both work. Nothing for text that is no finite number.
    static std::optional<double> parse(const QString& text, const QLocale& locale = QLocale());

    static QFont font();

    static constexpr qreal kTextWidth = 66;
    static constexpr qreal kPadX = 7;
    static constexpr qreal kPadY = 4;
    static constexpr qreal kRadius = 7;

protected:
    void paintEvent(QPaintEvent* event) override;
};
