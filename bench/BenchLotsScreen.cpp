// The lots screen over a shop of 2,000 lots in 25 games: building the screen, a full repaint of the
// window-sized view (top and middle of the list), and mirroring one store change in the rows.
// Goal on the 2-core reference machine: a repaint well under one 60 Hz frame (16 ms).

#include "BenchMain.h"
#include "BigStateFixture.h"
#include "ManualClock.h"
#include "StateFixtures.h"
#include "StoreTestHarness.h"
#include "screens/lots/LotsList.h"
#include "screens/lots/LotsModel.h"
#include "screens/lots/LotsView.h"
#include "theme/Theme.h"

#include <QApplication>
#include <QPixmap>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Fixture {
    Fixture() : store(bigState({.lots = 2000, .games = 25}))
    {
        view = std::make_unique<LotsView>(store);
        view->resize(1340, 900);
        view->show();
        QCoreApplication::processEvents();
    }
    ManualClock clock{QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC)};
    TemporaryDataHome home;
    StoreTestHarness store;
    std::unique_ptr<LotsView> view;
};

// Built on first use and torn down in main(), while the application and its fonts still exist;
// a function-local static would die after QApplication and crash the program at exit.
std::unique_ptr<Fixture> g_fixture;

Fixture& fixture()
{
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

void BM_BuildScreen(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        LotsView view(f.store);
        view.resize(1340, 900);
        view.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(view.model()->rowCount());
    }
}
BENCHMARK(BM_BuildScreen)->Unit(benchmark::kMillisecond);

void repaintAt(benchmark::State& state, double fraction)
{
    Fixture& f = fixture();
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

void BM_ToggleAndMirror(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString id = f.store.state().lots.at(1000).id;
    for (auto _ : state) {
        f.store.toggleLot(id);  // the store announces the change; the screen re-reads it in place
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ToggleAndMirror)->Unit(benchmark::kMillisecond);

// The part of the above that is the store's own: grouping and sorting the lots.
void BM_StoreLotsByGame(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.store.lotsByGame().size());
}
BENCHMARK(BM_StoreLotsByGame)->Unit(benchmark::kMillisecond);

// And the screen's: rebuilding its rows from the groups and finding what changed.
void BM_ModelSync(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.view->model()->sync());
}
BENCHMARK(BM_ModelSync)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    preferOffscreen();
    QApplication app(argc, argv);
    Theme::install(app);
    runBenchmarks(argc, argv);
    g_fixture.reset();
    return 0;
}
