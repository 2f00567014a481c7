#pragma once

#include <QString>

class AppStore;

// Sends the seller to a page of the marketplace's site, for what only the site can do (publishing
// a review answer, deleting a lot, withdrawing money), and says so in a toast.
namespace MarketplacePage {

// `url` is a whole address (AppStore::marketplaceUrl); `what` names the page in the toast.
void open(AppStore& store, const QString& url, const QString& what);

}  // namespace MarketplacePage
