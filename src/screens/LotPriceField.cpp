/*
 * Implements an in-place price editor, with the conversions between a number and its text. The
 * line edit's own background is made transparent, and a rounded one is painted beneath the text.
 * format() and parse() are static and take the locale as a parameter, so they work without a
 * widget.
 */
#include "screens/LotPriceField.h"

#include "theme/Fonts.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"

#include <QPainter>

#include <cmath>

LotPriceField::LotPriceField(QWidget* parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("lotPriceField"));
    setFrame(false);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // This font() is the class's own static function, which hides QWidget::font().
    setFont(font());
    // QLineEdit keeps a 2-pixel margin of its own; together they put the text where the painted
    // field shows it.
    setTextMargins(int(kPadX) - 2, 0, int(kPadX) - 2, 0);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, Palette::text());
    colours.setColor(QPalette::Highlight, Palette::withOpacity(Palette::blue(), 0.35));
    colours.setColor(QPalette::HighlightedText, Palette::text());
    setPalette(colours);
}

QFont LotPriceField::font()
{
    return Fonts::rounded(12, QFont::DemiBold);
}

QString LotPriceField::format(double price, const QLocale& locale)
{
    if (!std::isfinite(price))
        return locale.toString(0);
    // Two decimals are written first and then trimmed. "99.50" loses one zero and becomes "99.5";
    // "12.00" loses both, and the bare decimal point goes as well, leaving "12".
    QString text = locale.toString(price, 'f', 2);
    const QString point = locale.decimalPoint();
    const qsizetype dot = text.indexOf(point);
    if (dot >= 0) {
        qsizetype end = text.size();
        while (end > dot && text.at(end - 1) == QLatin1Char('0'))
            --end;
        if (end == dot + point.size())
            end = dot;
        text.truncate(end);
    }
    return text;
}

std::optional<double> LotPriceField::parse(const QString& text, const QLocale& locale)
{
    // A conversion can report success and still yield infinity or NaN, so both tests are needed.
    const auto finite = [](double value, bool ok) { return ok && std::isfinite(value); };
    bool ok = false;
    const QString trimmed = text.trimmed();
    double value = locale.toDouble(trimmed, &ok);
    if (finite(value, ok))
        return value;
    // Spaces of any kind are group separators to a reader; the locale's own may be another one.
    QString compact;
    for (const QChar c : trimmed)
        if (!c.isSpace() && c != QChar(0x202F) && c != QChar(0x00A0))
            compact.append(c);
    value = locale.toDouble(compact, &ok);
    if (finite(value, ok))
        return value;
    // Last attempt: if the locale rejected "99,5", the comma becomes a point and the C locale
    // reads 99.5. A text left with two points, such as "1.200.50", fails here and gives nothing.
    compact.replace(QLatin1Char(','), QLatin1Char('.'));
    value = QLocale::c().toDouble(compact, &ok);
    if (finite(value, ok))
        return value;
    return std::nullopt;
}

void LotPriceField::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before the base class opens its own on the same
        // widget; two painters may not be active on it at once.
        QPainter painter(this);
        Shapes::fillAndStroke(painter, QRectF(rect()), kRadius, Palette::fillStrong(),
                              Palette::withOpacity(Palette::blue(), 0.45));
    }
    QLineEdit::paintEvent(event);
}
