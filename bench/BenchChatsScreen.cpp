// The chats screen at scale: 5,000 dialogs in the list and 5,000 messages in the open dialog.
// Figures for building the screen, a full repaint, scrolling, switching the filter and sending.

#include "ManualClock.h"
#include "StateFixtures.h"
#include "StoreTestHarness.h"
#include "model/Fmt.h"
#include "screens/ChatListPane.h"
#include "screens/ChatPane.h"
#include "screens/ChatsView.h"
#include "screens/MessageListView.h"
#include "theme/Theme.h"

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kDialogs = 5000;
constexpr int kMessages = 5000;
const QDateTime kNow(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

AppState bigInbox()
{
    AppState state = AppState::empty();
    state.account.id = 7;
    state.account.username = QStringLiteral("seller");
    const QStringList games{"Dota 2", "Counter-Strike 2", "Genshin Impact", "Steam", "Rust"};
    for (int i = 0; i < kDialogs; ++i) {
        Chat c;
        c.node = QString::number(100000 + i);
        c.name = QStringLiteral("Покупатель %1").arg(i);
        c.color = QStringLiteral("#%1").arg((i * 2654435761u) & 0xFFFFFF, 6, 16, QChar(u'0'));
        c.online = i % 3 == 0;
        c.game = games.at(i % games.size());
        c.lastMessage = QStringLiteral("Здравствуйте, есть в наличии? Номер %1").arg(i);
        c.lastAt = Fmt::isoString(kNow.addSecs(-60LL * ((i * 7919) % 100000)));
        c.unread = i % 4 == 0 ? i % 7 : 0;
        c.pinned = i % 211 == 0;
        state.chats.append(c);
    }
    QList<Message> history;
    for (int m = 0; m < kMessages; ++m) {
        const bool own = m % 3 == 1;
        QString text = QStringLiteral("Сообщение %1: ").arg(m);
        for (int w = 0; w < m % 9; ++w)
            text += QStringLiteral("ещё немного слов для переноса строки ");
        const QString kind = m % 97 == 0 ? QStringLiteral("order") : QStringLiteral("text");
        history.append(Message{m + 1, own ? 7 : 100000, QStringLiteral("a"), text,
                               Fmt::isoString(kNow.addSecs(-60LL * (kMessages - m) * 7)), own, kind});
    }
    state.messages.insert(state.chats.constFirst().node, history);
    Template t;
    t.id = QStringLiteral("t1");
    t.title = QStringLiteral("Приветствие");
    t.text = QStringLiteral("Здравствуйте!");
    t.hotkey = QStringLiteral("1");
    state.templates = {t};
    return state;
}

struct Fixture {
    Fixture() : store(bigInbox())
    {
        view = std::make_unique<ChatsView>(store);
        view->resize(1280, 820);
        view->show();
        QCoreApplication::processEvents();
    }
    void repaint()
    {
        QPainter painter(&canvas);
        view->render(&painter);
    }

    ManualClock clock{kNow};
    TemporaryDataHome home;
    StoreTestHarness store;
    std::unique_ptr<ChatsView> view;
    QImage canvas{1280, 820, QImage::Format_ARGB32_Premultiplied};
};

void BM_BuildAndShow(benchmark::State& state)
{
    ManualClock clock{kNow};
    TemporaryDataHome home;
    StoreTestHarness store(bigInbox());
    QImage canvas(1280, 820, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        ChatsView view(store);
        view.resize(1280, 820);
        view.show();
        QCoreApplication::processEvents();
        QPainter painter(&canvas);
        view.render(&painter);
    }
}
BENCHMARK(BM_BuildAndShow)->Unit(benchmark::kMillisecond);

void BM_FullRepaint(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state)
        f.repaint();
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

void BM_ScrollBothListsAndRepaint(benchmark::State& state)
{
    Fixture f;
    QScrollBar* dialogs = f.view->listPane()->list()->verticalScrollBar();
    QScrollBar* messages = f.view->chatPane()->messages()->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        ++step;
        dialogs->setValue((step * 997) % dialogs->maximum());
        messages->setValue((step * 1499) % messages->maximum());
        f.repaint();
    }
}
BENCHMARK(BM_ScrollBothListsAndRepaint)->Unit(benchmark::kMillisecond);

void BM_SwitchFilterAndRepaint(benchmark::State& state)
{
    Fixture f;
    bool unread = false;
    for (auto _ : state) {
        unread = !unread;
        f.store.setChatFilter(unread ? ChatFilter::Unread : ChatFilter::All);
        f.repaint();
    }
}
BENCHMARK(BM_SwitchFilterAndRepaint)->Unit(benchmark::kMillisecond);

void BM_SendIntoLongDialogAndRepaint(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        f.store.setComposer(QStringLiteral("Готово, проверьте почту"));
        f.store.send();
        QCoreApplication::processEvents();
        f.repaint();
    }
}
BENCHMARK(BM_SendIntoLongDialogAndRepaint)->Unit(benchmark::kMillisecond);

void BM_SelectAnotherDialogAndRepaint(benchmark::State& state)
{
    Fixture f;
    const QString first = f.store.state().chats.at(0).node;
    const QString other = f.store.state().chats.at(1).node;
    bool back = false;
    for (auto _ : state) {
        back = !back;
        f.store.setSelectedChat(back ? other : first);
        QCoreApplication::processEvents();
        f.repaint();
    }
}
BENCHMARK(BM_SelectAnotherDialogAndRepaint)->Unit(benchmark::kMillisecond);

} // namespace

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
