#include "channels/KeyScrub.h"

#include <algorithm>

namespace KeyScrub {

QStringList keysOf(const AppState& state)
{
    QStringList keys;
    const auto add = [&](const QList<QString>& some) {
        for (const QString& key : some)
            if (const QString trimmed = key.trimmed(); trimmed.size() >= kShortest)
                keys.append(trimmed);
    };
    for (const Stock& stock : state.stock)
        add(stock.keys);
    // An issued key left the queue for its order's record, and stands in the dialog in the
    // seller's message (or in the buyer's, quoted back).
    for (const Delivery& delivery : state.deliveries)
        add(delivery.keys);
    keys.removeDuplicates();
    std::sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return keys;
}

QString hide(QString text, const QStringList& keys)
{
    for (const QString& key : keys)
        text.replace(key, kHidden);
    return text;
}

}  // namespace KeyScrub
