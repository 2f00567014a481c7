#include "app/ScreenFactory.h"

#include "app/PlaceholderScreen.h"
#include "app/RailItem.h"
#include "screens/ChatsView.h"
#include "screens/LotsView.h"
#include "screens/OrdersView.h"

QWidget* ScreenFactory::create(AppSection section, AppStore& store, QWidget* parent)
{
    Q_UNUSED(store);
    switch (section) {
    case AppSection::Chats:
        return new ChatsView(store, parent);
    case AppSection::Lots:
        return new LotsView(store, parent);
    case AppSection::Orders:
        return new OrdersView(store, parent);
    case AppSection::Auto:
    case AppSection::Stats:
    case AppSection::Settings:
        break;
    }
    return new PlaceholderScreen(title(section), parent);
}

QString ScreenFactory::title(AppSection section)
{
    return RailItem::tooltipFor(section);
}
