#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>

#include <optional>

enum class Appearance { Light, Dark };

// The named colours of the interface, each with a dark and a light value, and the account accents.
// Widgets never hold a resolved colour across paints: they ask the palette at paint time (or hold a
// ThemeColor), so switching the appearance repaints everything in the new colours without rebuilding.
class Palette final : public QObject {
    Q_OBJECT

public:
    enum class Role {
        bg,
        bgSoft,
        panel,
        panelHi,
        stroke,
        strokeHi,
        text,
        textSecondary,
        textMuted,
        green,
        amber,
        red,
        blue,
        fill,
        fillStrong,
        amberFill,
    };

    struct Accent {
        QString id;
        QString name;
        QColor color;
    };

    // The one instance; its changed() fires after the appearance or the accent changes.
    static Palette& instance();

    // Reads "#RRGGBB", "RRGGBB", "#RRGGBBAA" and anything malformed (which gives some colour, never
    // an error): the text is trimmed, one leading "#" dropped, hex digits read up to the first
    // non-digit; exactly eight characters mean RRGGBBAA, otherwise the low 24 bits are RRGGBB.
    static QColor fromHex(QStringView text);
    // A colour given as two hex texts, picked by the appearance.
    static QColor lightDark(QStringView darkHex, QStringView lightHex, Appearance appearance);

    // Only the exact text "dark" selects the dark appearance.
    static Appearance appearanceForTheme(const std::optional<QString>& theme);

    static Appearance appearance();
    static bool isDark() { return appearance() == Appearance::Dark; }
    static void setAppearance(Appearance appearance);

    static QColor color(Role role);
    static QColor color(Role role, Appearance appearance);
    static QString darkHex(Role role);
    static QString lightHex(Role role);
    static QString roleName(Role role);
    static std::optional<Role> roleNamed(QStringView name);
    static QList<Role> roles();

    // The accent table; the first entry is the fallback for an unknown identifier.
    static const QList<Accent>& accents();
    static QColor accentColor(QStringView id);
    static QString accentId();
    static void setAccentId(const QString& id);
    static QColor accountAccent() { return accentColor(accentId()); }

    static QColor bg() { return color(Role::bg); }
    static QColor bgSoft() { return color(Role::bgSoft); }
    static QColor panel() { return color(Role::panel); }
    static QColor panelHi() { return color(Role::panelHi); }
    static QColor stroke() { return color(Role::stroke); }
    static QColor strokeHi() { return color(Role::strokeHi); }
    static QColor text() { return color(Role::text); }
    static QColor textSecondary() { return color(Role::textSecondary); }
    static QColor textMuted() { return color(Role::textMuted); }
    static QColor green() { return color(Role::green); }
    static QColor amber() { return color(Role::amber); }
    static QColor red() { return color(Role::red); }
    static QColor blue() { return color(Role::blue); }
    static QColor fill() { return color(Role::fill); }
    static QColor fillStrong() { return color(Role::fillStrong); }
    static QColor amberFill() { return color(Role::amberFill); }

    // `color` with its alpha multiplied by `opacity` (the "tint at 18 %" of the designs).
    static QColor withOpacity(QColor color, qreal opacity);

Q_SIGNALS:
    void changed();

private:
    Palette() = default;

    Appearance m_appearance = Appearance::Light;
    QString m_accentId = QStringLiteral("funpay");
};
