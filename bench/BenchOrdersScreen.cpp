// The orders screen over 10,000 orders: a full repaint of the window-sized view (top and middle of
// the list), a filter switch (rows rebuilt, laid out and repainted), and one order's status change
// from the store action to the repainted row. Goal on the 2-core reference machine: each well
// under one 60 Hz frame (16 ms).

#include "BenchMain.h"
#include "BigStateFixture.h"
#include "ManualClock.h"
#include "StateFixtures.h"
#include "StoreTestHarness.h"
#include "screens/orders/OrdersList.h"
#include "screens/orders/OrdersModel.h"
#include "screens/orders/OrdersView.h"
#include "theme/Theme.h"

#include <QApplication>
#include <QPixmap>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;

namespace {

constexpr int kOrders = 10'000;

// Built in main() after the application object and destroyed before it: widgets must not outlive it.
struct Fixture {
    Fixture() : store(bigState({.orders = kOrders, .games = 25}))
    {
        view = std::make_unique<OrdersView>(store);
        view->resize(1340, 900);
        view->show();
        QCoreApplication::processEvents();
    }
    ManualClock clock{QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC)};
    TemporaryDataHome home;
    StoreTestHarness store;
    std::unique_ptr<OrdersView> view;
};

Fixture* g_fixture = nullptr;

// Lets the store's pending save and toast run out of the timed part, so each pass starts alike.
void settle(Fixture& f)
{
    f.clock.advance(3s);
    QCoreApplication::processEvents();
}

void repaintAt(benchmark::State& state, double fraction)
{
    Fixture& f = *g_fixture;
    f.store.setOrderFilter(OrderFilter::All);
    QScrollBar* bar = f.view->list()->verticalScrollBar();
    bar->setValue(int(bar->maximum() * fraction));
    QCoreApplication::processEvents();
    for (auto _ : state) {
        // grab() paints the whole visible view afresh into a picture, as an expose would.
        const QPixmap picture = f.view->grab();
        benchmark::DoNotOptimize(picture.cacheKey());
    }
    state.counters["rows"] = f.view->model()->rowCount();
}

void BM_RepaintTop(benchmark::State& state)
{
    repaintAt(state, 0.0);
}
BENCHMARK(BM_RepaintTop)->Unit(benchmark::kMillisecond);

void BM_RepaintMiddle(benchmark::State& state)
{
    repaintAt(state, 0.5);
}
BENCHMARK(BM_RepaintMiddle)->Unit(benchmark::kMillisecond);

// One click on a chip: the store's filtered list, the screen's rows rebuilt and laid out, the
// figures and chips recounted, and the view repainted. Alternates between all and active orders.
void BM_FilterSwitch(benchmark::State& state)
{
    Fixture& f = *g_fixture;
    QScrollBar* bar = f.view->list()->verticalScrollBar();
    bool active = false;
    for (auto _ : state) {
        active = !active;
        f.store.setOrderFilter(active ? OrderFilter::Active : OrderFilter::All);
        f.view->repaint();
        benchmark::DoNotOptimize(bar->value());
    }
    f.store.setOrderFilter(OrderFilter::All);
    state.counters["rows"] = f.view->model()->rowCount();
}
BENCHMARK(BM_FilterSwitch)->Unit(benchmark::kMillisecond);

// One order's status changed by the store action (as the sheet does) until its row is repainted:
// the state change, the toast, the screen's rows compared and the one changed row painted.
void BM_StatusChange(benchmark::State& state)
{
    Fixture& f = *g_fixture;
    f.store.setOrderFilter(OrderFilter::All);
    f.view->list()->verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
    const QString id = f.store.state().orders.at(3).id;  // on screen
    bool paid = false;
    for (auto _ : state) {
        paid = !paid;
        f.store.updateOrder(id, paid ? QStringLiteral("paid") : QStringLiteral("delivered"));
        QCoreApplication::processEvents();
        state.PauseTiming();
        settle(f);
        f.store.setShowOrder(std::nullopt);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StatusChange)->Unit(benchmark::kMillisecond)->Iterations(60);

// The store's part of a filter switch: the filtered list of active orders.
void BM_StoreActiveOrders(benchmark::State& state)
{
    Fixture& f = *g_fixture;
    f.store.setOrderFilter(OrderFilter::Active);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.store.orders().size());
    f.store.setOrderFilter(OrderFilter::All);
}
BENCHMARK(BM_StoreActiveOrders)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    preferOffscreen();
    QApplication app(argc, argv);
    Theme::install(app);
    Fixture fixture;
    g_fixture = &fixture;
    runBenchmarks(argc, argv);
    g_fixture = nullptr;
    return 0;
}
