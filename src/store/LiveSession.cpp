// Not built yet: the live connection.
#include "store/AppStore.h"

QCoro::Task<> AppStore::connectLive(QString)
{
    // co_return is what makes this body a coroutine; without it the function would end without
    // handing its caller a task to await.
    co_return;
}
void AppStore::startLivePolling() {}
QCoro::Task<> AppStore::pollActiveChat()
{
    co_return;
}
QCoro::Task<> AppStore::refreshChatList()
{
    co_return;
}
QCoro::Task<> AppStore::ensureMessages(QString, bool)
{
    co_return;
}
QCoro::Task<> AppStore::transmitMessage(QString, QString)
{
    co_return;
}
void AppStore::disconnectLive() {}
