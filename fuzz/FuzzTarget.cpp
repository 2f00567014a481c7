// One libFuzzer entry point, built once per reader (the FUZZ_* definition picks it). Every reader
// must take any bytes: no crash, no hang, no sanitizer report.
#include "marketplace/FPMoscow.h"
#include "marketplace/FormFields.h"
#include "marketplace/FunPayClient.h"
#include "marketplace/FunPayLiveAPI.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimeZone>

#include <cstddef>
#include <cstdint>

namespace {

FunPayLiveAPI* api()
{
    static FunPayLiveAPI* instance = new FunPayLiveAPI;
    return instance;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    qputenv("TZ", "Europe/Berlin");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
#if defined(FUZZ_PARSE_CHATS)
    api()->parseChats(text);
#elif defined(FUZZ_PARSE_LOTS)
    api()->parseLots(text);
#elif defined(FUZZ_PARSE_ORDERS)
    api()->parseOrders(text);
#elif defined(FUZZ_PARSE_HOME_GAMES)
    FunPayLiveAPI::parseHomeGames(text);
#elif defined(FUZZ_HISTORY)
    api()->debugHistory(text, 7401337);
#elif defined(FUZZ_FORM_FIELDS)
    if (auto form = FormFields::fromHtml(text)) {
        form->set(QStringLiteral("active"), QStringLiteral("on"));
        form->set(QStringLiteral("price"), QStringLiteral("99"));
        form->encoded();
    }
#elif defined(FUZZ_APP_DATA)
    FunPayClient::appData(text);
    FunPayLiveAPI::cleanKey(text);
#elif defined(FUZZ_MOSCOW_DATES)
    static const QDateTime now(QDate(2024, 5, 12), QTime(9, 0), Qt::UTC);
    FPMoscow::parse(text, now);
    FPMoscow::parse(text, QDateTime(QDate(2025, 1, 1), QTime(0, 30), Qt::UTC));
#else
#error "pick a reader with a FUZZ_* definition"
#endif
    return 0;
}
