// The start, from the outside and from the inside.
// - BM_StartToFirstFrame: `tarvello --demo` started as a process, timed from the start until it
//   says its first frame is painted (TARVELLO_EXIT_AFTER_FIRST_FRAME), several runs interleaved
//   with the same start of a bare Qt window (this program in its --bare-window role), so both
//   figures come from one run on one machine state. Best and median of each are the counters.
// - What stands inside it: registering the embedded faces (which the program does only for faces the
//   system lacks), and building the store (with the demo shop), the window and its first paint.
// Goal on the 2-core reference machine: start to first frame under 100 ms (a bare Qt window is
// 56–83 ms). The children inherit QT_QPA_PLATFORM (offscreen unless set): run with
// QT_QPA_PLATFORM=xcb and DISPLAY for the figure under X.

#include "BenchMain.h"
#include "StateFixtures.h"
#include "TestPaths.h"
#include "app/MainWindow.h"
#include "store/AppStore.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMainWindow>
#include <QPixmap>
#include <QProcess>
#include <QResource>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const QStringList kFaces{
    QStringLiteral(":/fonts/Inter-Regular.otf"),         QStringLiteral(":/fonts/Inter-Medium.otf"),
    QStringLiteral(":/fonts/Inter-SemiBold.otf"),        QStringLiteral(":/fonts/Inter-Bold.otf"),
    QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"), QStringLiteral(":/fonts/DejaVuSansMono.ttf"),
    QStringLiteral(":/fonts/DejaVuSansMono-Bold.ttf"),
};

// The faces registered as the program does at start (Fonts::ensureLoaded) on a machine without the
// font packages: straight from the binary's resource data. Taken away again, untimed.
void BM_RegisterEmbeddedFaces(benchmark::State& state)
{
    for (auto _ : state) {
        QList<int> ids;
        for (const QString& face : kFaces) {
            const QResource resource(face);
            ids.append(QFontDatabase::addApplicationFontFromData(
                QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size()))));
        }
        state.PauseTiming();
        for (int id : ids)
            QFontDatabase::removeApplicationFont(id);
        state.ResumeTiming();
        if (ids.contains(-1)) {
            state.SkipWithError("a face was not registered");
            return;
        }
    }
}
BENCHMARK(BM_RegisterEmbeddedFaces)->Unit(benchmark::kMillisecond);

// The same by resource path, as the program did before: each face first copied into a buffer.
void BM_RegisterEmbeddedFacesByPath(benchmark::State& state)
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
BENCHMARK(BM_RegisterEmbeddedFacesByPath)->Unit(benchmark::kMillisecond);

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

constexpr int kRuns = 9;

QString tarvelloBinary()
{
    const QString given = qEnvironmentVariable("TARVELLO_BINARY");
    return given.isEmpty() ? QStringLiteral(TARVELLO_BINARY) : given;
}

// One start of `program`, timed from the spawn to its "first-frame" line; -1 when it never came.
double timeStart(const QString& program, const QStringList& arguments)
{
    // Private folders: no state, window place or running instance of the user's is touched.
    QTemporaryDir home;
    QDir(home.path()).mkdir(QStringLiteral("runtime"));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("TARVELLO_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    child.start(program, arguments);
    double ms = -1;
    QByteArray output;
    while (child.waitForReadyRead(20000)) {
        output += child.readAllStandardOutput();
        if (output.contains("first-frame")) {
            ms = double(timer.nsecsElapsed()) / 1e6;
            break;
        }
    }
    child.waitForFinished(20000);
    return ms;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

void BM_StartToFirstFrame(benchmark::State& state)
{
    const QString tarvello = tarvelloBinary();
    if (!QFileInfo(tarvello).isExecutable()) {
        state.SkipWithError("build the tarvello target first (or set TARVELLO_BINARY)");
        return;
    }
    for (auto _ : state) {
        std::vector<double> app;
        std::vector<double> bare;
        for (int run = 0; run < kRuns; ++run) {
            bare.push_back(timeStart(QCoreApplication::applicationFilePath(), {QStringLiteral("--bare-window")}));
            app.push_back(timeStart(tarvello, {QStringLiteral("--demo")}));
        }
        if (*std::min_element(app.begin(), app.end()) < 0 || *std::min_element(bare.begin(), bare.end()) < 0) {
            state.SkipWithError("a start never painted its first frame");
            return;
        }
        state.SetIterationTime(median(app) / 1000.0);
        state.counters["tarvello_best_ms"] = *std::min_element(app.begin(), app.end());
        state.counters["tarvello_median_ms"] = median(app);
        state.counters["bare_best_ms"] = *std::min_element(bare.begin(), bare.end());
        state.counters["bare_median_ms"] = median(bare);
        state.counters["median_ratio"] = median(app) / median(bare);
    }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The peer: a plain window of the same size, timed to its first frame the same way.
class BareWindow : public QMainWindow {
protected:
    void paintEvent(QPaintEvent* event) override
    {
        QMainWindow::paintEvent(event);
        if (!m_painted) {
            m_painted = true;
            QTimer::singleShot(0, this, [] {
                std::printf("first-frame\n");
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
    }

private:
    bool m_painted = false;
};

int bareWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    BareWindow window;
    window.setWindowTitle(QStringLiteral("Tarvello"));
    window.resize(1440, 900);
    window.show();
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--bare-window")
            return bareWindow(argc, argv);
    preferOffscreen();
    QApplication app(argc, argv);
    Theme::install(app);
    return runBenchmarks(argc, argv);
}
