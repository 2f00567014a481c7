/*
 * Turns named roles into colours for the current appearance and keeps the chosen accent. The role
 * colours start as hex text in one table, are parsed once into a light and dark pair per role, and
 * are then read by index. The appearance and the accent identifier live in the single instance
 * behind the static methods. Changing either stores the new value and then emits changed(), so
 * listeners that ask again get the new colours.
 */
#include "theme/Palette.h"

#include "theme/SystemColorScheme.h"

#include <array>

namespace {

struct Entry {
    Palette::Role role;
    const char* name;
    const char* dark;
    const char* light;
};

// The one place where the interface's colours are written down.
constexpr std::array<Entry, 16> kEntries{{
    {Palette::Role::bg, "bg", "#0A1420", "#FFFFFF"},
    {Palette::Role::bgSoft, "bgSoft", "#0D1928", "#F7F8FA"},
    {Palette::Role::panel, "panel", "#111F31", "#FFFFFF"},
    {Palette::Role::panelHi, "panelHi", "#172840", "#F5F7FA"},
    {Palette::Role::stroke, "stroke", "#FFFFFF12", "#E6E8EC"},
    {Palette::Role::strokeHi, "strokeHi", "#FFFFFF1F", "#D8DDE5"},
    {Palette::Role::text, "text", "#E9F0FA", "#222222"},
    {Palette::Role::textSecondary, "textSecondary", "#9DB2CC", "#5F6B7A"},
    // Light muted text and the amber badge under white text are as dark as 4.5:1 contrast (WCAG AA)
    // needs on the light surfaces (white, bgSoft, panelHi); they were #98A2B3 and #F5A623.
    {Palette::Role::textMuted, "textMuted", "#6D829D", "#657289"},
    {Palette::Role::green, "green", "#7ED320", "#5FA800"},
    {Palette::Role::amber, "amber", "#F5A623", "#D98A00"},
    {Palette::Role::red, "red", "#F04B4B", "#D0011B"},
    {Palette::Role::blue, "blue", "#57A0EA", "#4384D0"},
    {Palette::Role::fill, "fill", "#FFFFFF0D", "#0000000A"},
    {Palette::Role::fillStrong, "fillStrong", "#FFFFFF17", "#00000012"},
    {Palette::Role::amberFill, "amberFill", "#F5A623", "#A36807"},
}};

const Entry& entryOf(Palette::Role role)
{
    // The role's number is the index, so kEntries must list the roles in the order of the enum,
    // without gaps. A row in the wrong place would silently give a role its neighbour's colours;
    // color() relies on the same order.
    return kEntries[static_cast<std::size_t>(role)];
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

Palette& Palette::instance()
{
    static Palette* palette = new Palette;  // lives for the whole process, like the window it colours
    return *palette;
}

QColor Palette::fromHex(QStringView text)
{
    QStringView hex = text.trimmed();
    if (hex.startsWith(u'#'))
        hex = hex.mid(1);

    quint64 value = 0;
    // Each digit pushes the earlier ones up by four bits, so "FFF" becomes 0x000FFF and ends as
    // red 0, green 15, blue 255, not as the short form of white.
    for (const QChar c : hex) {
        const int digit = hexDigit(c);
        if (digit < 0)
            break;
        value = (value << 4) | quint64(digit);  // overlong input wraps; it still gives a colour
    }

    const auto byte = [&](int shift) { return int((value >> shift) & 0xFF); };
    // The length counts characters, not the digits that were read. "#FFFFFF12" leaves eight, so it
    // is white with alpha 0x12 = 18. Alpha comes last here, while QColor's own text form puts it
    // first, so these strings cannot be handed to QColor's parser.
    if (hex.size() == 8)
        return QColor(byte(24), byte(16), byte(8), byte(0));
    return QColor(byte(16), byte(8), byte(0), 255);
}

QColor Palette::lightDark(QStringView darkHex, QStringView lightHex, Appearance appearance)
{
    return fromHex(appearance == Appearance::Dark ? darkHex : lightHex);
}

Appearance Palette::appearanceForTheme(const std::optional<QString>& theme)
{
    // The system preference is read at the moment of the call and returned as a plain value. A
    // missing theme or an unknown text falls through to light.
    if (theme && *theme == QLatin1String("system"))
        return SystemColorScheme::instance().prefersDark() ? Appearance::Dark : Appearance::Light;
    return theme && *theme == QLatin1String("dark") ? Appearance::Dark : Appearance::Light;
}

Appearance Palette::appearance()
{
    return instance().m_appearance;
}

void Palette::setAppearance(Appearance appearance)
{
    Palette& self = instance();
    // Setting the same value again is silent, which spares the listeners a needless repaint.
    if (self.m_appearance == appearance)
        return;
    // Stored before the signal, because directly connected slots run during the emit and read
    // appearance() there.
    self.m_appearance = appearance;
    Q_EMIT self.changed();
}

QColor Palette::color(Role role)
{
    return color(role, appearance());
}

QColor Palette::color(Role role, Appearance appearance)
{
    // Parsed once per role and appearance: paint code asks for colours on every frame.
    static const auto table = [] {
        // Column 0 is light and column 1 is dark; the lookup in the return statement depends on
        // that order.
        std::array<std::array<QColor, 2>, kEntries.size()> t;
        for (std::size_t i = 0; i < kEntries.size(); ++i) {
            t[i][0] = fromHex(QString::fromLatin1(kEntries[i].light));
            t[i][1] = fromHex(QString::fromLatin1(kEntries[i].dark));
        }
        return t;
    }();
    return table[static_cast<std::size_t>(role)][appearance == Appearance::Dark ? 1 : 0];
}

QString Palette::darkHex(Role role)
{
    return QLatin1String(entryOf(role).dark);
}

QString Palette::lightHex(Role role)
{
    return QLatin1String(entryOf(role).light);
}

QString Palette::roleName(Role role)
{
    return QLatin1String(entryOf(role).name);
}

std::optional<Palette::Role> Palette::roleNamed(QStringView name)
{
    for (const Entry& entry : kEntries) {
        if (name == QLatin1String(entry.name))
            return entry.role;
    }
    return std::nullopt;
}

QList<Palette::Role> Palette::roles()
{
    QList<Role> result;
    for (const Entry& entry : kEntries)
        result.append(entry.role);
    return result;
}

const QList<Palette::Accent>& Palette::accents()
{
    static const QList<Accent> table{
        {QStringLiteral("funpay"), QStringLiteral("FunPay"), fromHex(u"#4384D0")},
        {QStringLiteral("sky"), QStringLiteral("Голубой"), fromHex(u"#5BC0DE")},
        {QStringLiteral("lime"), QStringLiteral("Салатовый"), fromHex(u"#7ED320")},
        {QStringLiteral("orange"), QStringLiteral("Оранжевый"), fromHex(u"#F5A623")},
        {QStringLiteral("rose"), QStringLiteral("Розовый"), fromHex(u"#E8618C")},
    };
    return table;
}

QColor Palette::accentColor(QStringView id)
{
    const QList<Accent>& table = accents();
    for (const Accent& accent : table) {
        if (accent.id == id)
            return accent.color;
    }
    // setAccentId() stores whatever text it gets, so an unknown identifier is resolved only here,
    // to the first entry. The accent table must therefore never be empty.
    return table.first().color;
}

QString Palette::accentId()
{
    return instance().m_accentId;
}

void Palette::setAccentId(const QString& id)
{
    Palette& self = instance();
    if (self.m_accentId == id)
        return;
    self.m_accentId = id;
    Q_EMIT self.changed();
}

QColor Palette::withOpacity(QColor color, qreal opacity)
{
    // The factor scales the alpha already present: 0.5 on a colour with alpha 0.12 gives 0.06, so
    // a translucent colour gets fainter instead of jumping to half opacity.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}
