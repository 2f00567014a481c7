#include "app/AccessibleFactories.h"

#include "screens/chats/ChatListAccessible.h"
#include "theme/ThemeAccessibility.h"
#include "widgets/PaintedRowListAccessible.h"

#include <QAccessible>

namespace AccessibleFactories {

void install()
{
    static const bool installed = [] {
        // The toolkit asks the factories installed last first; each only answers for its classes.
        QAccessible::installFactory(&PaintedRowListAccessible::factory);
        QAccessible::installFactory(&ChatListAccessible::factory);
        QAccessible::installFactory(&ThemeAccessibility::factory);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace AccessibleFactories
