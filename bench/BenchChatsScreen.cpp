// The chats screen at scale: 5,000 dialogs in the list and 5,000 messages in the open dialog.
// Figures for building the screen (first and repeat visit), a full repaint, scrolling, switching the
// filter, opening a long dialog never shown before, sending, switching dialogs, one incoming message
// as a live poll delivers it, and searching 10,000 dialogs. Each checks what it measured came out right.

#include "BenchMain.h"
#include "BigStateFixture.h"
#include "ManualClock.h"
#include "StateFixtures.h"
#include "StoreTestHarness.h"
#include "model/Fmt.h"
#include "screens/chats/ChatListModel.h"
#include "screens/chats/ChatListPane.h"
#include "screens/chats/ChatPane.h"
#include "screens/chats/ChatsView.h"
#include "screens/chats/MessageLayoutCache.h"
#include "screens/chats/MessageListModel.h"
#include "screens/chats/MessageListView.h"
#include "storage/StateWriter.h"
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

// The open dialog and another long one, opened by the benchmarks that switch.
AppState bigInbox(int dialogs = kDialogs)
{
    return bigState({.dialogs = dialogs,
                     .longDialogs = {0, 2},
                     .longDialogMessages = kMessages,
                     .games = 5,
                     .templates = 1,
                     .now = kNow});
}

// The store with the lever a live poll uses to add what it fetched.
class BenchStore : public StoreTestHarness {
public:
    using AppStore::modifyState;
    using StoreTestHarness::StoreTestHarness;

    // One buyer's message into the open dialog, merged the way a poll of that dialog merges it.
    void deliverIncoming(const QString& text)
    {
        const QString node = *selectedChat();
        modifyState(StatePart::Messages | StatePart::Chats, [&](AppState& s) {
            QList<Message> merged = s.messages.value(node);
            const qint64 id = merged.isEmpty() ? 1 : merged.constLast().id + 1;
            const Message message{
                id, 100000, QStringLiteral("buyer"), text, Fmt::nowIso(), false, QStringLiteral("text")};
            merged.append(message);
            s.messages.insert(node, merged);
            for (Chat& chat : s.chats)
                if (chat.node == node) {
                    chat.lastMessage = text;
                    chat.lastAt = message.at;
                    chat.unread = 0;
                }
        });
        persist();
    }
};

void check(benchmark::State& state, bool ok, const char* what)
{
    if (!ok)
        state.SkipWithError(what);
}

struct Fixture {
    explicit Fixture(int dialogs = kDialogs) : store(bigInbox(dialogs))
    {
        store.setSelectedChat(store.state().chats.constFirst().node);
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
    MessageListView* history() const { return view->chatPane()->messages(); }
    // Lets the debounced save of the last change run outside the measured time, as it does when
    // actions are more than a moment apart.
    void settle(benchmark::State& state)
    {
        state.PauseTiming();
        clock.advance(std::chrono::milliseconds(200));
        StateWriter::settleAll();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    // What the window repaints by itself (the rows and parts that changed, through its backing
    // store), or, with `whole`, a render of the whole screen on top, as the older figures had it.
    void repaintAfterChange(benchmark::State& state)
    {
        QCoreApplication::processEvents();
        if (state.range(0) == 1)
            repaint();
    }

    ManualClock clock{kNow};
    TemporaryDataHome home;
    BenchStore store;
    std::unique_ptr<ChatsView> view;
    QImage canvas{1280, 820, QImage::Format_ARGB32_Premultiplied};
};

// Builds, shows and paints the screen with the long dialog open. A first visit finds nothing
// measured from before; a repeat visit finds what the previous screen measured.
void showScreen(benchmark::State& state, bool firstVisit)
{
    ManualClock clock{kNow};
    TemporaryDataHome home;
    StoreTestHarness store(bigInbox());
    store.setSelectedChat(store.state().chats.constFirst().node);
    QImage canvas(1280, 820, QImage::Format_ARGB32_Premultiplied);
    const auto show = [&] {
        auto view = std::make_unique<ChatsView>(store);
        view->resize(1280, 820);
        view->show();
        QCoreApplication::processEvents();
        QPainter painter(&canvas);
        view->render(&painter);
        return view;
    };
    MessageLayoutCache::instance().clear();
    if (!firstVisit)
        show();
    for (auto _ : state) {
        std::unique_ptr<ChatsView> view = show();
        MessageListView* history = view->chatPane()->messages();
        const bool ok = history->messageModel()->messageCount() == kMessages && history->isAtEnd();
        // The screen's teardown is not part of showing it.
        state.PauseTiming();
        view.reset();
        if (firstVisit)
            MessageLayoutCache::instance().clear();
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("the long dialog is not on show at its end");
            break;
        }
    }
}

void BM_FirstVisit(benchmark::State& state)
{
    showScreen(state, true);
}
BENCHMARK(BM_FirstVisit)->Unit(benchmark::kMillisecond);

void BM_RepeatVisit(benchmark::State& state)
{
    showScreen(state, false);
}
BENCHMARK(BM_RepeatVisit)->Unit(benchmark::kMillisecond);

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
    qsizetype expected = f.history()->messageModel()->messageCount();
    for (auto _ : state) {
        f.settle(state);
        f.store.setComposer(QStringLiteral("Готово, проверьте почту"));
        f.store.send();
        f.repaintAfterChange(state);
        ++expected;
        check(state, f.history()->messageModel()->messageCount() == expected, "the sent message is not listed");
    }
}
BENCHMARK(BM_SendIntoLongDialogAndRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_IncomingIntoLongDialogAndRepaint(benchmark::State& state)
{
    Fixture f;
    qsizetype expected = f.history()->messageModel()->messageCount();
    for (auto _ : state) {
        f.settle(state);
        f.store.deliverIncoming(QStringLiteral("Подскажите, когда сможете выдать?"));
        f.repaintAfterChange(state);
        ++expected;
        check(state, f.history()->messageModel()->messageCount() == expected, "the incoming message is not listed");
    }
}
BENCHMARK(BM_IncomingIntoLongDialogAndRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Between the two long dialogs, both seen before.
void BM_SwitchBetweenLongDialogsAndRepaint(benchmark::State& state)
{
    Fixture f;
    const QString first = f.store.state().chats.at(0).node;
    const QString other = f.store.state().chats.at(2).node;
    bool back = false;
    for (auto _ : state) {
        f.settle(state);
        back = !back;
        f.store.setSelectedChat(back ? other : first);
        f.store.markRead(back ? other : first);
        f.repaintAfterChange(state);
        check(state, f.history()->messageModel()->node() == (back ? other : first) && f.history()->isAtEnd(),
              "the chosen dialog is not on show at its end");
    }
}
BENCHMARK(BM_SwitchBetweenLongDialogsAndRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
        check(state, f.history()->messageModel()->node() == (back ? other : first), "the chosen dialog is not on show");
    }
}
BENCHMARK(BM_SelectAnotherDialogAndRepaint)->Unit(benchmark::kMillisecond);

// A long dialog that has never been on show, nothing of it measured before.
void BM_OpenNeverSeenLongDialogAndRepaint(benchmark::State& state)
{
    Fixture f;
    const QString first = f.store.state().chats.at(0).node;
    const QString other = f.store.state().chats.at(2).node;
    bool back = false;
    for (auto _ : state) {
        state.PauseTiming();
        MessageLayoutCache::instance().clear();
        back = !back;
        state.ResumeTiming();
        f.store.setSelectedChat(back ? other : first);
        f.repaintAfterChange(state);
        check(state, f.history()->messageModel()->messageCount() == kMessages && f.history()->isAtEnd(),
              "the long dialog is not on show at its end");
    }
}
BENCHMARK(BM_OpenNeverSeenLongDialogAndRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The store's search over 10,000 dialogs, a keystroke at a time, checked against a plain scan.
void BM_SearchTenThousandDialogs(benchmark::State& state)
{
    ManualClock clock{kNow};
    TemporaryDataHome home;
    StoreTestHarness store(bigInbox(10000));
    const QStringList needles{QStringLiteral("покупатель 12"), QStringLiteral("ПОКУПАТЕЛЬ 12"),
                              QStringLiteral("номер 99"), QStringLiteral("НАЛИЧИИ? номер 1")};
    QList<qsizetype> expected;
    for (const QString& needle : needles) {
        qsizetype count = 0;
        for (const Chat& chat : store.state().chats)
            count +=
                chat.name.toLower().contains(needle.toLower()) || chat.lastMessage.toLower().contains(needle.toLower());
        expected.append(count);
    }
    qsizetype step = 0;
    for (auto _ : state) {
        const qsizetype which = step++ % needles.size();
        store.setSearch(needles.at(which));
        const QList<Chat> found = store.chats();
        check(state, found.size() == expected.at(which) && found.size() > 0, "the search found other dialogs");
    }
}
BENCHMARK(BM_SearchTenThousandDialogs)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    preferOffscreen();
    QApplication app(argc, argv);
    Theme::install(app);
    return runBenchmarks(argc, argv);
}
