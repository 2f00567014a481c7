/*
 * Hands the address to the desktop and reports the result as a store notice. On failure the notice
 * carries the address itself, so that the user can still open it by hand.
 */
#include "widgets/MarketplacePage.h"

#include "store/AppStore.h"

#include <QDesktopServices>
#include <QUrl>

namespace MarketplacePage {

void open(AppStore& store, const QString& url, const QString& what)
{
    if (QDesktopServices::openUrl(QUrl(url)))
        store.notify(what + QStringLiteral(" — открыта в браузере"), QStringLiteral("info.circle.fill"), Tint::blue);
    else
        store.notify(QStringLiteral("Не удалось открыть браузер: ") + url,
                     QStringLiteral("exclamationmark.triangle.fill"), Tint::red);
}

}  // namespace MarketplacePage
