#include "store/PriceInput.h"

#include "model/Fmt.h"

#include <QRegularExpression>

#include <cmath>

namespace PriceInput {

namespace {

bool isGroupSpace(QChar c)
{
    return c.isSpace() || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009);
}

}  // namespace

Verdict check(const QString& text)
{
    QString compact;
    compact.reserve(text.size());
    for (const QChar c : text)
        if (!isGroupSpace(c))
            compact.append(c);
    if (compact.endsWith(u'₽'))
        compact.chop(1);
    if (compact.isEmpty())
        return {std::nullopt, QStringLiteral("Введите цену")};

    // A sign is read (so "-5" is refused for being negative, not for being no number); U+2212 is
    // the minus sign the interface itself writes.
    static const QRegularExpression number(QStringLiteral(R"(^([+\-\x{2212}]?)(\d*)(?:[.,](\d*))?$)"));
    const QRegularExpressionMatch match = number.match(compact);
    const QString whole = match.captured(2);
    const QString decimals = match.captured(3);
    if (!match.hasMatch() || (whole.isEmpty() && decimals.isEmpty()))
        return {std::nullopt, QStringLiteral("Цена должна быть числом")};
    if (decimals.size() > kMaxDecimals)
        return {std::nullopt, QStringLiteral("Не больше двух знаков после запятой")};

    const bool negative = !match.captured(1).isEmpty() && match.captured(1) != u"+";
    const QString tooHigh = QStringLiteral("Цена не может быть больше 1 000 000 ₽");
    // A number too long to convert is a number all the same, and its size is what is wrong
    // with it: more than seven digits before the mark, leading zeros aside, is above the limit.
    qsizetype leadingZeros = 0;
    while (leadingZeros < whole.size() && whole.at(leadingZeros) == u'0')
        ++leadingZeros;
    if (whole.size() - leadingZeros > 7)
        return {std::nullopt, negative ? QStringLiteral("Цена должна быть больше нуля") : tooHigh};

    bool ok = false;
    double value = QString(whole.isEmpty() ? QStringLiteral("0") : whole)
                       .append(u'.')
                       .append(decimals.isEmpty() ? QStringLiteral("0") : decimals)
                       .toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return {std::nullopt, QStringLiteral("Цена должна быть числом")};
    if (negative)
        value = -value;
    if (value <= 0)
        return {std::nullopt, QStringLiteral("Цена должна быть больше нуля")};
    if (value > kMaxPrice)
        return {std::nullopt, tooHigh};
    return {value, {}};
}

QString format(double price)
{
    if (!std::isfinite(price))
        return QStringLiteral("0");
    const double cents = std::round(std::fabs(price) * 100.0);
    // Keeps the conversion to qint64 below within range.
    if (cents >= 9.0e17)
        return QStringLiteral("0");
    const qint64 whole = qint64(cents) / 100;
    const int fraction = int(qint64(cents) % 100);
    QString text = Fmt::groupDigits(whole);
    if (fraction != 0) {
        text += u',';
        // 12.5 leaves fraction 50 and gives "12,5"; 12.05 leaves 5, padded to "12,05".
        text += fraction % 10 == 0 ? QString::number(fraction / 10)
                                   : QStringLiteral("%1").arg(fraction, 2, 10, QChar(u'0'));
    }
    // Tested after rounding, so -0.001 shows as "0" without a minus.
    if (price < 0 && (whole != 0 || fraction != 0))
        text.prepend(u'−');
    return text;
}

}  // namespace PriceInput
