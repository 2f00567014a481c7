// Painting the dialog list's rows, as a repaint of the list does them: a hover, a new selection or
// a scroll by a few pixels paints the same visible rows again.
// - BM_RepaintVisibleRows: the 16 rows a full-height list shows, painted again and again.
// - BM_PaintNewRows: every paint shows rows not painted before (a fast scroll through 10,000
//   dialogs), so nothing measured earlier helps.
// The row texts are the realistic mix: names, a pin or the support seal, times, long last messages
// that are cut short, games and unread counts. The counters check that the rows were painted.

#include "BenchMain.h"
#include "model/Fmt.h"
#include "screens/chats/ChatRowDelegate.h"
#include "store/AppStore.h"
#include "theme/Theme.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

constexpr int kVisibleRows = 16;
constexpr int kDialogs = 10000;
constexpr qreal kRowWidth = 300.0;

QList<Chat> dialogs()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QStringList games{"Dota 2", "Counter-Strike 2", "Genshin Impact", "World of Warcraft", "Steam"};
    QList<Chat> chats;
    for (int i = 0; i < kDialogs; ++i) {
        Chat c;
        c.node = QString::number(100000 + i);
        c.name = i % 5 == 0 ? QStringLiteral("Покупатель с очень длинным именем %1").arg(i)
                            : QStringLiteral("Покупатель %1").arg(i);
        c.color = QStringLiteral("#%1").arg((i * 2654435761u) & 0xFFFFFF, 6, 16, QChar(u'0'));
        c.online = i % 3 == 0;
        c.game = games.at(i % games.size());
        c.lastMessage =
            QStringLiteral("Здравствуйте, есть в наличии? Хочу взять сразу несколько штук, номер %1").arg(i);
        c.lastAt = Fmt::isoString(now.addSecs(-60LL * ((i * 7919) % 100000)));
        c.unread = i % 4 == 0 ? 1 + i % 7 : 0;
        c.pinned = i % 11 == 0;
        c.tag = i % 13 == 0 ? QStringLiteral("support") : QStringLiteral("buyer");
        chats.append(c);
    }
    return chats;
}

const qreal kRowStep = ChatRowDelegate::kRowHeight + ChatRowDelegate::kRowGap;

// Paints rows [first, first + kVisibleRows) and gives how many were painted.
int paintRows(QImage& image, const QList<Chat>& chats, int first)
{
    image.fill(Qt::transparent);
    QPainter painter(&image);
    int painted = 0;
    for (int i = 0; i < kVisibleRows; ++i) {
        const QRectF rect(0, i * kRowStep, kRowWidth, ChatRowDelegate::kRowHeight);
        ChatRowDelegate::paintRow(painter, rect, chats.at((first + i) % chats.size()), i == 1, i == 3);
        ++painted;
    }
    return painted;
}

QImage canvas()
{
    return QImage(int(kRowWidth), int(kVisibleRows * kRowStep), QImage::Format_ARGB32_Premultiplied);
}

void BM_RepaintVisibleRows(benchmark::State& state)
{
    const QList<Chat> chats = dialogs();
    QImage image = canvas();
    paintRows(image, chats, 0);  // the first paint, as the list shows
    int painted = 0;
    for (auto _ : state)
        painted = paintRows(image, chats, 0);
    state.counters["rows"] = painted;
}
BENCHMARK(BM_RepaintVisibleRows)->Unit(benchmark::kMillisecond);

void BM_PaintNewRows(benchmark::State& state)
{
    const QList<Chat> chats = dialogs();
    QImage image = canvas();
    int first = 0;
    int painted = 0;
    for (auto _ : state) {
        painted = paintRows(image, chats, first);
        first += kVisibleRows;
    }
    state.counters["rows"] = painted;
}
BENCHMARK(BM_PaintNewRows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    preferOffscreen();
    QApplication app(argc, argv);
    Theme::install(app);
    return runBenchmarks(argc, argv);
}
