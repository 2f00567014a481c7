// Reading the state file of a big shop, in this process: the decode alone, and what the decoded
// state holds in memory. The shops are the benchmarks' big shop (BigStateFixture):
// - "16MB": 10,000 dialogs of 5 messages (50,000), 10,000 orders, 2,000 lots;
// - "200MB": the same with 100 messages a dialog (one million messages).
// Figures: ms and ms_per_MB of the decode (processor time of this thread), and heap_MB, what the
// decoded state keeps on the heap, beside file_MB. Goal: the state in memory at most 2x the file
// (the program's memory after start is that plus the toolkit's own, see BenchStart).
//
// BM_HourOfUse: the program's store on the 200 MB shop through an hour of virtual time, a change
// and its save every minute (each save encodes the whole shop on the writer's worker): the
// resident memory after the start and after the hour. Goal: flat.
//
//   BenchStateFile --write-state FILE 16MB|200MB   writes the shop's state file and exits.

#include "BenchMain.h"
#include "BigStateFixture.h"
#include "ManualClock.h"
#include "StateFixtures.h"
#include "model/AppState.h"
#include "storage/Storage.h"
#include "store/AppStore.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <memory>

namespace {

BigStateShape shapeNamed(const char* name)
{
    const bool huge = std::strcmp(name, "200MB") == 0;
    return BigStateShape{.dialogs = 10000,
                         .messagesPerDialog = huge ? 100 : 5,
                         .wordsCycle = 2,  // texts of one or two lines: 16 and 197 MB files
                         .lots = 2000,
                         .orders = 10000,
                         .games = 8,
                         .templates = 12,
                         .rules = 12,
                         .logEntries = 200,
                         .statDays = 30};
}

const char* const kShapes[] = {"16MB", "200MB"};

double threadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Bytes the allocator has handed out and not had back: what a decoded state holds, without the
// pages the allocator keeps for later.
double heapInUseMB()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / 1e6;
}

// One encoded shop per shape, made once per run.
const QByteArray& encoded(int shape)
{
    static QByteArray files[std::size(kShapes)];
    if (files[shape].isEmpty())
        files[shape] = bigState(shapeNamed(kShapes[shape])).encode();
    return files[shape];
}

void BM_Decode(benchmark::State& state)
{
    const QByteArray& bytes = encoded(int(state.range(0)));
    state.SetLabel(kShapes[state.range(0)]);
    const double megabytes = double(bytes.size()) / 1e6;
    double totalMs = 0;
    double heapMB = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const double before = heapInUseMB();
        const double start = threadMs();
        auto decoded = std::make_unique<std::optional<AppState>>(AppState::decode(bytes));
        totalMs += threadMs() - start;
        heapMB = heapInUseMB() - before;
        if (!decoded->has_value()) {
            state.SkipWithError("the state did not decode");
            return;
        }
        state.PauseTiming();
        decoded.reset();
        state.ResumeTiming();
    }
    state.counters["file_MB"] = megabytes;
    state.counters["ms_per_MB"] = totalMs / double(state.iterations()) / megabytes;
    state.counters["heap_MB"] = heapMB;
    state.counters["heap_per_file"] = heapMB / megabytes;
}
BENCHMARK(BM_Decode)->DenseRange(0, int(std::size(kShapes)) - 1)->Unit(benchmark::kMillisecond)->Iterations(3);

double residentMiB()
{
    long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%*s %ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return double(pages) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_HourOfUse(benchmark::State& state)
{
    using namespace std::chrono_literals;
    TemporaryDataHome home;
    if (!Storage::save(bigState(shapeNamed("200MB")))) {
        state.SkipWithError("the state file was not written");
        return;
    }
    malloc_trim(0);  // what building the file left behind is not the program's
    ManualClock clock;
    for (auto _ : state) {
        AppStore store({"tarvello"});
        if (store.state().chats.size() != 10000) {
            state.SkipWithError("the state file was not loaded");
            return;
        }
        const double afterStart = residentMiB();
        double most = afterStart;
        for (int minute = 0; minute < 60; ++minute) {
            store.editChat(store.state().chats.at(minute * 97).node, [](Chat& chat) { chat.unread += 1; });
            store.editSettings([minute](Settings& s) { s.afk.text = QString::number(minute); });
            clock.advance(60s);
            store.flushPendingSave();
            most = std::max(most, residentMiB());
        }
        state.counters["start_MiB"] = afterStart;
        state.counters["hour_MiB"] = residentMiB();
        state.counters["most_MiB"] = most;
        state.counters["growth_MiB"] = residentMiB() - afterStart;
    }
}
BENCHMARK(BM_HourOfUse)->Unit(benchmark::kMillisecond)->Iterations(1);

int writeState(const char* path, const char* shape)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    const QByteArray bytes = bigState(shapeNamed(shape)).encode();
    return file.write(bytes) == bytes.size() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i + 2 < argc; ++i) {
        if (std::strcmp(argv[i], "--write-state") == 0)
            return writeState(argv[i + 1], argv[i + 2]);
    }
    return runBenchmarks(argc, argv);
}
