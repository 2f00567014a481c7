// Derived views over a big shop and the cost of saving a long chat history.
// Goals on the 2-core reference machine: each view under 5 ms; encode + save under 50 ms (on the
// writer's worker); the interface thread's part of a save under 5 ms at 50,000 messages and under
// 16 ms with a 200 MB state. The start with a 200 MB state is reported (no goal).

#include "BenchMain.h"
#include "StateFixtures.h"
#include "common/Clock.h"
#include "model/Fmt.h"
#include "storage/Storage.h"
#include "store/AppStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

QString isoMinutesAgo(int minutes)
{
    return Fmt::isoString(QDateTime::currentDateTimeUtc().addSecs(-60LL * minutes));
}

AppState bigShop(int dialogs, int orders, int lots, int messagesPerDialog, int wordsPerMessage = 0)
{
    AppState state = AppState::empty();
    const QStringList games{"Dota 2", "Counter-Strike 2", "Genshin Impact", "World of Warcraft", "Steam",
                            "Rust",   "Valorant",         "Minecraft"};
    for (int i = 0; i < dialogs; ++i) {
        Chat c;
        c.node = QString::number(100000 + i);
        c.name = QStringLiteral("Покупатель %1").arg(i);
        c.lastMessage = QStringLiteral("Здравствуйте, есть в наличии? %1").arg(i);
        c.lastAt = isoMinutesAgo((i * 7919) % 100000);
        c.pinned = i % 97 == 0;
        c.unread = i % 5;
        state.chats.append(c);
        QList<Message> list;
        const QString words = QStringLiteral(" и ещё несколько слов о заказе").repeated(wordsPerMessage);
        for (int m = 0; m < messagesPerDialog; ++m)
            list.append(Message{m + 1, m % 2 ? 7401337 : 1000 + i, QStringLiteral("buyer"),
                                QStringLiteral("Сообщение номер %1 в диалоге").arg(m) + words, c.lastAt, m % 2 == 1,
                                QStringLiteral("text")});
        if (!list.isEmpty())
            state.messages.insert(c.node, list);
    }
    for (int i = 0; i < lots; ++i) {
        Lot l;
        l.id = QString::number(500000 + i);
        l.game = games.at(i % games.size());
        l.title = QStringLiteral("Лот %1 — предмет").arg((i * 31) % lots);
        l.price = 100 + i;
        l.views = i * 3;
        state.lots.append(l);
    }
    const QStringList statuses{"paid", "delivered", "completed", "refunded", "dispute"};
    for (int i = 0; i < orders; ++i) {
        Order o;
        o.id = QStringLiteral("ORD%1").arg(i);
        o.status = statuses.at(i % statuses.size());
        o.price = 100 + i % 900;
        o.fee = o.price / 10;
        o.createdAt = isoMinutesAgo((i * 37) % (60 * 24 * 45));
        state.orders.append(o);
    }
    return state;
}

struct ShopFixture {
    ShopFixture()
    {
        Storage::save(bigShop(10000, 10000, 2000, 0));
        store = std::make_unique<AppStore>(QStringList{"tarvello"});
    }
    TemporaryDataHome home;
    std::unique_ptr<AppStore> store;
};

// Torn down in main(), before the application object goes.
std::unique_ptr<ShopFixture> g_shop;

ShopFixture& shop()
{
    if (!g_shop)
        g_shop = std::make_unique<ShopFixture>();
    return *g_shop;
}

void BM_ChatsSorted(benchmark::State& state)
{
    AppStore& store = *shop().store;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.chats());
}

void BM_ChatsSearched(benchmark::State& state)
{
    AppStore& store = *shop().store;
    store.setSearch(QStringLiteral("наличии? 99"));
    for (auto _ : state)
        benchmark::DoNotOptimize(store.chats());
    store.setSearch({});
}

void BM_LotsByGame(benchmark::State& state)
{
    AppStore& store = *shop().store;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.lotsByGame());
}

void BM_MonthRevenue(benchmark::State& state)
{
    AppStore& store = *shop().store;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.monthRevenue());
}

void BM_Series(benchmark::State& state)
{
    const QList<Order> orders = shop().store->state().orders;
    for (auto _ : state)
        benchmark::DoNotOptimize(AppStore::series(orders));
}

void BM_EncodeAndSave50kMessages(benchmark::State& state)
{
    TemporaryDataHome home;
    const AppState big = bigShop(500, 0, 0, 100);
    for (auto _ : state)
        Storage::save(big);
}

// A clock whose waits are over at once, so a debounced save starts inside persist() and the whole
// of the interface thread's part of a save can be timed there.
class ImmediateClock final : public Clock {
public:
    ImmediateClock() { Clock::setCurrent(this); }
    ~ImmediateClock() override { Clock::setCurrent(nullptr); }
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    QCoro::Task<> sleep(std::chrono::milliseconds) override { co_return; }
};

// What a save costs the window: taking the copy and handing it to the writer's worker. The encode
// and the write happen on the worker, outside the timing (the loop waits for them, untimed).
void BM_SaveOnInterfaceThread50kMessages(benchmark::State& state)
{
    TemporaryDataHome home;
    Storage::save(bigShop(500, 0, 0, 100));
    ImmediateClock clock;
    AppStore store({"tarvello"});
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        store.editSettings([&](Settings& s) { s.afk.text = QString::number(++n); }, false);
        state.ResumeTiming();
        store.persist();
        state.PauseTiming();
        store.flushPendingSave();  // waits for the worker; nothing is left to write here
        state.ResumeTiming();
    }
}

// The same at about 200 MB of state file (10,000 dialogs of 100 long messages), with the start
// that reads it. The file is written once, untimed, and shared by the three figures below.
struct HugeState {
    HugeState()
    {
        Storage::save(bigShop(10000, 10000, 2000, 100, 1));
        bytes = QFileInfo(home.stateFile()).size();
    }
    TemporaryDataHome home;
    qint64 bytes = 0;
};
std::unique_ptr<HugeState> g_huge;

HugeState& huge()
{
    if (!g_huge)
        g_huge = std::make_unique<HugeState>();
    return *g_huge;
}

// The store built from the state file, as at the program's start.
void BM_Start200MB(benchmark::State& state)
{
    HugeState& h = huge();
    for (auto _ : state) {
        auto store = std::make_unique<AppStore>(QStringList{"tarvello"});
        state.PauseTiming();
        const bool loaded = store->state().chats.size() == 10000;
        store.reset();
        state.ResumeTiming();
        if (!loaded) {
            state.SkipWithError("the state file was not loaded");
            return;
        }
    }
    state.counters["file_MB"] = double(h.bytes) / 1e6;
}

void saveOnInterfaceThread200MB(benchmark::State& state, bool withChange)
{
    HugeState& h = huge();
    ImmediateClock clock;
    AppStore store({"tarvello"});
    if (store.state().chats.size() != 10000) {
        state.SkipWithError("the state file was not loaded");
        return;
    }
    const QString node = store.state().chats.at(5000).node;
    qint64 n = 0;
    for (auto _ : state) {
        // A dialog marked read: the store's list of dialogs is copied apart from the one the
        // previous save still holds, which is the part of a change that saving costs the window.
        if (!withChange)
            state.PauseTiming();
        store.editChat(node, [&](Chat& chat) { chat.unread = ++n; });
        if (!withChange)
            state.ResumeTiming();
        store.persist();
        state.PauseTiming();
        store.flushPendingSave();  // waits for the worker, untimed
        state.ResumeTiming();
    }
    state.counters["file_MB"] = double(h.bytes) / 1e6;
}

// persist() alone, and a change with its save together.
void BM_SaveOnInterfaceThread200MB(benchmark::State& state)
{
    saveOnInterfaceThread200MB(state, false);
}
void BM_ChangeAndSaveOnInterfaceThread200MB(benchmark::State& state)
{
    saveOnInterfaceThread200MB(state, true);
}

}  // namespace

BENCHMARK(BM_ChatsSorted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChatsSearched)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LotsByGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthRevenue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Series)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeAndSave50kMessages)->Unit(benchmark::kMillisecond);
// Few rounds: each waits, untimed, for a whole encode and write on the worker.
BENCHMARK(BM_SaveOnInterfaceThread50kMessages)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_Start200MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SaveOnInterfaceThread200MB)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_ChangeAndSaveOnInterfaceThread200MB)->Unit(benchmark::kMillisecond)->Iterations(4);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    runBenchmarks(argc, argv);
    g_shop.reset();
    g_huge.reset();
    return 0;
}
