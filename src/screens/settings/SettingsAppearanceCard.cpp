/*
 * Shows the look settings and writes the user's choices back to the store. Data runs in a loop: a
 * picker or swatch asks for a value, a handler stores it through editSettings(), and refresh()
 * copies the stored settings into the controls. The store's state therefore decides what is
 * marked, not the control that was clicked. No store signal is connected here, so a settings
 * change made elsewhere appears once refresh() is called.
 */
#include "screens/settings/SettingsAppearanceCard.h"

#include "screens/settings/SettingsAccentSwatch.h"
#include "store/AppStore.h"
#include "theme/Fonts.h"
#include "theme/Palette.h"
#include "theme/TextLabel.h"
#include "widgets/SegmentedChoice.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The appearance pickers stand alone at the end of a row, so they read a little larger and lift
// the chosen segment.
const SegmentStyle::Options kPickerLook{.fontSize = 11.5,
                                        .chosenWeight = QFont::DemiBold,
                                        .padding = QSizeF(8, 4),
                                        .gap = 0,
                                        .inset = 2,
                                        .lifted = true};
constexpr int kPickerWidth = 160;
// The theme has a third choice, the desktop's own.
constexpr int kThemePickerWidth = 250;

// The name and the option pairs go to the control as they are; the first string of a pair is the
// value that is stored, the second the text shown. The width is fixed, so pickers with the default
// width line up at the right edge.
SegmentedChoice* picker(const QString& name, const QList<QPair<QString, QString>>& options, int width = kPickerWidth)
{
    auto* choice = new SegmentedChoice(name, options, kPickerLook);
    choice->setFixedWidth(width);
    return choice;
}

// The stretch between label and control pushes the control to the trailing edge. The returned row
// has no parent yet; adding it to the column hands over its ownership.
QHBoxLayout* labelledRow(const QString& label, QWidget* control)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new TextLabel(label, Fonts::text(11), Palette::Role::textSecondary));
    row->addStretch(1);
    row->addWidget(control);
    return row;
}

}  // namespace

SettingsAppearanceCard::SettingsAppearanceCard(AppStore& store, QWidget* parent)
    : Card(16, 14, false, parent), m_store(store)
{
    setObjectName(QStringLiteral("settingsAppearance"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new TextLabel(QStringLiteral("Внешний вид"), Fonts::text(13, QFont::DemiBold)));

    m_theme = picker(QStringLiteral("Тема"),
                     {{QStringLiteral("light"), QStringLiteral("FunPay")},
                      {QStringLiteral("dark"), QStringLiteral("Тёмная")},
                      {QStringLiteral("system"), QStringLiteral("Как в системе")}},
                     kThemePickerWidth);
    m_theme->setObjectName(QStringLiteral("settingsTheme"));
    // Stores the requested id as it comes, so the ids in the list above are also the saved values.
    // The inner lambda captures by reference and relies on being run before this handler returns.
    connect(m_theme, &SegmentedChoice::valueRequested, this, [this](const QString& value) {
        m_store.editSettings([&](Settings& settings) { settings.theme = value; });
    });
    column->addLayout(labelledRow(QStringLiteral("Тема"), m_theme));

    auto* accents = new QHBoxLayout;
    accents->setSpacing(8);
    for (const Palette::Accent& accent : Palette::accents()) {
        auto* swatch = new SettingsAccentSwatch(accent.id, accent.name, accent.color);
        // The id is copied into the handler because the loop's reference is gone by the time of a
        // click.
        connect(swatch, &QAbstractButton::clicked, this, [this, id = accent.id] {
            m_store.editSettings([&](Settings& settings) { settings.accent = id; });
            refresh();  // a click toggled the button itself; the state decides what is marked
        });
        accents->addWidget(swatch);
        m_swatches.append(swatch);
    }
    accents->addSpacing(4);
    m_accentName = new TextLabel({}, Fonts::text(11), Palette::Role::textMuted);
    m_accentName->setObjectName(QStringLiteral("settingsAccentName"));
    accents->addWidget(m_accentName);
    accents->addStretch(1);
    column->addLayout(accents);

    m_density =
        picker(QStringLiteral("Плотность интерфейса"), {{QStringLiteral("compact"), QStringLiteral("Компактно")},
                                                        {QStringLiteral("comfortable"), QStringLiteral("Обычно")}});
    m_density->setObjectName(QStringLiteral("settingsDensity"));
    // Saved like every other setting, so the choice outlives the session.
    connect(m_density, &SegmentedChoice::valueRequested, this, [this](const QString& value) {
        m_store.editSettings([&](Settings& settings) { settings.density = value; });
    });
    column->addLayout(labelledRow(QStringLiteral("Плотность интерфейса"), m_density));
    refresh();
}

void SettingsAppearanceCard::refresh()
{
    const Settings& settings = m_store.state().settings;
    // A theme that was never chosen is shown as "light" without being written to the settings.
    m_theme->setValue(settings.theme.value_or(QStringLiteral("light")));
    QString name;
    for (SettingsAccentSwatch* swatch : m_swatches)
        swatch->setChecked(swatch->accentId() == settings.accent);
    // An accent id that matches no palette entry leaves the name empty and, by the loop above, no
    // swatch checked.
    for (const Palette::Accent& accent : Palette::accents())
        if (accent.id == settings.accent)
            name = accent.name;
    m_accentName->setText(name);
    m_density->setValue(settings.density);
}
