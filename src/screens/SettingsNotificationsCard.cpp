/*
 * Shows two notification switches and a balance threshold field, and writes what the user changes
 * into the store's settings. The constructor builds the rows and ends with refresh, which copies
 * the stored settings into the widgets. Switch clicks go straight to editSettings, while the typed
 * threshold passes through commitThreshold once editing ends. The card connects to no store signal
 * here, so refresh has to be called when the settings change elsewhere.
 */
#include "screens/SettingsNotificationsCard.h"

#include "screens/LotPriceField.h"
#include "screens/SettingsTextField.h"
#include "store/AppStore.h"
#include "theme/Fonts.h"
#include "theme/MiniSwitch.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

namespace {

// The user's locale for the decimal mark, without group separators: the field is for typing.
QString thresholdText(double value)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return LotPriceField::format(value, locale);
}

}  // namespace

SettingsNotificationsCard::SettingsNotificationsCard(AppStore& store, QWidget* parent)
    : Card(16, 14, false, parent), m_store(store)
{
    setObjectName(QStringLiteral("settingsNotifications"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new TextLabel(QStringLiteral("Уведомления"), Fonts::text(13, QFont::DemiBold)));

    // The click handler outlives this constructor, so it owns its copy of flip and reaches the
    // store through this. The outer lambda may borrow locals such as column because it runs only
    // while they exist.
    const auto switchRow = [&](const QString& label, const QString& name, std::function<void(Settings&)> flip) {
        auto* row = new QHBoxLayout;
        row->addWidget(new TextLabel(label, Fonts::text(11), Palette::Role::textSecondary));
        row->addStretch(1);
        // Starts off whatever the setting is; the refresh at the end of the constructor puts it in
        // the stored position.
        auto* toggle =
            new MiniSwitch(false, ThemeColor::accent(), [this, flip = std::move(flip)] { m_store.editSettings(flip); });
        toggle->setObjectName(name);
        toggle->setAccessibleName(label);
        row->addWidget(toggle);
        column->addLayout(row);
        return toggle;
    };
    // The edit negates the stored value and does not read the switch, so the store decides what a
    // click means: stored true becomes false.
    m_orders = switchRow(QStringLiteral("Уведомления о заказах"), QStringLiteral("settingsOrderNotifications"),
                         [](Settings& settings) { settings.notifications = !settings.notifications; });
    m_sound = switchRow(QStringLiteral("Звук нового сообщения"), QStringLiteral("settingsSound"),
                        [](Settings& settings) { settings.sound = !settings.sound; });

    auto* threshold = new QHBoxLayout;
    threshold->setSpacing(6);
    threshold->addWidget(
        new TextLabel(QStringLiteral("Порог оповещения о балансе"), Fonts::text(10.5), Palette::Role::textSecondary));
    threshold->addStretch(1);
    m_threshold = new SettingsTextField(Fonts::text(11), 5, 6);
    m_threshold->setObjectName(QStringLiteral("settingsBudgetAlert"));
    m_threshold->setAccessibleName(QStringLiteral("Порог оповещения о балансе, ₽"));
    m_threshold->setPlaceholderText(QStringLiteral("1000"));
    m_threshold->setFixedWidth(70);
    m_threshold->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Qt emits editingFinished on Return and on loss of focus, so a half-typed number does not
    // reach the settings with each key.
    connect(m_threshold, &QLineEdit::editingFinished, this, &SettingsNotificationsCard::commitThreshold);
    threshold->addWidget(m_threshold);
    threshold->addWidget(new TextLabel(QStringLiteral("₽"), Fonts::text(10), Palette::Role::textMuted));
    column->addLayout(threshold);
    // Must stay last: refresh uses both switches and the field, which have no value before this
    // point.
    refresh();
}

void SettingsNotificationsCard::refresh()
{
    const Settings& settings = m_store.state().settings;
    m_orders->setOn(settings.notifications);
    m_orders->setAccessibleDescription(settings.notifications ? QStringLiteral("включено")
                                                              : QStringLiteral("выключено"));
    m_sound->setOn(settings.sound);
    m_sound->setAccessibleDescription(settings.sound ? QStringLiteral("включено") : QStringLiteral("выключено"));
    // A number being typed is never replaced under the user's fingers.
    if (!m_threshold->hasFocus())
        m_threshold->setText(thresholdText(settings.budgetAlert));
}

void SettingsNotificationsCard::commitThreshold()
{
    // An empty result or an unchanged number skips the edit, so merely leaving the field saves
    // nothing. With 1000 stored, a parsed 1500 is saved and shown, while unparsable text brings
    // 1000 back. The final setText also runs while the field has focus, a case refresh leaves
    // alone. The edit borrows value by reference, so it has to run before this method returns.
    const std::optional<double> value = LotPriceField::parse(m_threshold->text());
    if (value && *value != m_store.state().settings.budgetAlert)
        // Saved like every other setting, so the threshold outlives the session.
        m_store.editSettings([&](Settings& settings) { settings.budgetAlert = *value; });
    // Text that is no number goes back to the threshold in force.
    m_threshold->setText(thresholdText(m_store.state().settings.budgetAlert));
}
