#include "store/LiveHealth.h"

#include <algorithm>

qint64 LiveHealth::retryInSeconds(const QDateTime& now) const
{
    if (!retryAt)
        return 0;
    // Rounded up: "через 1 с" until the try is made, never "через 0 с".
    const qint64 ms = now.msecsTo(*retryAt);
    return std::max<qint64>(1, (ms + 999) / 1000);
}

QString LiveHealth::notice(const QDateTime& now) const
{
    if (!retryAt)
        return {};
    return QStringLiteral("Нет связи с FunPay — повтор через %1 с").arg(retryInSeconds(now));
}
