/*
 * Maps an order's status text to a palette role by exact, case-sensitive comparison, with muted
 * text for anything else.
 */
#include "theme/OrderStatusTint.h"

Palette::Role statusTint(QStringView status)
{
    if (status == u"completed")
        return Palette::Role::green;
    if (status == u"delivered")
        return Palette::Role::blue;
    if (status == u"paid")
        return Palette::Role::amber;
    if (status == u"refunded" || status == u"dispute")
        return Palette::Role::red;
    return Palette::Role::textMuted;
}
