#include "channels/KeyScrub.h"

#include <algorithm>

namespace KeyScrub {

QStringList keysOf(const AppState& state)
{
    QStringList keys;
    for (const Stock& stock : state.stock)
        for (const QString& key : stock.keys)
            if (const QString trimmed = key.trimmed(); trimmed.size() >= kShortest)
                keys.append(trimmed);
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
