/*
 * Shows two notification switches and a balance threshold, and writes changes to them into the
 * store's settings. Data runs in a circle: a control calls editSettings(), and refresh() copies
 * the stored values back into the controls. The card does not listen to the store itself, so its
 * owner must call refresh() after the settings change. The threshold passes through a pair of
 * helpers, one formatting a number for the field and one reading what was typed.
 */
#include "screens/settings/SettingsNotificationsCard.h"

#include "screens/settings/SettingsTextField.h"
#include "store/AppStore.h"
#include "theme/Fonts.h"
#include "theme/MiniSwitch.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The user's locale for the decimal mark, without group separators: the field is for typing.
QString thresholdText(double value)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    // Infinity and NaN have no digits to trim and would be useless in a field for typing, so they
    // show as 0.
    if (!std::isfinite(value))
        return locale.toString(0);
    QString text = locale.toString(value, 'f', 2);
    const QString point = locale.decimalPoint();
    // Trailing zeros go, and the decimal mark with them when nothing is left behind it. With a
    // comma as the mark, 1250.5 is first "1250,50" and ends as "1250,5", while 1000 is first
    // "1000,00" and ends as "1000".
    if (const qsizetype dot = text.indexOf(point); dot >= 0) {
        qsizetype end = text.size();
        // The mark itself is no zero, so the loop stops there at the latest and the zeros of the
        // whole part survive.
        while (end > dot && text.at(end - 1) == u'0')
            --end;
        if (end == dot + point.size())
            end = dot;
        text.truncate(end);
    }
    return text;
}

// Typed in the user's locale or the C one; spaces of any kind are read as group separators.
std::optional<double> thresholdValue(const QString& text)
{
    const QLocale locale;
    // A successful parse is not enough: a value that is not finite is refused too, so it can never
    // become the threshold.
    const auto finite = [](double value, bool ok) { return ok && std::isfinite(value); };
    bool ok = false;
    const QString trimmed = text.trimmed();
    // The text is tried as it stands first, so group separators valid in the user's locale keep
    // their meaning: where the comma separates groups, "1,000" is 1000 and not 1.
    double value = locale.toDouble(trimmed, &ok);
    if (finite(value, ok))
        return value;
    // Second try, without inner spaces: "12 500,5" becomes "12500,5", which a locale with a
    // decimal comma reads as 12500.5.
    QString compact;
    for (const QChar c : trimmed)
        if (!c.isSpace() && c != QChar(0x202F) && c != QChar(0x00A0))
            compact.append(c);
    value = locale.toDouble(compact, &ok);
    if (finite(value, ok))
        return value;
    // Last try, with either mark taken as the decimal one: "1,5" is 1.5 even where the locale
    // wants a dot. Text with both marks, such as "1.234,5", turns into "1.234.5" here and is
    // refused.
    compact.replace(u',', u'.');
    value = QLocale::c().toDouble(compact, &ok);
    if (finite(value, ok))
        return value;
    return std::nullopt;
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

    // Adds a finished row to the column at once, so the order of the calls is the order on screen.
    // The switch's callback flips the stored value rather than passing on the switch's own
    // position.
    const auto switchRow = [&](const QString& label, const QString& name, std::function<void(Settings&)> flip) {
        auto* row = new QHBoxLayout;
        row->addWidget(new TextLabel(label, Fonts::text(11), Palette::Role::textSecondary));
        row->addStretch(1);
        auto* toggle =
            new MiniSwitch(false, ThemeColor::accent(), [this, flip = std::move(flip)] { m_store.editSettings(flip); });
        toggle->setObjectName(name);
        toggle->setAccessibleName(label);
        row->addWidget(toggle);
        column->addLayout(row);
        return toggle;
    };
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
    // Qt emits this on Return and when the field loses focus, so half-typed numbers do not reach
    // the store.
    connect(m_threshold, &QLineEdit::editingFinished, this, &SettingsNotificationsCard::commitThreshold);
    threshold->addWidget(m_threshold);
    threshold->addWidget(new TextLabel(QStringLiteral("₽"), Fonts::text(10), Palette::Role::textMuted));
    column->addLayout(threshold);
    // The switches were created off and the field empty; this gives them their stored values
    // before the card is first shown.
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
    const std::optional<double> value = thresholdValue(m_threshold->text());
    // An unchanged number is not saved, so merely tabbing through the field causes no edit of the
    // settings.
    if (value && *value != m_store.state().settings.budgetAlert)
        // Saved like every other setting, so the threshold outlives the session.
        m_store.editSettings([&](Settings& settings) { settings.budgetAlert = *value; });
    // Text that is no number goes back to the threshold in force.
    m_threshold->setText(thresholdText(m_store.state().settings.budgetAlert));
}
