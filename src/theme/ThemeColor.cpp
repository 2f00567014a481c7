/*
 * Turns a stored name into a colour reference, and that reference into a concrete colour on each
 * request.
 */
#include "theme/ThemeColor.h"

ThemeColor ThemeColor::named(const QString& name)
{
    // Palette names are tried first, so they win over an accent with the same identifier.
    if (const auto role = Palette::roleNamed(name))
        return ThemeColor(*role);
    if (name.startsWith(u'#'))
        return ThemeColor(Palette::fromHex(name));
    for (const Palette::Accent& accent : Palette::accents()) {
        if (accent.id == name)
            return ThemeColor(accent.color);
    }
    return accent();
}

QColor ThemeColor::color() const
{
    switch (m_kind) {
    case Kind::Role:
        return Palette::color(m_role);
    case Kind::Accent:
        return Palette::accountAccent();
    case Kind::Fixed:
        break;
    }
    return m_color;
}
