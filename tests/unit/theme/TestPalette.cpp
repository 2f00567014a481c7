// Colours: reading hex texts, the two appearances of every named colour, the accents, the theme
// rule and tints named the way the store names them.

#include "theme/Palette.h"
#include "theme/ThemeColor.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// Checks how Palette and ThemeColor turn hex texts, role names, accent identifiers and theme names
// into colours. Expected values are built with small local helpers, and readability is judged by a
// contrast ratio computed here rather than taken from the palette. The appearance and the accent
// are state shared by the whole process, so tests that change them hold an AppearanceGuard.
// Colours are compared through rgba(), that is, as 8-bit channels with alpha.
QColor rgba(int r, int g, int b, int a = 255)
{
    return QColor(r, g, b, a);
}

// Turns each sRGB channel from 0..1 into linear light and weights it; the weights add up to 1, so
// white gives 1 and black 0. Alpha plays no part, which is why lightTextsReachAA insists on an
// opaque background.
double luminance(const QColor& color)
{
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

// The lighter colour goes on top, so the order of arguments does not matter and the ratio is at
// least 1. The 0.05 keeps the divisor above zero: black and white give 1.05 / 0.05 = 21.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Restores the light appearance and the default accent after each case.
struct AppearanceGuard {
    // A failing QCOMPARE returns early from the test, and a destructor runs on that way out too,
    // so the next row still starts clean. It sets fixed values, not the ones found at
    // construction.
    ~AppearanceGuard()
    {
        Palette::setAppearance(Appearance::Light);
        Palette::setAccentId(QStringLiteral("funpay"));
    }
};

} // namespace

class TestPalette : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // No desktop here: "system" has no portal to ask and falls back to light.
    void initTestCase() { qunsetenv("DBUS_SESSION_BUS_ADDRESS"); }

    // The rows describe one reading: trim white space, drop a single #, then read hex digits up to
    // the first other character. Eight characters mean RRGGBBAA; otherwise the low 24 bits are an
    // opaque RRGGBB. None of these texts is refused, and one with no leading digit gives opaque
    // black.
    void readsHexTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("expected");

        QTest::newRow("RRGGBBAA with #") << "#FFFFFF12" << rgba(255, 255, 255, 0x12);
        QTest::newRow("RRGGBB without #") << "FFFFFF" << rgba(255, 255, 255);
        QTest::newRow("opaque blue") << "#4384D0" << rgba(0x43, 0x84, 0xD0);
        QTest::newRow("lower-case digits") << "#e8618c" << rgba(0xE8, 0x61, 0x8C);
        QTest::newRow("surrounding spaces") << "  #4384D0  " << rgba(0x43, 0x84, 0xD0);
        QTest::newRow("trailing line break") << "#4384D0\n" << rgba(0x43, 0x84, 0xD0);
        QTest::newRow("tabs and CRLF") << "\t#4384D0\r\n" << rgba(0x43, 0x84, 0xD0);
        QTest::newRow("empty") << "" << rgba(0, 0, 0);
        QTest::newRow("only #") << "#" << rgba(0, 0, 0);
        QTest::newRow("not hex at all") << "zebra" << rgba(0, 0, 0);
        QTest::newRow("seven digits: low 24 bits") << "1234567" << rgba(0x23, 0x45, 0x67);
        QTest::newRow("three digits are a number, not shorthand") << "#FFF" << rgba(0, 0x0F, 0xFF);
        QTest::newRow("digits stop at a non-digit") << "12G456" << rgba(0, 0, 0x12);
        // Length is judged on characters, not digits: eight of them select RRGGBBAA, though the
        // digits read are FFFFFF1. That is 0x0FFFFFF1, hence red 0F, green FF, blue FF and alpha
        // F1.
        QTest::newRow("eight characters count, digits stop early") << "FFFFFF1Z" << rgba(0x0F, 0xFF, 0xFF, 0xF1);
        QTest::newRow("only one # is dropped") << "##FFFFFF" << rgba(0, 0, 0);
        // Twenty hex digits are more than 64 bits can hold. The last six must still decide the
        // colour; a value that stopped at its maximum would give FFFFFF instead.
        QTest::newRow("overlong text still gives a colour") << "FFFFFFFFFFFFFFFFFF00" << rgba(0xFF, 0xFF, 0x00);
        QTest::newRow("transparent black") << "#00000000" << rgba(0, 0, 0, 0);
    }

    void readsHexTexts()
    {
        QFETCH(QString, text);
        QFETCH(QColor, expected);
        const QColor color = Palette::fromHex(text);
        // An invalid QColor also reads as opaque black through rgba(), so without this check it
        // would pass in the rows that expect black.
        QVERIFY(color.isValid());
        QCOMPARE(color.rgba(), expected.rgba());
    }

    // Written out independently of the palette's own table, so a typo in either shows.
    void namedColoursInBothAppearances_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("dark");
        QTest::addColumn<QColor>("light");

        QTest::newRow("bg") << "bg" << rgba(0x0A, 0x14, 0x20) << rgba(0xFF, 0xFF, 0xFF);
        QTest::newRow("bgSoft") << "bgSoft" << rgba(0x0D, 0x19, 0x28) << rgba(0xF7, 0xF8, 0xFA);
        QTest::newRow("panel") << "panel" << rgba(0x11, 0x1F, 0x31) << rgba(0xFF, 0xFF, 0xFF);
        QTest::newRow("panelHi") << "panelHi" << rgba(0x17, 0x28, 0x40) << rgba(0xF5, 0xF7, 0xFA);
        QTest::newRow("stroke") << "stroke" << rgba(255, 255, 255, 0x12) << rgba(0xE6, 0xE8, 0xEC);
        QTest::newRow("strokeHi") << "strokeHi" << rgba(255, 255, 255, 0x1F) << rgba(0xD8, 0xDD, 0xE5);
        QTest::newRow("text") << "text" << rgba(0xE9, 0xF0, 0xFA) << rgba(0x22, 0x22, 0x22);
        QTest::newRow("textSecondary") << "textSecondary" << rgba(0x9D, 0xB2, 0xCC) << rgba(0x5F, 0x6B, 0x7A);
        QTest::newRow("textMuted") << "textMuted" << rgba(0x6D, 0x82, 0x9D) << rgba(0x65, 0x72, 0x89);
        QTest::newRow("green") << "green" << rgba(0x7E, 0xD3, 0x20) << rgba(0x5F, 0xA8, 0x00);
        QTest::newRow("amber") << "amber" << rgba(0xF5, 0xA6, 0x23) << rgba(0xD9, 0x8A, 0x00);
        QTest::newRow("red") << "red" << rgba(0xF0, 0x4B, 0x4B) << rgba(0xD0, 0x01, 0x1B);
        QTest::newRow("blue") << "blue" << rgba(0x57, 0xA0, 0xEA) << rgba(0x43, 0x84, 0xD0);
        QTest::newRow("fill") << "fill" << rgba(255, 255, 255, 0x0D) << rgba(0, 0, 0, 0x0A);
        QTest::newRow("fillStrong") << "fillStrong" << rgba(255, 255, 255, 0x17) << rgba(0, 0, 0, 0x12);
        // In light this is darker than amber, and lightTextsReachAA depends on it: white reaches
        // about 4.6:1 here, but would reach about 2.8:1 on the light amber D98A00.
        QTest::newRow("amberFill") << "amberFill" << rgba(0xF5, 0xA6, 0x23) << rgba(0xA3, 0x68, 0x07);
    }

    void namedColoursInBothAppearances()
    {
        QFETCH(QString, name);
        QFETCH(QColor, dark);
        QFETCH(QColor, light);
        AppearanceGuard guard;

        // The lookup must work in both directions. The two-argument color() names its appearance
        // and ignores the current one, so these checks come before any switch.
        const auto role = Palette::roleNamed(name);
        QVERIFY(role.has_value());
        QCOMPARE(Palette::roleName(*role), name);
        QCOMPARE(Palette::color(*role, Appearance::Dark).rgba(), dark.rgba());
        QCOMPARE(Palette::color(*role, Appearance::Light).rgba(), light.rgba());

        // The current appearance picks the value, and a tint named like the colour follows it.
        Palette::setAppearance(Appearance::Dark);
        QCOMPARE(Palette::color(*role).rgba(), dark.rgba());
        QCOMPARE(ThemeColor::named(name).color().rgba(), dark.rgba());
        Palette::setAppearance(Appearance::Light);
        QCOMPARE(Palette::color(*role).rgba(), light.rgba());
        QCOMPARE(ThemeColor::named(name).color().rgba(), light.rgba());
    }

    // The count is written by hand and equals the number of rows in
    // namedColoursInBothAppearances_data, where the values themselves are checked. A new role
    // fails here, a reminder to add its row there as well.
    void everyRoleHasANameAndTwoValues()
    {
        const QList<Palette::Role> roles = Palette::roles();
        QCOMPARE(roles.size(), 16);
        QSet<QString> names;
        for (const Palette::Role role : roles) {
            names.insert(Palette::roleName(role));
            QCOMPARE(Palette::roleNamed(Palette::roleName(role)), std::optional(role));
        }
        // A set drops duplicates, so equal sizes mean that no two roles share a name.
        QCOMPARE(names.size(), roles.size());
        QCOMPARE(Palette::roleNamed(u"Bg"), std::nullopt);
    }

    // WCAG's contrast ratio, computed here from the relative luminance of sRGB colours, so the
    // light palette's readable texts are checked against the surfaces they sit on.
    void lightTextsReachAA_data()
    {
        QTest::addColumn<QString>("foreground");
        QTest::addColumn<QString>("background");

        for (const char* surface : {"bg", "bgSoft", "panel", "panelHi"}) {
            for (const char* text : {"text", "textSecondary", "textMuted"})
                QTest::addRow("%s on %s", text, surface) << text << surface;
        }
        QTest::newRow("white on the unread badge") << "#FFFFFF"
                                                   << "amberFill";
    }

    void lightTextsReachAA()
    {
        QFETCH(QString, foreground);
        QFETCH(QString, background);
        // Tries a role name first and then hex text, so the badge row can pair "#FFFFFF" with a
        // role. The light values are asked for outright, which makes the current appearance
        // irrelevant here.
        const auto resolve = [](const QString& name) {
            const auto role = Palette::roleNamed(name);
            return role ? Palette::color(*role, Appearance::Light) : Palette::fromHex(name);
        };
        const QColor front = resolve(foreground);
        const QColor back = resolve(background);
        QCOMPARE(back.alpha(), 255);
        const double ratio = contrast(front, back);
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1:1").arg(ratio, 0, 'f', 2)));
    }

    void contrastRatioMatchesKnownPairs()
    {
        // Compared as whole hundredths, so tiny floating-point errors cannot decide the result: 21
        // becomes 2100, and a colour on itself gives 100.
        QCOMPARE(qRound(contrast(Qt::black, Qt::white) * 100), 2100);
        QCOMPARE(qRound(contrast(Qt::white, Qt::white) * 100), 100);
        // The light muted text before it was darkened: the fault this guards against.
        QVERIFY(contrast(rgba(0x98, 0xA2, 0xB3), Qt::white) < 3.0);
    }

    // The first text is the one for dark and the second the one for light, the reverse of the
    // order in the name.
    void lightDarkPicksByAppearance()
    {
        QCOMPARE(Palette::lightDark(u"#000000", u"#FFFFFF", Appearance::Dark).rgba(), rgba(0, 0, 0).rgba());
        QCOMPARE(Palette::lightDark(u"#000000", u"#FFFFFF", Appearance::Light).rgba(), rgba(255, 255, 255).rgba());
    }

    void switchingAppearanceAnnouncesOnce()
    {
        AppearanceGuard guard;
        // Brings the palette to light before the spy exists, so a change from whatever state came
        // before is not counted.
        Palette::setAppearance(Appearance::Light);
        QSignalSpy changed(&Palette::instance(), &Palette::changed);
        QCOMPARE(Palette::bg().rgba(), rgba(0xFF, 0xFF, 0xFF).rgba());
        Palette::setAppearance(Appearance::Dark);
        QCOMPARE(Palette::bg().rgba(), rgba(0x0A, 0x14, 0x20).rgba());
        Palette::setAppearance(Appearance::Dark);  // no change, no announcement
        QCOMPARE(changed.size(), 1);
    }

    // Of these texts, the exact "dark" alone gives dark: case and a trailing space matter, and an
    // absent or empty theme means light.
    void themeRule_data()
    {
        QTest::addColumn<std::optional<QString>>("theme");
        QTest::addColumn<bool>("dark");

        QTest::newRow("absent") << std::optional<QString>() << false;
        QTest::newRow("dark") << std::optional<QString>(QStringLiteral("dark")) << true;
        QTest::newRow("Dark") << std::optional<QString>(QStringLiteral("Dark")) << false;
        QTest::newRow("DARK") << std::optional<QString>(QStringLiteral("DARK")) << false;
        QTest::newRow("dark with a space") << std::optional<QString>(QStringLiteral("dark ")) << false;
        // Relies on initTestCase having removed the session bus address; with a portal to ask, the
        // answer could depend on the desktop.
        QTest::newRow("system without a portal") << std::optional<QString>(QStringLiteral("system")) << false;
        QTest::newRow("light") << std::optional<QString>(QStringLiteral("light")) << false;
        QTest::newRow("empty") << std::optional<QString>(QString()) << false;
    }

    void themeRule()
    {
        QFETCH(std::optional<QString>, theme);
        QFETCH(bool, dark);
        QCOMPARE(Palette::appearanceForTheme(theme) == Appearance::Dark, dark);
    }

    void accentTable()
    {
        // Order matters as well as content: the first entry is the fallback for an unknown
        // identifier.
        const QList<Palette::Accent>& accents = Palette::accents();
        QStringList ids;
        QStringList names;
        for (const Palette::Accent& accent : accents) {
            ids << accent.id;
            names << accent.name;
        }
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE(ids, (QStringList{"funpay", "sky", "lime", "orange", "rose"}));
        QCOMPARE(names, (QStringList{"FunPay", "Голубой", "Салатовый", "Оранжевый", "Розовый"}));
    }

    void accentByIdentifier_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QColor>("expected");

        QTest::newRow("funpay") << "funpay" << rgba(0x43, 0x84, 0xD0);
        QTest::newRow("sky") << "sky" << rgba(0x5B, 0xC0, 0xDE);
        QTest::newRow("lime") << "lime" << rgba(0x7E, 0xD3, 0x20);
        QTest::newRow("orange") << "orange" << rgba(0xF5, 0xA6, 0x23);
        QTest::newRow("rose") << "rose" << rgba(0xE8, 0x61, 0x8C);
        QTest::newRow("unknown falls back to the first") << "violet" << rgba(0x43, 0x84, 0xD0);
        QTest::newRow("empty falls back to the first") << "" << rgba(0x43, 0x84, 0xD0);
        QTest::newRow("other case is unknown") << "Rose" << rgba(0x43, 0x84, 0xD0);
    }

    // An unknown identifier can be set as well: after setAccentId("violet") the account accent is
    // 4384D0, the same fallback accentColor() gives.
    void accentByIdentifier()
    {
        QFETCH(QString, id);
        QFETCH(QColor, expected);
        AppearanceGuard guard;
        QCOMPARE(Palette::accentColor(id).rgba(), expected.rgba());

        // The account accent follows the chosen identifier in both appearances.
        Palette::setAccentId(id);
        QCOMPARE(ThemeColor::accent().color().rgba(), expected.rgba());
        Palette::setAppearance(Appearance::Dark);
        QCOMPARE(ThemeColor::accent().color().rgba(), expected.rgba());
    }

    // A name may be a role, an accent identifier or a hex text; what fits none of these takes the
    // account accent.
    void tintsAsTheStoreNamesThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("expected");

        QTest::newRow("palette name") << "amber" << rgba(0xD9, 0x8A, 0x00);
        QTest::newRow("textSecondary") << "textSecondary" << rgba(0x5F, 0x6B, 0x7A);
        QTest::newRow("accent identifier") << "lime" << rgba(0x7E, 0xD3, 0x20);
        QTest::newRow("hex text") << "#112233" << rgba(0x11, 0x22, 0x33);
        QTest::newRow("unknown word means the account accent") << "sparkly" << rgba(0xE8, 0x61, 0x8C);
        QTest::newRow("empty means the account accent") << "" << rgba(0xE8, 0x61, 0x8C);
    }

    void tintsAsTheStoreNamesThem()
    {
        QFETCH(QString, name);
        QFETCH(QColor, expected);
        AppearanceGuard guard;
        Palette::setAppearance(Appearance::Light);
        // Rose is not the first accent, so the fallback rows can tell the chosen accent, E8618C,
        // from the table's own fallback, 4384D0.
        Palette::setAccentId(QStringLiteral("rose"));
        QCOMPARE(ThemeColor::named(name).color().rgba(), expected.rgba());
    }

    // Opacity scales the alpha already there and rounds to the nearest: 255 * 0.5 = 127.5 gives
    // 128. 0x12 is 18, so half is 9, where replacing the alpha would give 128. ThemeColor's factor
    // works alike: 255 * 0.18 = 45.9 gives 46.
    void opacityMultipliesAlpha()
    {
        QCOMPARE(Palette::withOpacity(rgba(10, 20, 30), 0.5).alpha(), 128);
        // A translucent colour keeps getting fainter, never brighter.
        QCOMPARE(Palette::withOpacity(rgba(255, 255, 255, 0x12), 0.5).alpha(), 9);
        QCOMPARE(ThemeColor(rgba(1, 2, 3)).color(0.18).alpha(), 46);
    }
};

QTEST_GUILESS_MAIN(TestPalette)
#include "TestPalette.moc"
