/*
 * Maps the section and filter enums to fixed text words, maps a section word back to its enum, and
 * decides which orders a filter lists. The words are matched exactly, including case.
 */
#include "store/StoreTypes.h"

QString rawText(AppSection section)
{
    switch (section) {
    case AppSection::Chats: return QStringLiteral("chats");
    case AppSection::Lots: return QStringLiteral("lots");
    case AppSection::Orders: return QStringLiteral("orders");
    case AppSection::Auto: return QStringLiteral("auto");
    case AppSection::Stats: return QStringLiteral("stats");
    case AppSection::Settings: return QStringLiteral("settings");
    }
    // Reached only by a value outside the enum, which yields an empty string.
    return {};
}

std::optional<AppSection> appSectionFromRaw(const QString& raw)
{
    // Searching through rawText() keeps the spelling in one place; a section absent from
    // kAllSections could never be read back.
    for (AppSection section : kAllSections)
        if (rawText(section) == raw)
            return section;
    return std::nullopt;
}

QString rawText(ChatFilter filter)
{
    switch (filter) {
    case ChatFilter::All: return QStringLiteral("all");
    case ChatFilter::Unread: return QStringLiteral("unread");
    case ChatFilter::Pinned: return QStringLiteral("pinned");
    }
    return {};
}

QString rawText(OrderFilter filter)
{
    switch (filter) {
    case OrderFilter::All: return QStringLiteral("all");
    case OrderFilter::Active: return QStringLiteral("active");
    case OrderFilter::Done: return QStringLiteral("done");
    case OrderFilter::Refunded: return QStringLiteral("refunded");
    }
    return {};
}

bool orderInFilter(const Order& order, OrderFilter filter)
{
    const QString& s = order.status;
    switch (filter) {
    case OrderFilter::All: return true;
    // An open dispute still counts as active. A status not named in this switch shows up under All
    // alone.
    case OrderFilter::Active: return s == u"paid" || s == u"delivered" || s == u"dispute";
    case OrderFilter::Done: return s == u"completed";
    case OrderFilter::Refunded: return s == u"refunded";
    }
    return false;
}
