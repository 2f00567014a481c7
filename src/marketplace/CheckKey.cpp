/*
 * Signs in once with the given key and turns the outcome into a single output line and an exit
 * status, so that a FunPayError ends here as text instead of reaching the caller.
 */
#include "marketplace/CheckKey.h"

#include "marketplace/FunPayLiveAPI.h"
#include "marketplace/SelfTest.h"

QCoro::Task<ModeOutput> checkKey(QString key, FunPayLiveAPI* api)
{
    // Without a connection from the caller the process-wide one is used.
    FunPayLiveAPI& connection = api ? *api : FunPayLiveAPI::shared();
    ModeOutput out;
    try {
        const Account account = co_await connection.signIn(key);
        out.lines.append(QStringLiteral("KEY_OK id=%1 name=%2 balance=%3")
                             .arg(account.id)
                             .arg(account.username, SelfTest::number(account.balance)));
        out.exitStatus = 0;
    } catch (const FunPayError& error) {
        out.lines.append(QStringLiteral("KEY_ERR ") + error.description());
        out.exitStatus = 1;
    }
    co_return out;
}
