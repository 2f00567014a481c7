// What stands between the start and the first painted frame: registering the embedded faces, and
// building the store (with the demo shop), the window and its first paint.
// Goal on the 2-core reference machine: the whole start under 100 ms (a bare Qt window is 56–83 ms).

#include "StateFixtures.h"
#include "app/MainWindow.h"
#include "store/AppStore.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMainWindow>
#include <QPixmap>

#include <benchmark/benchmark.h>

namespace {

const QStringList kFaces{
    QStringLiteral(":/fonts/Inter-Regular.otf"),         QStringLiteral(":/fonts/Inter-Medium.otf"),
    QStringLiteral(":/fonts/Inter-SemiBold.otf"),        QStringLiteral(":/fonts/Inter-Bold.otf"),
    QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"), QStringLiteral(":/fonts/DejaVuSansMono.ttf"),
    QStringLiteral(":/fonts/DejaVuSansMono-Bold.ttf"),
};

// The faces registered as the program does once at start; taken away again, untimed.
void BM_RegisterEmbeddedFaces(benchmark::State& state)
{
    for (auto _ : state) {
        QList<int> ids;
        for (const QString& face : kFaces)
            ids.append(QFontDatabase::addApplicationFont(face));
        state.PauseTiming();
        for (int id : ids)
            QFontDatabase::removeApplicationFont(id);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RegisterEmbeddedFaces)->Unit(benchmark::kMillisecond);

// The demo shop loaded, the window built and shown, and its first frame painted.
void BM_StoreWindowFirstFrame(benchmark::State& state)
{
    Fonts::ensureLoaded();
    for (auto _ : state) {
        TemporaryDataHome home;
        AppStore store({"tarvello", "--demo"});
        MainWindow window(store);
        window.show();
        QCoreApplication::processEvents();
        const QPixmap frame = window.centralWidget()->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
    }
}
BENCHMARK(BM_StoreWindowFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Theme::install(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
