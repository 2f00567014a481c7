#pragma once

#include <QString>

#include <optional>

// What a seller may type as a lot's price, and how the table writes prices. A typo must never
// reach the marketplace: the editor only hands over a price this check has accepted.
namespace PriceInput {

inline constexpr double kMaxPrice = 1'000'000.0;
inline constexpr int kMaxDecimals = 2;

struct Verdict {
    std::optional<double> price;  // set when the text is acceptable
    QString problem;              // why it is not, in the seller's words; empty when it is

    bool ok() const { return price.has_value(); }
};

// Reads the Russian way and the English way alike: spaces of any kind group digits, a comma or a
// point marks the decimals. Refuses an empty text, a text that is no number, zero or less, more
// than 1 000 000, and more than two decimals.
Verdict check(const QString& text);

// The price as the table shows it, whatever the system locale: digits grouped in threes with a
// plain space (as Fmt::money groups them), a decimal comma, at most two decimals, no trailing zeros.
QString format(double price);

}  // namespace PriceInput
