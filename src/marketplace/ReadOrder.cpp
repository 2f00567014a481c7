#include "marketplace/ReadOrder.h"

#include <QCoreApplication>
#include <QMetaObject>

ReadOrder& ReadOrder::shared()
{
    static ReadOrder order;
    return order;
}

void ReadOrder::pass()
{
    ++m_next;
    const auto it = m_waiting.find(m_next);
    if (it == m_waiting.end())
        return;
    const std::coroutine_handle<> next = it->second;
    m_waiting.erase(it);
    // Queued, so the coroutine whose turn this was first runs on to its next suspension and
    // everything it takes up lands before the next result does.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [next] { next.resume(); }, Qt::QueuedConnection);
}
