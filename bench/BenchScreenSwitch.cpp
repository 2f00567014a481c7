// Switching sections in the whole window over a big shop: 10,000 dialogs, 10,000 orders and 2,000
// lots. One switch is what the seller waits for after a click on the rail: the store moves to the
// section, the old screen goes, the new one is built, laid out and painted once.
// - FirstVisit/<section>: the first time a section is shown in a run, each measured in a fresh
//   process of this program (nothing of that screen has been built or painted before).
// - RepeatVisit/<section>: a later visit, in one window switched back and forth.
// Goal on the 2-core reference machine: every switch under 30 ms. The time is the clock's; cpu_ms is
// the interface thread's processor time for the same switch, the steadier figure on a busy machine.

#include "BenchMain.h"
#include "BigStateFixture.h"
#include "StateFixtures.h"
#include "StoreTestHarness.h"
#include "app/MainWindow.h"
#include "app/RootView.h"
#include "theme/FontWarmUp.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <memory>

namespace {

constexpr int kDialogs = 10000;
constexpr int kOrders = 10000;
constexpr int kLots = 2000;
constexpr int kOpenDialogMessages = 500;
constexpr int kMessagesPerDialog = 3;

const AppSection kSections[] = {AppSection::Chats, AppSection::Lots,  AppSection::Orders,
                                AppSection::Auto,  AppSection::Stats, AppSection::Settings};

// Dated back from the moment of the run, as a seller's own shop would be.
AppState bigShop()
{
    return bigState({.dialogs = kDialogs,
                     .messagesPerDialog = kMessagesPerDialog,
                     .longDialogs = {0},
                     .longDialogMessages = kOpenDialogMessages,
                     .wordsCycle = 5,
                     .lots = kLots,
                     .orders = kOrders,
                     .games = 8,
                     .templates = 12,
                     .rules = 12,
                     .logEntries = 200,
                     .statDays = 30,
                     .now = QDateTime::currentDateTimeUtc()});
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Deletes the screen left behind (as the event loop does right after the switch) and runs the
// layout and the paint the switch asked for.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Counts paints of the window's current screen, so a switch that painted nothing is never reported.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct Window {
    explicit Window(AppSection start) : store(bigShop())
    {
        store.select(start);
        window = std::make_unique<MainWindow>(store);
        // As the program does: the faces are prepared while the window stands after its first frame.
        warmUp = new FontWarmUp(*window, Fonts::interfaceScale());
        window->show();
        settle();
        waitForFade();
        while (!warmUp->isDone())
            settle();
    }
    // Lets the cross-fade of the last switch run out, so the next one starts from a settled window.
    void waitForFade()
    {
        QEventLoop loop;
        QTimer::singleShot(260, &loop, &QEventLoop::quit);
        loop.exec();
        settle();
    }
    // One switch, timed from the click to the new screen's first paint: milliseconds of the clock
    // and of this thread's processor time (which other work on a busy machine does not inflate).
    struct Timing {
        double ms = -1;
        double cpuMs = -1;
    };
    Timing switchTo(AppSection section)
    {
        PaintCounter counter;
        QElapsedTimer timer;
        const double cpuStart = threadCpuMs();
        timer.start();
        store.select(section);
        QWidget* screen = window->rootView()->screen();
        screen->installEventFilter(&counter);
        // The event loop turns until the new screen has been painted: its layout, the deletion of
        // the old one and the paint come in several rounds of events.
        while (counter.paints == 0 && timer.elapsed() < 5000)
            settle();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        const double cpuMs = threadCpuMs() - cpuStart;
        screen->removeEventFilter(&counter);
        if (counter.paints == 0 || store.section() != section)
            return {};
        return {ms, cpuMs};
    }

    TemporaryDataHome home;
    StoreTestHarness store;
    std::unique_ptr<MainWindow> window;
    FontWarmUp* warmUp = nullptr;
};

// A section the window starts on, other than the one measured.
AppSection startFor(AppSection section)
{
    return section == AppSection::Settings ? AppSection::Chats : AppSection::Settings;
}

// Child mode: one first visit in this fresh process, printed in milliseconds.
int firstVisitChild(AppSection section)
{
    Window w(startFor(section));
    const Window::Timing t = w.switchTo(section);
    std::printf("%.3f %.3f\n", t.ms, t.cpuMs);
    std::fflush(stdout);
    return t.ms < 0 ? 1 : 0;
}

void BM_FirstVisit(benchmark::State& state, AppSection section)
{
    double cpu = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--first-visit"), rawText(section)});
        if (!child.waitForFinished(120000) || child.exitCode() != 0) {
            state.SkipWithError("the measuring process failed");
            return;
        }
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        state.SetIterationTime(figures.value(0).toDouble() / 1000.0);
        cpu += figures.value(1).toDouble();
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

std::unique_ptr<Window> g_window;

void BM_RepeatVisit(benchmark::State& state, AppSection section)
{
    if (!g_window)
        g_window = std::make_unique<Window>(AppSection::Chats);
    Window& w = *g_window;
    // Once there before timing, so what is measured is a visit like the ones after it.
    w.switchTo(startFor(section));
    w.switchTo(section);
    double cpu = 0;
    for (auto _ : state) {
        w.switchTo(startFor(section));
        w.waitForFade();
        const Window::Timing t = w.switchTo(section);
        if (t.ms < 0) {
            state.SkipWithError("the screen was not shown");
            return;
        }
        state.SetIterationTime(t.ms / 1000.0);
        cpu += t.cpuMs;
        w.waitForFade();
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.counters["dialogs"] = double(w.store.state().chats.size());
    state.counters["orders"] = double(w.store.state().orders.size());
    state.counters["lots"] = double(w.store.state().lots.size());
}

}  // namespace

int main(int argc, char** argv)
{
    preferOffscreen();
    QApplication app(argc, argv);
    Theme::install(app);

    const QStringList arguments = QCoreApplication::arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--first-visit")); at >= 0 && at + 1 < arguments.size()) {
        const auto section = appSectionFromRaw(arguments.at(at + 1));
        return section ? firstVisitChild(*section) : 2;
    }

    for (const AppSection section : kSections) {
        const std::string name = rawText(section).toStdString();
        benchmark::RegisterBenchmark(("BM_FirstVisit/" + name).c_str(), BM_FirstVisit, section)
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    }
    for (const AppSection section : kSections) {
        const std::string name = rawText(section).toStdString();
        benchmark::RegisterBenchmark(("BM_RepeatVisit/" + name).c_str(), BM_RepeatVisit, section)
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    }
    runBenchmarks(argc, argv);
    g_window.reset();
    return 0;
}
