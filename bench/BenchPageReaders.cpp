// The page readers on generated pages of growing size. Figures to watch: ms_per_MB (goal: under
// 20) and how the time grows from the smaller page to the four-times-larger one (goal: linear,
// within 4.5x). BM_HostileShape reads the 4 MB pages on which a backtracking search of an
// element's content goes quadratic (goal: each under 1 s, i.e. ms_per_MB under 250).
#include "../tests/data/pages/HostileShapes.h"
#include "marketplace/FormFields.h"
#include "marketplace/FunPayLiveAPI.h"

#include <QCoreApplication>
#include <QString>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

QString profilePage(int lots)
{
    QString html = QStringLiteral("<!DOCTYPE html><html lang=\"ru\"><head><meta charset=\"utf-8\"></head>"
                                  "<body data-app-data=\"{&quot;userId&quot;:7401337}\"><div class=\"mb20\">\n");
    const int perSection = 40;
    for (int i = 0; i < lots; ++i) {
        if (i % perSection == 0) {
            const int section = i / perSection;
            html += QStringLiteral(
                "<div class=\"offer-list-title-container\" data-game-id=\"%1\"><div class=\"offer-list-title\">"
                "<h3><a href=\"https://funpay.com/lots/%2/\">Игра&nbsp;%1</a></h3><div class=\"text-muted\">Категория</div>"
                "</div></div>\n<div class=\"offer\"><div class=\"offer-tc-container\">\n")
                        .arg(section % 50)
                        .arg(1000 + section);
        }
        html += QStringLiteral(
            "<a href=\"https://funpay.com/lots/offer?id=%1\" class=\"tc-item%2\" data-online=\"1\">\n"
            "<div class=\"tc-desc\"><div class=\"tc-desc-text\">Аккаунт №%1 &laquo;премиум&raquo;, <b>быстрая</b> выдача</div></div>\n"
            "<div class=\"tc-amount\">%3</div>\n"
            "<div class=\"tc-price\" data-s=\"%4\"><div>%4&nbsp;<span class=\"unit\">₽</span></div></div>\n</a>\n")
                    .arg(20000 + i)
                    .arg(i % 7 == 0 ? QStringLiteral(" warning") : QString())
                    .arg(i % 100)
                    .arg(100 + i % 5000);
        if (i % perSection == perSection - 1)
            html += QStringLiteral("</div></div>\n");
    }
    html += QStringLiteral("</div></div></body></html>\n");
    return html;
}

QString chatPage(int dialogs)
{
    QString html = QStringLiteral("<!DOCTYPE html><html><body><div class=\"contact-list custom-scroll\">\n");
    for (int i = 0; i < dialogs; ++i) {
        html += QStringLiteral(
            "<a href=\"https://funpay.com/chat/?node=%1\" class=\"contact-item%2\" data-id=\"%1\" data-node-msg=\"%3\" "
            "data-user-msg=\"%4\">\n<div class=\"contact-item-photo\"><div class=\"avatar-photo\" "
            "style=\"background-image: url(/img/layout/avatar.png);\"></div></div>\n"
            "<div class=\"media-user-name\">Покупатель&nbsp;%1</div>\n"
            "<div class=\"contact-item-message\">Здравствуйте!<br>Подскажите, когда будет выдача заказа?</div>\n"
            "<div class=\"contact-item-time\">%5</div>\n</a>\n")
                    .arg(90000000 + i)
                    .arg(i % 5 == 0 ? QStringLiteral(" unread") : QString())
                    .arg(5000 + i)
                    .arg(4990 + i)
                    .arg(i % 3 == 0 ? QStringLiteral("14:05") : QStringLiteral("%1.05.24").arg(1 + i % 28, 2, 10, QLatin1Char('0')));
    }
    html += QStringLiteral("</div></body></html>\n");
    return html;
}

QString tradePage(int orders)
{
    QString html = QStringLiteral("<!DOCTYPE html><html><body><div class=\"tc table-hover\">\n");
    static const char* const statuses[] = {"Оплачен", "Закрыт", "Возврат"};
    for (int i = 0; i < orders; ++i) {
        html += QStringLiteral(
            "<a href=\"/orders/%1/\" class=\"tc-item%2\">\n<div class=\"tc-date\"><div class=\"tc-date-time\">%3 мая, 10:20</div>"
            "<div class=\"tc-date-left\">назад</div></div>\n<div class=\"tc-order\">#%1</div>\n"
            "<div class=\"order-desc\"><div>Заказ номер %4 &mdash; ключ</div><div class=\"text-muted\">Steam, Ключи</div></div>\n"
            "<div class=\"tc-user\"><div class=\"media-user-name\"><span class=\"pseudo-a\">buyer_%4</span></div></div>\n"
            "<div class=\"tc-status text-primary\">%5</div>\n"
            "<div class=\"tc-price text-nowrap tc-seller-sum\">%6&nbsp;<span class=\"unit\">₽</span></div>\n</a>\n")
                    .arg(QStringLiteral("A%1").arg(i, 7, 36, QLatin1Char('0')).toUpper())
                    .arg(i % 3 == 0 ? QStringLiteral(" info") : QString())
                    .arg(1 + i % 28)
                    .arg(i)
                    .arg(QString::fromUtf8(statuses[i % 3]))
                    .arg(100 + i % 3000);
    }
    html += QStringLiteral("</div></body></html>\n");
    return html;
}

template<typename Reader>
void measure(benchmark::State& state, const QString& page, Reader read)
{
    const qsizetype bytes = page.toUtf8().size();
    const double megabytes = double(bytes) / (1024.0 * 1024.0);
    size_t items = 0;
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        items = read(page);
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(items);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    state.counters["items"] = double(items);
    state.counters["MB"] = megabytes;
    state.counters["ms_per_MB"] = state.iterations() ? totalMs / double(state.iterations()) / megabytes : 0;
}

void BM_ProfileLots(benchmark::State& state)
{
    FunPayLiveAPI api;
    const QString page = profilePage(int(state.range(0)));
    measure(state, page, [&](const QString& p) { return size_t(api.parseLots(p).size()); });
}

void BM_ChatList(benchmark::State& state)
{
    FunPayLiveAPI api;
    const QString page = chatPage(int(state.range(0)));
    measure(state, page, [&](const QString& p) { return size_t(api.parseChats(p).size()); });
}

void BM_TradeOrders(benchmark::State& state)
{
    FunPayLiveAPI api;
    const QString page = tradePage(int(state.range(0)));
    measure(state, page, [&](const QString& p) { return size_t(api.parseOrders(p).size()); });
}

void BM_HostileShape(benchmark::State& state)
{
    FunPayLiveAPI api;
    const HostileShape shape = hostileShapes(4 * 1024 * 1024).at(state.range(0));
    state.SetLabel(shape.name.toStdString());
    measure(state, shape.text, [&](const QString& p) -> size_t {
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

}  // namespace

BENCHMARK(BM_HostileShape)
    ->DenseRange(0, int(hostileShapes(100).size()) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileLots)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChatList)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TradeOrders)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
