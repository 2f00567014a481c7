// What the seller's account sees of a live session left running: the store and its live session
// against the fake marketplace over loopback, in virtual time, for one simulated hour each way.
//
// BM_Soak/InUse: the seller at the window all hour (a key press every minute); buyers write in a
// dialog that is not open every 4 minutes, and an order is paid every 10 minutes.
// BM_Soak/Unattended: the same hour of buyers and orders with the window minimised.
// BM_Soak/Outage: at the window, with the marketplace down (503) for 10 minutes from minute 20.
//
// Figures (counters): requests_per_min over the hour, busiest_minute (the most requests in any
// 60 s), and for the outage outage_requests (all requests made while it lasted). Goals: at most
// 18 a minute in use, 6 unattended, 8 in total during the outage.
#include "BenchMain.h"
#include "StoreTestLive.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace std::chrono_literals;

namespace {

const QString kMaria = QStringLiteral("90377420");

enum class Hour { InUse, Unattended, Outage };

struct Figures {
    double perMinute = 0;
    int busiestMinute = 0;
    int outage = 0;
    bool ok = true;
};

int busiest(const QList<FakeRequest>& requests)
{
    int most = 0;
    for (qsizetype i = 0, j = 0; i < requests.size(); ++i) {
        while (requests.at(j).at.msecsTo(requests.at(i).at) >= 60000)
            ++j;
        most = std::max(most, int(i - j + 1));
    }
    return most;
}

Figures soak(Hour hour)
{
    AppState local = StoreTestLive::localState();
    local.settings.autobump.enabled = false;  // raising is the seller's choice; the reading is measured
    StoreTestLive live(local);
    Figures figures;
    if (!live.connect()) {
        figures.ok = false;
        return figures;
    }
    const QDateTime start = live.manual.now();
    const qsizetype connected = live.server.requests().size();
    if (hour == Hour::Unattended)
        live.session.setWindowShown(false);
    qsizetype outageFrom = 0;
    int orders = 0;
    for (int minute = 0; minute < 60; ++minute) {
        if (hour != Hour::Unattended)
            live.session.noteActivity();
        if (hour == Hour::Outage && minute == 20) {
            live.server.setDown(true);
            outageFrom = live.server.requests().size();
        }
        if (hour == Hour::Outage && minute == 30) {
            live.server.setDown(false);
            figures.outage = int(live.server.requests().size() - outageFrom);
        }
        if (minute % 4 == 2)
            live.seller.buyerWrites(kMaria, QStringLiteral("Вопрос №%1: ключ ещё есть?").arg(minute));
        if (minute % 10 == 5)
            live.seller.payOrder(QStringLiteral("SOAK%1").arg(++orders, 4, 10, QLatin1Char('0')),
                                 QStringLiteral("мария смирнова"), 1);
        if (!live.runFor(1min)) {
            figures.ok = false;
            return figures;
        }
    }
    const QList<FakeRequest> hourRequests = live.server.requests().mid(connected);
    figures.perMinute = double(hourRequests.size()) / (start.secsTo(live.manual.now()) / 60.0);
    figures.busiestMinute = busiest(hourRequests);
    // Every order paid in the hour was seen.
    figures.ok = live.store.state().orders.size() == 3 + orders;
    return figures;
}

void BM_Soak(benchmark::State& state, Hour hour)
{
    Figures figures;
    for (auto _ : state)
        figures = soak(hour);
    if (!figures.ok)
        state.SkipWithError("the session did not see the hour through");
    state.counters["requests_per_min"] = figures.perMinute;
    state.counters["busiest_minute"] = figures.busiestMinute;
    if (hour == Hour::Outage)
        state.counters["outage_requests"] = figures.outage;
}
BENCHMARK_CAPTURE(BM_Soak, InUse, Hour::InUse)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Soak, Unattended, Hour::Unattended)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Soak, Outage, Hour::Outage)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
