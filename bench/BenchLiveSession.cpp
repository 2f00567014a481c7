// How long the window stands still while live mode reads a 4 MB page: the store connects to the
// fake marketplace over loopback (served from a thread of its own, so serving costs the window
// nothing), then syncs the dialog list, reads a dialog's history and polls it, each answer about
// 4 MB with page chrome. A timer on the interface thread ticks every millisecond; the figure is
// the longest gap between two ticks while the reading runs (max_stall_ms, goal: under 16), and
// the interface thread's own processor time in that longest stretch (max_busy_ms). BM_Idle gives
// the floor of both on the machine as loaded at that moment.
// BM_Connect reads a 4 MB front page, dialog list, profile and orders page in one connection.
// Argument 0 reads on the interface thread itself, as the program did before readers had workers;
// argument 1 is the program as it is.
#include "BenchMain.h"
#include "FakeMarketplace.h"
#include "FakeMarketplaceSeller.h"
#include "InMemoryKeychain.h"
#include "ManualClock.h"
#include "StateFixtures.h"
#include "StoreTestHarness.h"

#include "marketplace/FunPayLiveAPI.h"
#include "marketplace/Keychain.h"
#include "marketplace/OffThread.h"
#include "marketplace/RequestBudget.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>

namespace {

constexpr qsizetype kPageBytes = 4 * 1024 * 1024;
constexpr int kDialogs = 300;
constexpr int kHistoryMessages = 4000;
constexpr int kLots = 3000;
constexpr int kOrders = 3000;

// Navigation, scripts and styles as a real page carries them around its content.
QString chrome(qsizetype bytes)
{
    const QString block = QStringLiteral(
        "<li class=\"menu-item\"><a href=\"/lots/%1/\" class=\"menu-link\">Игра %1 — аккаунты, предметы, "
        "услуги</a></li>\n<script>window.__state_%1={\"path\":\"/lots/%1/\",\"label\":\"Раздел %1\","
        "\"counters\":[1,2,3,5,8,13,21]};</script>\n<style>.menu-item-%1{color:#4384d0;margin:0 4px}</style>\n");
    QString out;
    out.reserve(bytes / 2 + block.size() * 2);
    for (int i = 0; out.toUtf8().size() < bytes; ++i) {
        for (int j = 0; j < 200; ++j)
            out += block.arg(i * 200 + j);
    }
    return out;
}

// The page with chrome before its content, grown to about `bytes` of UTF-8.
QString withChrome(const QString& page, qsizetype bytes)
{
    const qsizetype missing = std::max<qsizetype>(0, bytes - page.toUtf8().size());
    const qsizetype body = page.indexOf(QStringLiteral("<body"));
    const qsizetype at = body < 0 ? 0 : page.indexOf(u'>', body) + 1;
    return page.left(at) + QStringLiteral("<nav class=\"navbar\"><ul>") + chrome(missing) +
           QStringLiteral("</ul></nav>") + page.mid(at);
}

// The fake marketplace and its seller on a thread of their own.
class Marketplace {
public:
    Marketplace()
    {
        m_thread.start();
        onServerThread([this] {
            m_server = std::make_unique<FakeMarketplace>();
            m_seller = std::make_unique<FakeMarketplaceSeller>(*m_server);
            m_origin = m_server->origin();
        });
    }
    ~Marketplace()
    {
        onServerThread([this] {
            m_seller.reset();
            m_server.reset();
        });
        m_thread.quit();
        m_thread.wait();
    }

    template <typename F> void onServerThread(F work)
    {
        QObject context;
        context.moveToThread(&m_thread);
        QMetaObject::invokeMethod(&context, work, Qt::BlockingQueuedConnection);
    }

    QString origin() const { return m_origin; }
    FakeMarketplace& server() { return *m_server; }
    FakeMarketplaceSeller& seller() { return *m_seller; }

private:
    QThread m_thread;
    std::unique_ptr<FakeMarketplace> m_server;
    std::unique_ptr<FakeMarketplaceSeller> m_seller;
    QString m_origin;
};

qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The longest time the interface thread went without turning its event loop: in wall time, and
// in its own processor time (what it worked between two turns, without the waits for a core that
// a loaded machine adds).
class StallMeter {
public:
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        m_worst = 0;
        m_worstBusy = 0;
        m_clock.start();
        m_last = 0;
        m_lastCpu = threadCpuNs();
        m_timer.start();
    }
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 cpu = threadCpuNs();
        m_worst = std::max(m_worst, now - m_last);
        m_worstBusy = std::max(m_worstBusy, cpu - m_lastCpu);
        m_last = now;
        m_lastCpu = cpu;
    }
    // The worst wall and processor times in milliseconds.
    std::pair<double, double> stop()
    {
        tick();
        m_timer.stop();
        return {double(m_worst) / 1e6, double(m_worstBusy) / 1e6};
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_lastCpu = 0;
    qint64 m_worst = 0;
    qint64 m_worstBusy = 0;
};

struct Stall {
    double wallMs = 0;
    double busyMs = 0;

    void add(std::pair<double, double> measured)
    {
        wallMs = std::max(wallMs, measured.first);
        busyMs = std::max(busyMs, measured.second);
    }
};

void spinFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
}

struct Session {
    // Time stands still for the store: its five-second polling and its saves (not readings, and
    // measured elsewhere) never start in the middle of a measurement.
    ManualClock clock;
    Marketplace market;
    TemporaryDataHome home;
    InMemoryKeychain keychain;
    StoreTestHarness store{sampleState()};
    QString node;
    QList<qsizetype> bytes;  // what the pages weigh, to show they are as large as meant

    Session()
    {
        FunPayLiveAPI::shared().setOrigin(market.origin());
        market.onServerThread([this] {
            FakeMarketplaceSeller& seller = market.seller();
            // One dialog with a long history: its history and poll answers are 4 MB each.
            FakeMarketplaceSeller::Dialog& big = seller.dialogs[0];
            node = big.node;
            for (int i = 0; i < kHistoryMessages; ++i)
                big.messages.append({10000 + i, i % 2 ? seller.userId : big.buyerId, i % 2 ? seller.userName : big.name,
                                     QStringLiteral("Сообщение %1: %2").arg(i).arg(QString(180, u'ж')),
                                     QDateTime(QDate(2024, 5, 1), QTime(9, 0))
                                         .addSecs(qint64(i) * 97)
                                         .toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))});
            for (int i = 0; i < kDialogs; ++i)
                seller.dialogs.append(
                    {QString::number(91000000 + i),
                     QStringLiteral("Покупатель %1").arg(i),
                     8000000 + i,
                     0,
                     QStringLiteral("10.05.24"),
                     {{1, 8000000 + i, QStringLiteral("Покупатель %1").arg(i),
                       QStringLiteral("Здравствуйте! Когда выдача?"), QStringLiteral("10.05.2024 10:00:00")}},
                     {}});
            for (int i = 0; i < kLots; ++i)
                seller.lots.append({QString::number(50000000 + i), QString::number(200 + i % 40),
                                    QStringLiteral("Игра %1").arg(i % 40), QString::number(i % 40),
                                    QStringLiteral("Аккаунты"), QStringLiteral("Аккаунт №%1, быстрая выдача").arg(i),
                                    100 + i, i % 9, i % 7 != 0, i % 3 == 0});
            for (int i = 0; i < kOrders; ++i)
                seller.orders.append({QStringLiteral("B%1").arg(i, 7, 10, QLatin1Char('0')),
                                      QStringLiteral("Заказ %1").arg(i), QStringLiteral("Steam, Ключи"), 100 + i,
                                      QStringLiteral("buyer_%1").arg(i), QStringLiteral("completed"),
                                      QStringLiteral("5 мая, 10:20")});

            // The pages with chrome, fixed: served as they are, the same for every request.
            FakeMarketplace& server = market.server();
            const FakeResponse chats = FakeResponse::html(withChrome(seller.chatPage(), kPageBytes));
            const FakeResponse profile = FakeResponse::html(withChrome(seller.profilePage(), kPageBytes));
            const FakeResponse trade = FakeResponse::html(withChrome(seller.tradePage(QString()), kPageBytes));
            const FakeResponse front = FakeResponse::html(withChrome(seller.homePage(true), kPageBytes));
            // The whole long history in one answer (the marketplace's pages of it are smaller).
            QJsonArray list;
            for (const FakeMarketplaceSeller::Message& m : seller.dialogs[0].messages)
                list.append(
                    QJsonObject{{"id", m.id}, {"author", m.author}, {"html", FakeMarketplaceSeller::messageHtml(m)}});
            const QByteArray history =
                QJsonDocument(QJsonObject{{"chat", QJsonObject{{"messages", list}}}}).toJson(QJsonDocument::Compact);
            bytes = {chats.body.size(), profile.body.size(), trade.body.size(), front.body.size(), history.size()};
            server.setRoute("GET", "/chat/", chats);
            server.setRoute("GET", QStringLiteral("/users/%1/").arg(seller.userId), profile);
            server.setRoute("GET", "/orders/trade", trade);
            server.setRoute("GET", "/chat/history", FakeResponse::json(history));
            server.setRoute("GET", "/", [front, &seller](const FakeRequest& request) {
                return request.cookie(QStringLiteral("golden_key")) == seller.key
                           ? front
                           : FakeResponse::html(seller.homePage(false));
            });
        });
    }
};

void runToEnd(QCoro::Task<> task, ManualClock& clock)
{
    bool done = false;
    auto watch = [](QCoro::Task<> inner, bool* flag) -> QCoro::Task<> {
        co_await std::move(inner);
        *flag = true;
    }(std::move(task), &done);
    const RequestBudget& budget = FunPayLiveAPI::shared().budget();
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        // The request budget spaces the readings out; its waits pass in virtual time, so what
        // is measured is the reading, not the budget.
        if (const auto release = budget.nextRelease(); release && budget.inFlight() == 0 && *release > clock.now())
            clock.advance(std::chrono::milliseconds(clock.now().msecsTo(*release)));
    }
}

Session& session()
{
    static Session* instance = nullptr;
    if (!instance) {
        instance = new Session;
        // Connected once before anything is measured, so each benchmark also runs on its own.
        runToEnd(instance->store.connectLive(instance->market.seller().key), instance->clock);
    }
    return *instance;
}

// A reading run as a plain task: what it came to is checked from the state.
QCoro::Task<> ended(QCoro::Task<LiveRead> reading)
{
    co_await std::move(reading);
}

// Runs a store task to its end while the meter watches; the worst stall in milliseconds.
std::pair<double, double> measured(QCoro::Task<> (*begin)(AppStore&), AppStore& store)
{
    StallMeter meter;
    meter.start();
    runToEnd(begin(store), session().clock);
    return meter.stop();
}

// Readers where the argument says: 0 on the interface thread, 1 on the workers.
void place(benchmark::State& state)
{
    if (state.range(0) == 0)
        OffThread::setExecutor([](OffThread::Job job) { job(); });
    else
        OffThread::setExecutor({});
}

void report(benchmark::State& state, const Stall& worst, bool right)
{
    if (!right)
        state.SkipWithError("the reading gave the wrong result");
    state.counters["max_stall_ms"] = worst.wallMs;
    state.counters["max_busy_ms"] = worst.busyMs;
}

// The floor: the same meter over the same time with nothing read, on this machine as loaded now.
void BM_Idle(benchmark::State& state)
{
    session();
    Stall worst;
    for (auto _ : state) {
        StallMeter meter;
        meter.start();
        spinFor(500);
        worst.add(meter.stop());
    }
    report(state, worst, true);
}
BENCHMARK(BM_Idle)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Connect(benchmark::State& state)
{
    place(state);
    Session& s = session();
    Stall worst;
    for (auto _ : state) {
        worst.add(measured([](AppStore& store) { return store.connectLive(session().market.seller().key); }, s.store));
    }
    report(state, worst,
           s.store.liveMode().isLive() && s.store.state().chats.size() == kDialogs + 3 &&
               s.store.state().lots.size() >= kLots && s.store.state().orders.size() >= kOrders);
}
BENCHMARK(BM_Connect)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_SyncDialogList(benchmark::State& state)
{
    place(state);
    Session& s = session();
    Stall worst;
    for (auto _ : state)
        worst.add(measured([](AppStore& store) { return ended(store.refreshChatList()); }, s.store));
    report(state, worst, s.store.state().chats.size() == kDialogs + 3);
}
BENCHMARK(BM_SyncDialogList)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_ReadHistory(benchmark::State& state)
{
    place(state);
    Session& s = session();
    Stall worst;
    for (auto _ : state) {
        worst.add(measured([](AppStore& store) { return store.ensureMessages(session().node, true); }, s.store));
    }
    report(state, worst, s.store.state().messages.value(s.node).size() >= kHistoryMessages);
}
BENCHMARK(BM_ReadHistory)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_Poll(benchmark::State& state)
{
    place(state);
    Session& s = session();
    Stall worst;
    for (auto _ : state) {
        // An empty dialog on our side: the answer brings the whole 4 MB history back.
        state.PauseTiming();
        AppState local = s.store.state();
        local.messages.remove(s.node);
        s.store.replaceState(local);
        s.store.setSelectedChat(s.node);
        state.ResumeTiming();
        worst.add(measured([](AppStore& store) { return ended(store.pollActiveChat()); }, s.store));
    }
    report(state, worst, s.store.state().messages.value(s.node).size() >= kHistoryMessages);
}
BENCHMARK(BM_Poll)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    runBenchmarks(argc, argv);
    // Torn down while the application object still stands.
    delete &session();
    return 0;
}
