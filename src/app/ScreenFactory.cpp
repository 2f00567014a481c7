/*
 * Builds the screen widget for a section, passing the store and the parent through. Only the
 * settings screen needs more wiring after it is constructed.
 */
#include "app/ScreenFactory.h"

#include "app/Autostart.h"
#include "app/PlaceholderScreen.h"
#include "app/RailItem.h"
#include "app/TrayIcon.h"
#include "screens/automation/AutomationView.h"
#include "screens/chats/ChatsView.h"
#include "screens/lots/LotsView.h"
#include "screens/orders/OrdersView.h"
#include "screens/settings/SettingsBackgroundCard.h"
#include "screens/settings/SettingsView.h"
#include "screens/stats/StatsView.h"

QWidget* ScreenFactory::create(AppSection section, AppStore& store, QWidget* parent)
{
    switch (section) {
    case AppSection::Chats:
        return new ChatsView(store, parent);
    case AppSection::Lots:
        return new LotsView(store, parent);
    case AppSection::Orders:
        return new OrdersView(store, parent);
    case AppSection::Auto:
        return new AutomationView(store, parent);
    case AppSection::Stats:
        return new StatsView(store, parent);
    case AppSection::Settings: {
        auto* view = new SettingsView(store, parent);
        // The login start is the desktop's, not the state's: the screen is handed the entry's switch.
        view->backgroundCard()->setAutostart({&Autostart::isEnabled, &Autostart::setEnabled});
        // Asked once for each settings screen built, so the answer is renewed on the next visit.
        view->backgroundCard()->setTrayAvailable(TrayIcon::available());
        return view;
    }
    }
    // The switch has no default; a section without a case of its own ends up here.
    return new PlaceholderScreen(title(section), parent);
}

QString ScreenFactory::title(AppSection section)
{
    // The tooltip holds the fuller name, "Автоматизация" where the rail's label has only "Авто".
    return RailItem::tooltipFor(section);
}
