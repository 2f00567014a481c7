// The start, from the outside and from the inside.
// - BM_StartToFirstFrame: `tarvello --demo` started as a process, timed from the start until it
//   says its first frame is painted (TARVELLO_EXIT_AFTER_FIRST_FRAME), several runs interleaved
//   with the same start of a bare Qt window (this program in its --bare-window role), so both
//   figures come from one run on one machine state. Best and median of each are the counters.
// - BM_StartWithState/16MB, /200MB: the same start of the program on the big shops' state files
//   (BenchStateFile writes them), beside `tarvello --demo` in the same run, with the memory the
//   program holds at its first frame (frame_MiB) and the most it held on the way (peak_MiB, the
//   peak resident set, which counts the file's pages while they are read) against the file's size.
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
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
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

// One start of a program: the time from the spawn to its "first-frame" line (-1 when it never
// came) and the most memory it held (its peak resident set, from the kernel's account at its exit).
struct Start {
    double ms = -1;
    double peakMB = 0;
    double atFrameMB = 0;  // the resident memory at the first frame, as the program tells it
};

// Private folders: no state, window place or running instance of the user's is touched. A data
// folder given is shared by the runs (the big shops' state files are written once).
Start timeStart(const QString& program, const QStringList& arguments, const QString& dataFolder = {})
{
    QTemporaryDir home;
    QDir(home.path()).mkdir(QStringLiteral("runtime"));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"),
                       dataFolder.isEmpty() ? home.filePath(QStringLiteral("data")) : dataFolder);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("TARVELLO_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    std::vector<std::string> env;
    for (const QString& entry : environment.toStringList())
        env.push_back(entry.toStdString());
    std::vector<std::string> args{program.toStdString()};
    for (const QString& a : arguments)
        args.push_back(a.toStdString());
    const auto pointers = [](std::vector<std::string>& list) {
        std::vector<char*> out;
        for (std::string& item : list)
            out.push_back(item.data());
        out.push_back(nullptr);
        return out;
    };
    std::vector<char*> argv = pointers(args);
    std::vector<char*> envp = pointers(env);

    // QProcess reaps its children itself; the peak memory needs wait4() on our own.
    int out[2];
    if (::pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    Start result;
    if (spawned != 0) {
        ::close(out[0]);
        return result;
    }
    std::string output;
    char buffer[256];
    pollfd fd{out[0], POLLIN, 0};
    while (output.find("first-frame") == std::string::npos && ::poll(&fd, 1, 60000) > 0) {
        const ssize_t got = ::read(out[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        output.append(buffer, size_t(got));
        if (output.find("first-frame") != std::string::npos)
            result.ms = double(timer.nsecsElapsed()) / 1e6;
    }
    ::close(out[0]);
    if (const size_t at = output.find("rss-kib "); at != std::string::npos)
        result.atFrameMB = std::atof(output.c_str() + at + 8) / 1024.0;
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) == pid)
        result.peakMB = double(usage.ru_maxrss) / 1024.0;
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

bool allPainted(const std::vector<Start>& runs)
{
    return std::all_of(runs.begin(), runs.end(), [](const Start& s) { return s.ms >= 0; });
}

double medianMs(const std::vector<Start>& runs)
{
    std::vector<double> ms;
    for (const Start& s : runs)
        ms.push_back(s.ms);
    return median(ms);
}

double bestMs(const std::vector<Start>& runs)
{
    double best = runs.front().ms;
    for (const Start& s : runs)
        best = std::min(best, s.ms);
    return best;
}

double peakMB(const std::vector<Start>& runs)
{
    double peak = 0;
    for (const Start& s : runs)
        peak = std::max(peak, s.peakMB);
    return peak;
}

double atFrameMB(const std::vector<Start>& runs)
{
    double most = 0;
    for (const Start& s : runs)
        most = std::max(most, s.atFrameMB);
    return most;
}

void BM_StartToFirstFrame(benchmark::State& state)
{
    const QString tarvello = tarvelloBinary();
    if (!QFileInfo(tarvello).isExecutable()) {
        state.SkipWithError("build the tarvello target first (or set TARVELLO_BINARY)");
        return;
    }
    for (auto _ : state) {
        std::vector<Start> app;
        std::vector<Start> bare;
        for (int run = 0; run < kRuns; ++run) {
            bare.push_back(timeStart(QCoreApplication::applicationFilePath(), {QStringLiteral("--bare-window")}));
            app.push_back(timeStart(tarvello, {QStringLiteral("--demo")}));
        }
        if (!allPainted(app) || !allPainted(bare)) {
            state.SkipWithError("a start never painted its first frame");
            return;
        }
        state.SetIterationTime(medianMs(app) / 1000.0);
        state.counters["tarvello_best_ms"] = bestMs(app);
        state.counters["tarvello_median_ms"] = medianMs(app);
        state.counters["bare_best_ms"] = bestMs(bare);
        state.counters["bare_median_ms"] = medianMs(bare);
        state.counters["median_ratio"] = medianMs(app) / medianMs(bare);
        state.counters["tarvello_peak_MiB"] = peakMB(app);
        state.counters["tarvello_frame_MiB"] = atFrameMB(app);
    }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The big shops of BenchStateFile, from their state files (written once per run of this program
// into a data folder of their own): start to first frame beside `tarvello --demo` in the same run,
// and the most memory the program held on the way, beside the file's size.
// Goals: the 16 MB shop within 1.5x the demo's start, the 197 MB one within 3x, and memory at
// most 2x the file.
const char* const kShops[] = {"16MB", "200MB"};

void BM_StartWithState(benchmark::State& state)
{
    const QString tarvello = tarvelloBinary();
    const QString writer = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath() +
                           QStringLiteral("/BenchStateFile");
    if (!QFileInfo(tarvello).isExecutable() || !QFileInfo(writer).isExecutable()) {
        state.SkipWithError("build the tarvello and BenchStateFile targets first");
        return;
    }
    const char* shop = kShops[state.range(0)];
    state.SetLabel(shop);
    QTemporaryDir data;
    QDir(data.path()).mkdir(QStringLiteral("Tarvello"));
    const QString file = data.filePath(QStringLiteral("Tarvello/state.json"));
    if (QProcess::execute(writer, {QStringLiteral("--write-state"), file, QString::fromLatin1(shop)}) != 0) {
        state.SkipWithError("the state file was not written");
        return;
    }
    const double fileMB = double(QFileInfo(file).size()) / (1024.0 * 1024.0);
    const int runs = state.range(0) == 0 ? kRuns : 5;
    for (auto _ : state) {
        std::vector<Start> demo;
        std::vector<Start> shopStarts;
        for (int run = 0; run < runs; ++run) {
            demo.push_back(timeStart(tarvello, {QStringLiteral("--demo")}));
            shopStarts.push_back(timeStart(tarvello, {}, data.path()));
        }
        if (!allPainted(demo) || !allPainted(shopStarts)) {
            state.SkipWithError("a start never painted its first frame");
            return;
        }
        state.SetIterationTime(medianMs(shopStarts) / 1000.0);
        state.counters["demo_median_ms"] = medianMs(demo);
        state.counters["shop_median_ms"] = medianMs(shopStarts);
        state.counters["ratio_to_demo"] = medianMs(shopStarts) / medianMs(demo);
        state.counters["file_MiB"] = fileMB;
        state.counters["peak_MiB"] = peakMB(shopStarts);
        state.counters["peak_per_file"] = peakMB(shopStarts) / fileMB;
        state.counters["frame_MiB"] = atFrameMB(shopStarts);
        state.counters["frame_per_file"] = atFrameMB(shopStarts) / fileMB;
        state.counters["demo_peak_MiB"] = peakMB(demo);
    }
}
BENCHMARK(BM_StartWithState)
    ->DenseRange(0, int(std::size(kShops)) - 1)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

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
