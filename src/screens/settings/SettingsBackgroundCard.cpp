/*
 * Shows switches for running in the background, starting at login and connecting at start. Two of
 * them flip settings in the store; the autostart switch works through hooks given to
 * setAutostart(), and its row stays hidden until they arrive. refresh() reads the store and the
 * hooks again and sets the switches to match. The store's signals are not connected here, so
 * changes from elsewhere need a call to refresh().
 */
#include "screens/settings/SettingsBackgroundCard.h"

#include "store/AppStore.h"
#include "theme/Fonts.h"
#include "theme/MiniSwitch.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <tuple>
#include <utility>

namespace {

// Keeps the switch and its spoken state together; setting one without the other would let a screen
// reader announce the old state.
void describe(MiniSwitch* toggle, bool on)
{
    toggle->setOn(on);
    toggle->setAccessibleDescription(on ? QStringLiteral("включено") : QStringLiteral("выключено"));
}

}  // namespace

SettingsBackgroundCard::SettingsBackgroundCard(AppStore& store, QWidget* parent)
    : Card(16, 14, false, parent), m_store(store)
{
    setObjectName(QStringLiteral("settingsBackground"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new TextLabel(QStringLiteral("Работа в фоне"), Fonts::text(13, QFont::DemiBold)));

    // Each row is a widget of its own rather than a bare layout, so that label and switch can be
    // hidden together, as the autostart row is. The result pairs the row with its switch; callers
    // that never hide the row take only the second part.
    const auto switchRow = [&](const QString& label, const QString& name, std::function<void()> tap) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(new TextLabel(label, Fonts::text(11), Palette::Role::textSecondary));
        line->addStretch(1);
        auto* toggle = new MiniSwitch(false, ThemeColor::accent(), std::move(tap));
        toggle->setObjectName(name);
        toggle->setAccessibleName(label);
        line->addWidget(toggle);
        column->addWidget(row);
        return std::pair{row, toggle};
    };
    m_background = switchRow(QStringLiteral("Работать в фоне после закрытия окна"),
                             QStringLiteral("settingsRunInBackground"), [this] {
                                 // Flips the stored value instead of reading the switch, so the
                                 // result does not depend on what the switch shows at that moment.
                                 m_store.editSettings([](Settings& s) { s.runInBackground = !s.runInBackground; });
                             }).second;
    m_noTray = new TextLabel(QStringLiteral("Значка в трее нет — закрытие окна завершает программу"),
                             Fonts::text(9.5), Palette::Role::textMuted);
    m_noTray->setObjectName(QStringLiteral("settingsNoTrayHint"));
    m_noTray->setWordWrap(true);
    m_noTray->hide();
    column->addWidget(m_noTray);
    std::tie(m_autostartRow, m_autostart) = switchRow(QStringLiteral("Запускать при входе в систему"),
                                                      QStringLiteral("settingsAutostart"),
                                                      [this] { toggleAutostart(); });
    m_autostartRow->hide();
    m_connect = switchRow(QStringLiteral("Подключаться к FunPay при запуске"), QStringLiteral("settingsConnectAtStart"),
                          [this] {
                              m_store.editSettings([](Settings& s) { s.connectAtStart = !s.connectAtStart; });
                          }).second;
    auto* hint = new TextLabel(QStringLiteral("Ключ берётся из хранилища паролей. Без окна: tarvello --headless"),
                               Fonts::text(9.5), Palette::Role::textMuted);
    hint->setWordWrap(true);
    column->addWidget(hint);
    refresh();
}

// The row's visibility follows isEnabled alone, because without it there is no state to show.
// Passing an empty Autostart hides the row again. The hooks must be stored before refresh(), which
// calls them.
void SettingsBackgroundCard::setAutostart(Autostart autostart)
{
    m_autostartHooks = std::move(autostart);
    m_autostartRow->setVisible(bool(m_autostartHooks.isEnabled));
    refresh();
}

// The hint starts hidden, so a tray counts as available until this is called with false.
void SettingsBackgroundCard::setTrayAvailable(bool available)
{
    m_noTray->setVisible(!available);
}

void SettingsBackgroundCard::refresh()
{
    const Settings& settings = m_store.state().settings;
    describe(m_background, settings.runInBackground);
    describe(m_connect, settings.connectAtStart);
    // The constructor's own refresh() runs before any hooks are set, and calling an empty
    // std::function would throw.
    if (m_autostartHooks.isEnabled)
        describe(m_autostart, m_autostartHooks.isEnabled());
}

// Asks for the opposite of the entry's present state, then reads that state again. If the entry is
// on, wanted is false; should setEnabled(false) fail, the seller gets the "could not turn off"
// notice and the switch stays on.
void SettingsBackgroundCard::toggleAutostart()
{
    if (!m_autostartHooks.isEnabled || !m_autostartHooks.setEnabled)
        return;
    const bool wanted = !m_autostartHooks.isEnabled();
    if (!m_autostartHooks.setEnabled(wanted))
        m_store.notify(wanted ? QStringLiteral("Не удалось включить запуск при входе в систему")
                              : QStringLiteral("Не удалось выключить запуск при входе в систему"),
                       QStringLiteral("exclamationmark.triangle.fill"), Tint::red);
    // The switch shows the file as it is, whatever was asked.
    describe(m_autostart, m_autostartHooks.isEnabled());
}
