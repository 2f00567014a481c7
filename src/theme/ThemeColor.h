#pragma once

#include "theme/Palette.h"

#include <QColor>
#include <QString>

// A colour reference that is resolved at paint time: a palette name, the account accent, or a
// fixed colour. Components keep a ThemeColor rather than a QColor so that they follow a switch of the
// appearance or the accent without being rebuilt.
class ThemeColor {
public:
    ThemeColor() = default;
    ThemeColor(Palette::Role role) : m_kind(Kind::Role), m_role(role) {}  // NOLINT: implicit on purpose
    ThemeColor(const QColor& color) : m_kind(Kind::Fixed), m_color(color) {}  // NOLINT

    static ThemeColor accent() { return ThemeColor(Kind::Accent); }
    // Reads a tint as the store names it: a palette name ("green", "textSecondary"), the account
    // accent ("accent", "accountAccent"), an accent identifier ("rose") or a hex text. An empty or
    // unknown word gives the account accent, which is what the store means by an unnamed tint.
    static ThemeColor named(const QString& name);

    QColor color() const;
    QColor color(qreal opacity) const { return Palette::withOpacity(color(), opacity); }

    bool operator==(const ThemeColor&) const = default;

private:
    enum class Kind { Role, Accent, Fixed };
    explicit ThemeColor(Kind kind) : m_kind(kind) {}

    Kind m_kind = Kind::Accent;
    Palette::Role m_role = Palette::Role::text;
    QColor m_color;
};
