// The page readers on generated marketplace pages with all their chrome (ReaderPages.h), at 1 and
// 4 MB. Figures to watch: ms_per_MB in processor time (goal: at most 10 for every reader), and how
// the time grows from the 1 MB page to the 4 MB one (goal: linear, within 4.5x the 1 MB time).
// BM_HostileShape reads the 4 MB pages on which a backtracking search of an element's content
// goes quadratic (goal: each under 1 s, i.e. ms_per_MB under 250).
//
//   BenchPageReaders --write-pages DIR   writes the generated pages (for bench/peer/readers_re.py,
//                                        which runs the same patterns with Python's re and prints
//                                        both figures side by side) and exits.
#include "BenchMain.h"
#include "../tests/data/pages/HostileShapes.h"
#include "ReaderPages.h"
#include "marketplace/FormFields.h"
#include "marketplace/FunPayLiveAPI.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>

namespace {

enum class Reader { Dialogs, History, Lots, HomeGames, OfferForm, Orders };

struct Kind {
    Reader reader;
    const char* name;  // also the page's file name for the peer
    ReaderPages::Page (*make)(qsizetype bytes);
};

const Kind kKinds[] = {
    {Reader::Dialogs, "dialogs", &ReaderPages::dialogs},        {Reader::History, "history", &ReaderPages::history},
    {Reader::Lots, "profile", &ReaderPages::profile},           {Reader::HomeGames, "front", &ReaderPages::front},
    {Reader::OfferForm, "offer_form", &ReaderPages::offerForm}, {Reader::Orders, "trade", &ReaderPages::trade},
};

constexpr qsizetype kMB = 1024 * 1024;

size_t readWith(FunPayLiveAPI& api, Reader reader, const QString& page)
{
    switch (reader) {
    case Reader::Dialogs: return size_t(api.parseChats(page).size());
    case Reader::History: return size_t(api.debugHistory(page, 7401337).size());
    case Reader::Lots: return size_t(api.parseLots(page).size());
    case Reader::HomeGames: return size_t(FunPayLiveAPI::parseHomeGames(page).size());
    case Reader::OfferForm: {
        const auto form = FormFields::fromHtml(page);
        return form ? size_t(form->fields().size()) : 0;
    }
    case Reader::Orders: return size_t(api.parseOrders(page).size());
    }
    return 0;
}

// Processor time of this thread: the readers run on one thread, and on a machine shared with
// other builds the wall clock counts their time too. The peer script measures the same way.
double threadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

template <typename Read> void measure(benchmark::State& state, const QString& page, size_t expected, Read read)
{
    const qsizetype bytes = page.toUtf8().size();
    const double megabytes = double(bytes) / double(kMB);
    size_t items = 0;
    double totalMs = 0;
    for (auto _ : state) {
        const double start = threadMs();
        items = read(page);
        totalMs += threadMs() - start;
        benchmark::DoNotOptimize(items);
    }
    if (expected != size_t(-1) && items != expected) {
        state.SkipWithError(qPrintable(QStringLiteral("read %1 records, the page holds %2").arg(items).arg(expected)));
        return;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    state.counters["items"] = double(items);
    state.counters["MB"] = megabytes;
    state.counters["ms_per_MB"] = state.iterations() ? totalMs / double(state.iterations()) / megabytes : 0;
}

// range(0): index into kKinds, range(1): megabytes.
void BM_Reader(benchmark::State& state)
{
    const Kind& kind = kKinds[state.range(0)];
    state.SetLabel(kind.name);
    FunPayLiveAPI api;
    const ReaderPages::Page page = kind.make(state.range(1) * kMB);
    measure(state, page.text, size_t(page.expected), [&](const QString& p) { return readWith(api, kind.reader, p); });
}

void BM_HostileShape(benchmark::State& state)
{
    FunPayLiveAPI api;
    const HostileShape shape = hostileShapes(4 * kMB).at(state.range(0));
    state.SetLabel(shape.name.toStdString());
    measure(state, shape.text, size_t(-1), [&](const QString& p) -> size_t {
        switch (shape.reader) {
        case HostileShape::Reader::Chats: return size_t(api.parseChats(p).size());
        case HostileShape::Reader::Lots: return size_t(api.parseLots(p).size());
        case HostileShape::Reader::Orders: return size_t(api.parseOrders(p).size());
        case HostileShape::Reader::History: return size_t(api.debugHistory(p, 1).size());
        case HostileShape::Reader::Form: {
            const auto form = FormFields::fromHtml(p);
            return form ? size_t(form->fields().size()) : 0;
        }
        }
        return 0;
    });
}

// Every page at 1 and 4 MB as NAME-SIZE.html (UTF-8) with its record count in NAME-SIZE.count.
int writePages(const QString& dir)
{
    if (!QDir().mkpath(dir))
        return 1;
    for (const Kind& kind : kKinds) {
        for (const int mb : {1, 4}) {
            const ReaderPages::Page page = kind.make(mb * kMB);
            const QString base = QStringLiteral("%1/%2-%3").arg(dir, QString::fromUtf8(kind.name)).arg(mb);
            QFile html(base + QStringLiteral(".html"));
            QFile count(base + QStringLiteral(".count"));
            if (!html.open(QIODevice::WriteOnly) || !count.open(QIODevice::WriteOnly))
                return 1;
            html.write(page.text.toUtf8());
            count.write(QByteArray::number(page.expected));
        }
    }
    return 0;
}

}  // namespace

BENCHMARK(BM_HostileShape)
    ->DenseRange(0, int(hostileShapes(100).size()) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reader)
    ->ArgsProduct({benchmark::CreateDenseRange(0, int(std::size(kKinds)) - 1, 1), {1, 4}})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--write-pages") == 0)
            return writePages(QString::fromLocal8Bit(argv[i + 1]));
    }
    return runBenchmarks(argc, argv);
}
