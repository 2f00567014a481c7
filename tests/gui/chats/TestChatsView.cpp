// The chats screen on real widgets, offscreen: the dialog list and its filters, the open dialog with
// its header menu, the history grouped by day, the template bar and the composer's keys.

#include "AccessibleTree.h"
#include "ManualClock.h"
#include "StateFixtures.h"
#include "StoreTestHarness.h"
#include "StoreTestLive.h"

#include "model/Fmt.h"
#include "screens/chats/ChatDialogActions.h"
#include "screens/chats/ChatHeader.h"
#include "screens/chats/ChatListModel.h"
#include "screens/chats/ChatListPane.h"
#include "screens/chats/ChatPane.h"
#include "screens/chats/ChatSearchField.h"
#include "screens/chats/ChatsView.h"
#include "screens/chats/Composer.h"
#include "screens/chats/ComposerEdit.h"
#include "screens/chats/MessageDelegate.h"
#include "screens/chats/MessageGroup.h"
#include "screens/chats/MessageLink.h"
#include "screens/chats/MessageListModel.h"
#include "screens/chats/MessageListView.h"
#include "screens/chats/TemplateBar.h"
#include "theme/Badge.h"
#include "theme/Fonts.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"
#include "theme/ThinScrollBarStyle.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QLabel>
#include <QGuiApplication>
#include <QContextMenuEvent>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QVariantAnimation>

using namespace std::chrono_literals;

namespace {

// The tests run in Europe/Berlin; noon UTC on 1 March 2026 is 13:00 local.
const QDateTime kNow(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

// Takes a wall-clock day and time in the local zone and gives the UTC text that the state stores,
// so a test can place a message on a chosen local day. With the clock one hour ahead of UTC, 00:10
// on 1 March 2026 comes out as 2026-02-28T23:10:00Z: the date inside the string is not the day the
// screen must show.
QString localIso(QDate day, QTime time)
{
    return QDateTime(day, time, Qt::LocalTime).toUTC().toString(Qt::ISODate);
}

// Builds a dialog from the fields that decide sorting, filtering and counting, and fills the rest
// with fixed values. The last message repeats the name, which the screen reader test relies on
// when it expects "Сообщение от Борис" at the end of a row's accessible name.
Chat chat(const QString& node, const QString& name, qint64 unread = 0, bool pinned = false,
          const QString& lastAt = QStringLiteral("2026-03-01T10:00:00Z"))
{
    Chat c;
    c.node = node;
    c.name = name;
    c.color = QStringLiteral("#4384D0");
    c.tag = QStringLiteral("buyer");
    c.lastMessage = QStringLiteral("Сообщение от ") + name;
    c.lastAt = lastAt;
    c.unread = unread;
    c.pinned = pinned;
    return c;
}

// An own message gets author 1, the account id in fiveDialogs(); any other gets author 2. The time
// is passed through as given, so tests can hand in text that is no date. The words "текст N"
// matter too: sentTexts() leaves out own messages that begin that way.
Message message(qint64 id, const QString& at, bool own = false, const QString& kind = QStringLiteral("text"))
{
    return Message{id, own ? 1 : 2, QStringLiteral("author"), QStringLiteral("текст %1").arg(id), at, own, kind};
}

// An empty title becomes "Шаблон " plus the id. The text is "текст " plus the id, so a test can
// tell from the composer alone which template went in. The hotkey is a string and may be empty.
Template templ(const QString& id, const QString& hotkey, const QString& title = {})
{
    Template t;
    t.id = id;
    t.title = title.isEmpty() ? QStringLiteral("Шаблон ") + id : title;
    t.text = QStringLiteral("текст ") + id;
    t.hotkey = hotkey;
    return t;
}

// Five dialogs, two of them unread, one pinned; orders for two of them; two templates.
AppState fiveDialogs()
{
    AppState state = AppState::empty();
    state.account.id = 1;
    state.account.username = QStringLiteral("seller");
    // The stored order differs from the order on screen on purpose. Tests that read the saved file
    // use these positions (101 is at 0, 102 at 1), while the list shows 103, 101, 104, 102, 105:
    // the pinned dialog first, then the newest. The first stored dialog, 101, is also the one open
    // when the screen starts.
    state.chats = {
        chat("101", "Алиса", 0, false, "2026-03-01T11:00:00Z"),
        chat("102", "Борис", 3, false, "2026-03-01T09:00:00Z"),
        chat("103", "Вера", 0, true, "2026-02-20T09:00:00Z"),
        chat("104", "Глеб", 2, false, "2026-03-01T10:30:00Z"),
        chat("105", "Поддержка FunPay", 0, false, "2026-02-28T09:00:00Z"),
    };
    // Three cases for the header: 101 names an order that exists, 102 names one that is not in the
    // list, and the rest name none. Only 101 has a game, so raising lots from the menu can act
    // there alone.
    state.chats[0].orderId = QStringLiteral("A100");
    state.chats[0].game = QStringLiteral("Dota 2");
    state.chats[1].orderId = QStringLiteral("MISSING");
    state.chats[4].tag = QStringLiteral("support");
    Order order;
    order.id = QStringLiteral("A100");
    order.status = QStringLiteral("paid");
    order.title = QStringLiteral("Arcana");
    state.orders = {order};
    // Stored with hotkey 2 ahead of hotkey 1, so a template bar that showed the stored order would
    // fail the chip tests.
    state.templates = {templ("t2", "2", "Второй"), templ("t1", "1", "Первый")};
    state.messages.insert("101", {message(1, "2026-03-01T10:00:00Z"), message(2, "2026-03-01T10:05:00Z", true)});
    return state;
}

// Types `text` key by key, as a keyboard would (QTest::keyClicks takes Latin-1 only).
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, ch == u' ' ? Qt::Key_Space : Qt::Key_A, QString(ch), Qt::NoModifier);
}

// Reduces dialogs to their ids in list order, so one comparison checks both which dialogs are
// there and how they are sorted.
QStringList nodesOf(const QList<Chat>& chats)
{
    QStringList nodes;
    for (const Chat& c : chats)
        nodes.append(c.node);
    return nodes;
}

// A store, its screen shown in an active window, and virtual time.
struct Screen {
    // The state is taken by value and moved into the store, so a test can change its own copy
    // afterwards and build a second screen from it, as compactRowsAreShorter() does.
    explicit Screen(AppState state = fiveDialogs(), const QDateTime& now = kNow) : clock(now), store(std::move(state))
    {
        view.resize(1100, 760);
        view.show();
        view.activateWindow();
        // Focus tests need the active window: without one QApplication::focusWidget() is null and
        // keys have nowhere to go. A failed check in a constructor leaves the constructor only;
        // the test is marked as failed but its body still runs.
        QVERIFY2(QTest::qWaitForWindowActive(&view), "the screen's window never became active");
    }

    // Shorthands that dereference without a check. The composer and the header belong to the
    // dialog side of the screen, which is built once a dialog is first chosen, so use them on a
    // screen that has shown one.
    ChatListPane& list() { return *view.listPane(); }
    ChatPane& pane() { return *view.chatPane(); }
    Composer& composer() { return *pane().composer(); }
    ChatHeader& header() { return *pane().header(); }

    // Opens a dialog as the mouse would: the row is found by id, scrolled into view and clicked at
    // its centre. Without scrollTo() a row further down would have its rectangle outside the
    // viewport and the click would miss it. Opening this way also marks the dialog read, so take
    // unread counts beforehand if they matter.
    void clickRow(const QString& node)
    {
        QListView* listView = list().list();
        const int row = list().model()->rowOf(node);
        QVERIFY2(row >= 0, qPrintable("no row for " + node));
        const QModelIndex index = list().model()->index(row);
        listView->scrollTo(index);
        QTest::mouseClick(listView->viewport(), Qt::LeftButton, {}, listView->visualRect(index).center());
    }

    // Runs a header menu item by object name without popping the menu up, so no popup is left open
    // to take later keys. A name that is not in the menu fails the test instead of passing
    // silently.
    void triggerMenu(const QString& name)
    {
        for (QAction* action : header().menu()->actions())
            if (action->objectName() == name) {
                action->trigger();
                return;
            }
        QFAIL(qPrintable("no menu action " + name));
    }

    // Where the keyboard is now, by object name.
    static QString focusName()
    {
        // An empty string stands for no focus at all, so a lost focus shows as a plain mismatch in
        // a comparison and not as a crash.
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    // Sends the key to whatever has the focus at that moment, so a run of keys follows the focus
    // as a real keyboard does. Return on the dialog list moves to the composer, for example, and
    // the Ctrl+Return pressed next lands there.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        QVERIFY2(target != nullptr, "nothing has the keyboard");
        QTest::keyClick(target, key, modifiers);
    }

    // The order of these members is part of the fixture. They are built from top to bottom, so
    // virtual time and the temporary data directory are in place before the store starts, and the
    // view comes last because it holds the store by reference. Destruction runs the other way
    // round and takes the view down before its store.
    ManualClock clock;
    TemporaryDataHome home;
    StoreTestHarness store;
    ChatsView view{store};
};

// An unknown dialog gives -1, which fails both kinds of check the tests make, "equals 0" and
// "greater than 0", so a missing dialog cannot pass for a read or an unread one.
qint64 unreadOf(const AppStore& store, const QString& node)
{
    for (const Chat& c : store.state().chats)
        if (c.node == node)
            return c.unread;
    return -1;
}

// Collects own messages of one dialog in history order; a dialog without a history gives an empty
// list. Because of the prefix test, a template such as "текст t1" sent unchanged would be left out
// as well, so tests that count sent messages use other words.
QStringList sentTexts(const AppStore& store, const QString& node)
{
    QStringList texts;
    // Only what the test itself sent: the fixtures' own messages all read "текст N".
    for (const Message& m : store.state().messages.value(node))
        if (m.own && !m.text.startsWith(QStringLiteral("текст ")))
            texts.append(m.text);
    return texts;
}

} // namespace

// Each slot builds its own store and screen, so no state is carried from one test to the next. The
// clipboard belongs to the whole process, though, so a test that looks for a copied text should
// first put something different there. A slot ending in _data supplies the rows for the slot of
// the same name.
class TestChatsView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // --- the dialog list ----------------------------------------------------------------------------

    void listShowsExactlyTheStoresDialogs_data()
    {
        QTest::addColumn<ChatFilter>("filter");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");
        // 103 leads although its last message, of 20 February, is the oldest: it is pinned. The
        // others follow by time: 101 at 11:00, 104 at 10:30, 102 at 09:00 and 105 on the day
        // before.
        QTest::newRow("all: pinned first, then newest") << ChatFilter::All << QString()
                                                        << QStringList{"103", "101", "104", "102", "105"};
        QTest::newRow("unread") << ChatFilter::Unread << QString() << QStringList{"104", "102"};
        QTest::newRow("pinned") << ChatFilter::Pinned << QString() << QStringList{"103"};
        // Capital "БОР" has to find "Борис", so the match must fold case for Cyrillic and not just
        // for Latin letters.
        QTest::newRow("search in names, any case") << ChatFilter::All << QStringLiteral("БОР") << QStringList{"102"};
        QTest::newRow("unread and search intersect") << ChatFilter::Unread << QStringLiteral("глеб")
                                                     << QStringList{"104"};
        QTest::newRow("nothing found: empty list") << ChatFilter::All << QStringLiteral("нет такого")
                                                   << QStringList{};
    }
    // Goes in through the widgets and checks three layers: the store took the filter and the text,
    // the model holds the ids in the expected order, and the list widget's own model has the same
    // number of rows. Comparing with both the fixed ids and store.chats() catches a list that
    // agrees with a wrongly sorted store.
    void listShowsExactlyTheStoresDialogs()
    {
        QFETCH(ChatFilter, filter);
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        Screen screen;

        // The pill and the typed search go through the store; the list mirrors its view.
        QTest::mouseClick(screen.list().pill(filter), Qt::LeftButton);
        typeText(screen.list().searchField()->edit(), search);

        QCOMPARE(screen.store.chatFilter(), filter);
        QCOMPARE(screen.store.search(), search);
        QCOMPARE(screen.list().model()->nodes(), expected);
        QCOMPARE(screen.list().model()->nodes(), nodesOf(screen.store.chats()));
        QCOMPARE(screen.list().list()->model()->rowCount(), expected.size());
    }

    void searchClearButtonFollowsTheText()
    {
        Screen screen;
        ChatSearchField* field = screen.list().searchField();
        QVERIFY(field->clearButton()->isHidden());

        typeText(field->edit(), QStringLiteral("ве"));
        QVERIFY(!field->clearButton()->isHidden());
        QTest::mouseClick(field->clearButton(), Qt::LeftButton);

        QCOMPARE(screen.store.search(), QString());
        QCOMPARE(field->edit()->text(), QString());
        QVERIFY(field->clearButton()->isHidden());
        // All five rows being back shows that the clearing went on to the list and did not just
        // empty the field.
        QCOMPARE(screen.list().model()->rowCount(), 5);
    }

    void headerCountsAllDialogsWhateverTheFilter_data()
    {
        QTest::addColumn<ChatFilter>("filter");
        QTest::addColumn<QString>("search");
        QTest::newRow("all") << ChatFilter::All << QString();
        QTest::newRow("unread") << ChatFilter::Unread << QString();
        QTest::newRow("search finding one") << ChatFilter::All << QStringLiteral("Вера");
    }
    void headerCountsAllDialogsWhateverTheFilter()
    {
        QFETCH(ChatFilter, filter);
        QFETCH(QString, search);
        Screen screen;
        screen.store.setChatFilter(filter);
        screen.store.setSearch(search);
        // The second number adds up unread messages, not dialogs: 3 for 102 and 2 for 104 make 5,
        // although two dialogs have any. Filter and search are set on the store directly, since
        // the point here is that the totals ignore them.
        QCOMPARE(screen.list().countsText(), QStringLiteral("5 диалогов · 5 новых"));
    }

    // Two screens from the same state that differ in density alone, so a difference in height can
    // come from nothing else.
    void compactRowsAreShorter()
    {
        AppState state = fiveDialogs();
        Screen comfortable(state);
        state.settings.density = QStringLiteral("compact");
        Screen compact(state);
        const auto height = [](Screen& screen) {
            return screen.list().list()->visualRect(screen.list().model()->index(0)).height();
        };
        // More than 6 pixels are asked for so that a rounding difference cannot pass as a compact
        // layout: against a row of 60, a height of 54 fails and 53 passes.
        QVERIFY2(height(compact) < height(comfortable) - 6,
                 qPrintable(QStringLiteral("%1 against %2").arg(height(compact)).arg(height(comfortable))));
        // The shorter row still takes the click that opens it.
        compact.clickRow("102");
        QCOMPARE(compact.store.selectedChat(), std::optional<QString>("102"));
    }

    // One click has to reach the store, the row's copy of the dialog, the totals, the header and
    // the saved file. The total falls from 5 to 2 because Борис had 3 unread messages and Глеб
    // keeps his 2.
    void clickingARowSelectsItAndMarksItRead()
    {
        Screen screen;
        screen.clickRow("102");

        QCOMPARE(screen.store.selectedChat(), std::optional<QString>("102"));
        QCOMPARE(screen.store.activeChat()->unread, 0);
        // The row's own copy follows, so its count badge is gone; the header counts follow too.
        QCOMPARE(screen.list().model()->chatAt(screen.list().model()->rowOf("102")).unread, 0);
        QCOMPARE(screen.list().countsText(), QStringLiteral("5 диалогов · 2 новых"));
        QCOMPARE(screen.header().findChild<TextLabel*>("chatHeaderName")->text(), QStringLiteral("Борис"));
        // Saved 150 ms later.
        screen.clock.advance(200ms);
        // Index 1 is the place of 102 in the stored list, not its row on screen. Saving is
        // delayed, so the file is worth reading only after the virtual clock has passed that
        // delay.
        QCOMPARE(savedStateFile()->chats.at(1).unread, 0);
    }

    void aChangedRowKeepsTheListsScrollPosition()
    {
        // Sixty older dialogs make the list long enough to scroll. They are unpinned and dated 1
        // January, so they sort below the five of the fixture.
        AppState state = fiveDialogs();
        for (int i = 0; i < 60; ++i)
            state.chats.append(chat(QString::number(1000 + i), QStringLiteral("Покупатель %1").arg(i), 0, false,
                                    QStringLiteral("2026-01-01T00:00:00Z")));
        Screen screen(state);
        QScrollBar* bar = screen.list().list()->verticalScrollBar();
        // A scroll bar clamps its value to its maximum. Without room for 300 the later comparisons
        // would fail for want of rows and say nothing about keeping the position.
        QVERIFY(bar->maximum() > 300);
        bar->setValue(300);

        // A count changes (same rows in the same order), then a dialog moves to the top.
        screen.store.markRead("104");
        QCOMPARE(bar->value(), 300);
        // 1030 is one of the old dialogs far down the list, so pinning it takes a row out from low
        // down and puts one in near the top. The scroll value has to survive both.
        ChatDialogActions::togglePin(screen.store, "1030");
        QCOMPARE(bar->value(), 300);
    }

    // The list follows the store's changes row by row, never by a reset: the open dialog stays the
    // current and selected row, and the rows always read as the store's list.
    void theListRearrangesWithoutAReset_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("a new message takes a dialog to the top") << 0;
        QTest::newRow("unpinning sends a dialog down") << 1;
        QTest::newRow("a filter and back") << 2;
        QTest::newRow("a search narrows and widens") << 3;
        QTest::newRow("every dialog moves") << 4;
        QTest::newRow("a new dialog arrives, another goes") << 5;
        QTest::newRow("a filter that keeps every other dialog") << 6;
    }
    void theListRearrangesWithoutAReset()
    {
        QFETCH(int, change);
        // A list of 105 dialogs in mixed order. Each ninth extra one is pinned, 1000 among them,
        // while 1031 is not. Days repeat after 20 and hours after 24, so together they repeat
        // after 120 and no two of the hundred share a time: the order by time is never left to a
        // tie.
        AppState state = fiveDialogs();
        for (int i = 0; i < 100; ++i)
            state.chats.append(chat(QString::number(1000 + i), QStringLiteral("Покупатель %1").arg(i), 0, i % 9 == 0,
                                    localIso(QDate(2026, 2, 1).addDays(i % 20), QTime(i % 24, 0))));
        Screen screen(state);
        // The open dialog has to be chosen before the changes start; check() follows this one as
        // the current and selected row.
        screen.clickRow("1031");
        ChatListModel* model = screen.list().model();
        // The tester listens to the model's signals and checks that inserts, removals and moves
        // are announced consistently, failing the test when they are not. The spy is created after
        // the screen is set up, so only resets caused by the change under test are counted.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        // Run after each step, not just at the end, so a wrong intermediate list is caught too. It
        // checks the order against the store, then that each row's data() speaks of the same
        // dialog as chatAt(), then the selection. The last part is skipped while a filter hides
        // 1031 and applies again once the row is back.
        const auto check = [&] {
            QCOMPARE(model->nodes(), nodesOf(screen.store.chats()));
            for (int row = 0; row < model->rowCount(); ++row)
                QCOMPARE(model->index(row).data(ChatListModel::NodeRole).toString(), model->chatAt(row).node);
            const QModelIndex current = screen.list().list()->currentIndex();
            if (model->rowOf("1031") >= 0) {
                QCOMPARE(current.data(ChatListModel::NodeRole).toString(), QStringLiteral("1031"));
                QCOMPARE(screen.list().list()->selectionModel()->selectedIndexes(), QModelIndexList{current});
            }
        };

        switch (change) {
        case 0: {
            // Sending goes to the open dialog and makes it the most recent one, so its row number
            // has to become smaller than it was.
            const int before = model->rowOf("1031");
            screen.store.setComposer(QStringLiteral("Готово"));
            screen.store.send();
            QVERIFY(model->rowOf("1031") < before);
            check();
            break;
        }
        case 1:
            // 1000 is pinned by the setup, so the first toggle unpins it and sends it down among
            // the old dialogs, and the second brings it back up.
            ChatDialogActions::togglePin(screen.store, "1000");
            check();
            ChatDialogActions::togglePin(screen.store, "1000");
            check();
            break;
        case 2:
            // 1031 is not pinned, so this filter takes the open dialog out of the list. Going back
            // to All must make it the current and selected row again.
            screen.store.setChatFilter(ChatFilter::Pinned);
            check();
            screen.store.setChatFilter(ChatFilter::All);
            check();
            break;
        case 3:
            // By name this finds "Покупатель 3" and "Покупатель 30" to "Покупатель 39", with the
            // open dialog, number 31, among them, so the selection is checked at each step. The
            // next search widens to all hundred buyers and the empty one to the whole list.
            screen.store.setSearch(QStringLiteral("ПОКУПАТЕЛЬ 3"));
            check();
            screen.store.setSearch(QStringLiteral("покупатель"));
            check();
            screen.store.setSearch(QString());
            check();
            break;
        case 4: {
            // Works on a copy of the state. Each dialog gets a day later than the one stored
            // before it, so the last stored dialog becomes the newest; pinned dialogs still sort
            // ahead of the rest.
            AppState reversed = screen.store.state();
            for (qsizetype i = 0; i < reversed.chats.size(); ++i)
                reversed.chats[i].lastAt = localIso(QDate(2026, 1, 1).addDays(int(i)), QTime(12, 0));
            screen.store.replaceState(reversed);
            check();
            break;
        }
        case 5: {
            AppState grown = screen.store.state();
            // Position 3 is 104. One dialog leaves and another, newer than all unpinned ones at
            // 11:30, arrives in the same replaceState(), so the model has to handle a removal and
            // an insertion in one update.
            grown.chats.removeAt(3);
            grown.chats.append(chat("2000", QStringLiteral("Новый"), 1, false, "2026-03-01T11:30:00Z"));
            screen.store.replaceState(grown);
            QVERIFY(model->rowOf("2000") >= 0);
            check();
            break;
        }
        case 6: {
            // Every other row as listed, the open dialog's among them: far more runs than rows moved one by one.
            AppState alternate = screen.store.state();
            // The parity of the open dialog's row decides which half stays, so 1031 is among the
            // rows kept. Rows are read from the model while only the copy is changed, so they hold
            // still during the loop.
            const int kept = model->rowOf("1031") % 2;
            for (Chat& c : alternate.chats)
                c.unread = model->rowOf(c.node) % 2 == kept ? 1 : 0;
            screen.store.replaceState(alternate);
            screen.store.setChatFilter(ChatFilter::Unread);
            // With 105 dialogs, keeping the even rows leaves (105 + 1) / 2 = 53 and keeping the
            // odd rows leaves 105 / 2 = 52. The formula covers both, since the parity of 1031's
            // row depends on the sorting.
            QCOMPARE(model->rowCount(), int(alternate.chats.size() + 1 - kept) / 2);
            check();
            screen.store.setChatFilter(ChatFilter::All);
            check();
            break;
        }
        }
        // Checked after the switch, so it holds for each of the seven changes. A reset would make
        // a view drop its selection and current row.
        QCOMPARE(resets.count(), 0);
    }

    // --- the open dialog's header -------------------------------------------------------------------

    void headerMenuMarksUnreadOnceMorePerUse()
    {
        Screen screen;
        // The dialog is open and read, so the count starts at 0. The three uses have to add up to
        // 3, which also shows that being on show does not mark it read again straight away.
        QCOMPARE(screen.store.activeChat()->node, QStringLiteral("101"));
        for (int i = 0; i < 3; ++i)
            screen.triggerMenu("markUnreadAction");
        QCOMPARE(screen.store.activeChat()->unread, 3);
        screen.clock.advance(200ms);
        QCOMPARE(savedStateFile()->chats.at(0).unread, 3);
        // Nothing goes to the marketplace, and the row shows the count.
        QCOMPARE(screen.list().model()->chatAt(screen.list().model()->rowOf("101")).unread, 3);
    }

    void headerMenuPinsAndUnpins()
    {
        Screen screen;
        screen.triggerMenu("togglePinAction");
        QVERIFY(screen.store.activeChat()->pinned);
        // Two pinned dialogs are ordered by time between themselves: 101 at 11:00 today goes
        // before 103 of 20 February.
        QCOMPARE(screen.list().model()->nodes().mid(0, 2), (QStringList{"101", "103"}));
        screen.triggerMenu("togglePinAction");
        QVERIFY(!screen.store.activeChat()->pinned);
        screen.clock.advance(200ms);
        QVERIFY(!savedStateFile()->chats.at(0).pinned);
    }

    // Automation leaves a paused dialog alone; the header says so and the menu item shows it.
    void headerMenuPausesAutomationForTheDialog()
    {
        Screen screen;
        // Visibility is asked relative to the header, so the answer depends on the badge and what
        // lies between the two, not on whether the window itself is showing.
        QVERIFY(!screen.header().pausedBadge()->isVisibleTo(&screen.header()));
        QVERIFY(!screen.header().pauseAction()->isChecked());
        screen.triggerMenu("pauseAutomationAction");
        QVERIFY(screen.store.isChatPaused("101"));
        QVERIFY(screen.header().pausedBadge()->isVisibleTo(&screen.header()));
        QVERIFY(screen.header().pauseAction()->isChecked());
        screen.clock.advance(200ms);
        QCOMPARE(savedStateFile()->pausedChats, QStringList{"101"});
        // The same action switches the pause off again. The store, the badge and the saved list
        // are checked in both states, so a badge that lagged behind the store would be noticed.
        screen.triggerMenu("pauseAutomationAction");
        QVERIFY(!screen.store.isChatPaused("101"));
        QVERIFY(!screen.header().pausedBadge()->isVisibleTo(&screen.header()));
        screen.clock.advance(200ms);
        QVERIFY(savedStateFile()->pausedChats.isEmpty());
    }

    void headerMenuOnADialogNoLongerListedChangesNothing()
    {
        Screen screen;
        AppState state = screen.store.state();
        state.chats.removeFirst();  // "101", the open dialog, is gone from the list
        screen.store.replaceState(state);

        QVERIFY(!screen.pane().showsDialog());
        // Both actions report false for a dialog that is not in the list, and the comparison after
        // them shows that they left the other dialogs alone.
        QVERIFY(!ChatDialogActions::markUnread(screen.store, "101"));
        QVERIFY(!ChatDialogActions::togglePin(screen.store, "101"));
        QCOMPARE(screen.store.state().chats, state.chats);
        screen.clock.advance(200ms);
        // The 200 ms take the clock past the save delay, so a save that had been scheduled would
        // have written the file by now. The data directory is new for each screen, so no older
        // file can be there.
        QVERIFY(!QFile::exists(screen.home.stateFile()));  // nothing was saved
    }

    void headerMenuCopiesTheDialogId()
    {
        Screen screen;
        // A known old text goes in first; otherwise an action that did nothing could pass on an id
        // left in the clipboard.
        QGuiApplication::clipboard()->setText(QStringLiteral("старое"));
        screen.triggerMenu("copyIdAction");
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("101"));
        QCOMPARE(screen.store.toast(), std::optional<QString>("ID чата скопирован"));
        QCOMPARE(screen.store.toastIcon(), QStringLiteral("doc.on.doc"));
        QCOMPARE(screen.store.toastTint(), QStringLiteral("blue"));
    }

    void headerMenuRaisesTheDialogsGame()
    {
        Screen screen;
        Lot lot;
        lot.id = QStringLiteral("L1");
        lot.game = QStringLiteral("Dota 2");
        lot.title = QStringLiteral("Arcana");
        lot.active = true;
        // The fixture has no lots, so one active lot for the game of the open dialog is added
        // while the screen is up. The toast then has exactly one lot to count.
        AppState state = screen.store.state();
        state.lots = {lot};
        screen.store.replaceState(state);
        screen.triggerMenu("raiseGameAction");
        QCOMPARE(screen.store.toast(), std::optional<QString>("Dota 2: поднято 1 лот"));
    }

    void orderButtonOpensTheLinkedOrder_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("message");  // a message of the dialog, added once it is open; empty: none
        QTest::newRow("order found: number and status") << "101" << true << "#A100" << true << "";
        QTest::newRow("order not in the list: number only, does nothing") << "102" << true << "#MISSING" << false << "";
        // Without an order id the button's text is the bare "#", but the button is hidden, so the
        // seller does not see it.
        QTest::newRow("no order id: no button") << "104" << false << "#" << false << "";
        // The marketplace's dialogs carry no order id; its notice in the dialog names the order.
        QTest::newRow("no order id, a message names a known order")
            << "104" << true << "#A100" << true << "Покупатель Глеб оплатил заказ #A100. Dota 2";
        // A number read out of a message counts only if the order is in the list. An id held by
        // the dialog itself is treated differently: "#MISSING" is shown although no such order is
        // known.
        QTest::newRow("no order id, a message names an unknown one")
            << "104" << false << "#" << false << "Заказ #ZZZ999 оплачен";
    }
    void orderButtonOpensTheLinkedOrder()
    {
        QFETCH(QString, node);
        QFETCH(bool, visible);
        QFETCH(QString, number);
        QFETCH(bool, opens);
        QFETCH(QString, message);
        Screen screen;
        screen.clickRow(node);
        if (!message.isEmpty()) {
            AppState state = screen.store.state();
            // The local QString `message` hides the helper function of the same name, hence the
            // leading `::`. The notice is added while the dialog is open, so the header has to
            // pick the order up from a change of state and not just when a dialog is opened.
            Message notice = ::message(7, QStringLiteral("2026-03-01T10:40:00Z"), false, QStringLiteral("order"));
            notice.text = message;
            state.messages[node].append(notice);
            screen.store.replaceState(state);
        }
        StyledButton* button = screen.header().orderButton();
        QCOMPARE(!button->isHidden(), visible);
        QCOMPARE(button->text(), number);
        // A hidden button cannot be clicked as a user would, so in that case openOrder() is called
        // directly, to show that it opens nothing without an order.
        if (visible)
            QTest::mouseClick(button, Qt::LeftButton);
        else
            screen.header().openOrder();
        QCOMPARE(screen.store.showOrder().has_value(), opens);
        if (opens)
            QCOMPARE(screen.store.showOrder()->id, QStringLiteral("A100"));
        // Cleared so that the menu item has to open the order by itself; what the button opened
        // would otherwise still be there and the last check would prove nothing.
        screen.store.setShowOrder(std::nullopt);
        screen.triggerMenu("openOrderAction");
        QCOMPARE(screen.store.showOrder().has_value(), opens);
    }

    void headerShowsSupportAndLiveBadges()
    {
        Screen screen;
        QVERIFY(screen.header().supportBadge()->isHidden());
        QVERIFY(screen.header().liveBadge()->isHidden());
        // 105 is the dialog that the fixture tags as support.
        screen.clickRow("105");
        QVERIFY(!screen.header().supportBadge()->isHidden());
        QCOMPARE(screen.header().statusLabel()->text(), QStringLiteral("был(а) недавно"));
        screen.store.goLive();
        QVERIFY(!screen.header().liveBadge()->isHidden());
    }

    // With nothing selected the pane drops the dialog and also stops naming one whose history it
    // is loading.
    void noSelectionShowsTheEmptyPane()
    {
        Screen screen;
        QVERIFY(screen.pane().showsDialog());
        screen.store.setSelectedChat(std::nullopt);
        QVERIFY(!screen.pane().showsDialog());
        QVERIFY(!screen.pane().loadingFor().has_value());
    }

    // A screen that opens on the prompt builds the dialog side only when a dialog is chosen: the
    // dialog then shows as if it had been there from the start, and the keyboard runs on into it.
    void aDialogChosenLaterShowsWhole()
    {
        // Built by hand and not with Screen, because the selection has to be cleared before the
        // view is created; Screen makes its view straight from the store. The declarations keep
        // the order that Screen uses: clock, data directory, store, view.
        ManualClock clock(kNow);
        TemporaryDataHome home;
        StoreTestHarness store(fiveDialogs());
        store.setSelectedChat(std::nullopt);
        ChatsView view(store);
        view.resize(1100, 760);
        view.show();
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QVERIFY(!view.chatPane()->showsDialog());

        store.setSelectedChat(QStringLiteral("101"));
        ChatPane& pane = *view.chatPane();
        QVERIFY(pane.showsDialog());
        QCOMPARE(pane.loadingFor(), std::optional<QString>(QStringLiteral("101")));
        QCOMPARE(pane.header()->findChild<TextLabel*>("chatHeaderName")->text(), QStringLiteral("Алиса"));
        QCOMPARE(pane.messages()->messageModel()->messageCount(), 2);
        QCOMPARE(pane.templateBar()->chips().size(), 2);
        // The parts that were built late must be filled from the store's present state, since the
        // changes that led to it were announced before these widgets existed.
        QCOMPARE(pane.composer()->edit()->toPlainText(), store.composer());

        pane.composer()->edit()->setPlainText(QStringLiteral("черновик"));  // the send button can act
        // Starts on the dialog list, the last stop that existed before the dialog side was built.
        // The ten Tabs have to run through the new widgets in reading order and then wrap round to
        // the button at the top of the list. A part added at the wrong place in the chain would
        // show here.
        view.listPane()->list()->setFocus(Qt::TabFocusReason);
        QStringList visited;
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << Screen::focusName();
        }
        const QStringList expected{"orderButton",       "chatMenuButton", "messageList", "templateChip_t1",
                                   "templateChip_t2",   "newTemplateButton", "attachButton", "composer",
                                   "sendButton",        "newDialogButton"};
        QCOMPARE(visited, expected);
    }

    // --- the history --------------------------------------------------------------------------------

    void messagesGroupByNeighbouringDays_data()
    {
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QStringList>("groups");
        const QDate today(2026, 3, 1);
        // Messages are grouped with their neighbours in the order given, without sorting. Five and
        // four days before 1 March are 24 and 25 February, and the later return to the 24th opens
        // a third group instead of joining the first.
        QTest::newRow("A, B, A: three groups")
            << QStringList{localIso(today.addDays(-5), QTime(10, 0)), localIso(today.addDays(-4), QTime(10, 0)),
                           localIso(today.addDays(-5), QTime(11, 0))}
            << QStringList{"24 февраля", "25 февраля", "24 февраля"};
        // Twenty minutes apart, yet on two local days. In UTC they are 22:50 and 23:10 on the same
        // 28 February, so grouping by the stored date would wrongly give one group.
        QTest::newRow("yesterday 23:50 and today 00:10: two groups")
            << QStringList{localIso(today.addDays(-1), QTime(23, 50)), localIso(today, QTime(0, 10))}
            << QStringList{"Вчера", "Сегодня"};
        QTest::newRow("one day: one group")
            << QStringList{localIso(today, QTime(9, 0)), localIso(today, QTime(12, 0))} << QStringList{"Сегодня"};
        // The message in the middle has no day, so it splits what would have been a single group
        // for today into two.
        QTest::newRow("unreadable time: a group of its own, empty label")
            << QStringList{localIso(today, QTime(9, 0)), "вчера вечером", localIso(today, QTime(10, 0))}
            << QStringList{"Сегодня", "", "Сегодня"};
    }
    void messagesGroupByNeighbouringDays()
    {
        QFETCH(QStringList, times);
        QFETCH(QStringList, groups);
        AppState state = fiveDialogs();
        QList<Message> messages;
        for (int i = 0; i < times.size(); ++i)
            messages.append(message(i + 1, times.at(i)));
        state.messages.insert("101", messages);
        Screen screen(state);

        // Worked out while the screen and its virtual clock exist, because "Сегодня" and "Вчера"
        // depend on what day it is now.
        QStringList labels;
        for (const MessageGroup& group : MessageGroup::group(messages))
            labels.append(group.label());
        QCOMPARE(labels, groups);
        // The list shows a chip per group with a label, and every message once.
        QStringList chips = groups;
        chips.removeAll(QString());
        const MessageListModel* model = screen.pane().messages()->messageModel();
        QCOMPARE(model->dayChips(), chips);
        // The two extra rows are the inset at the top and the marker at the bottom. For the days
        // A, B, A that makes 2 + 3 chips + 3 messages = 8 rows. With the unreadable time it is 2 +
        // 2 + 3 = 7, as a group without a label gets no chip.
        QCOMPARE(model->rowCount(), 2 + chips.size() + times.size());

        // Arriving one by one (sends, polls), the same messages end in the same rows.
        AppState growing = screen.store.state();
        // The history is cut back to its first message and then grown by one per replaceState(),
        // so the model takes its update path each time. The result is compared row by row with
        // rowsFor(), which builds the rows in one go: the two paths must agree.
        growing.messages["101"] = messages.mid(0, 1);
        screen.store.replaceState(growing);
        for (qsizetype i = 1; i < messages.size(); ++i) {
            growing.messages["101"].append(messages.at(i));
            screen.store.replaceState(growing);
        }
        const QList<MessageListModel::Row> expected = MessageListModel::rowsFor(messages);
        QCOMPARE(model->rowCount(), expected.size());
        for (int row = 0; row < model->rowCount(); ++row)
            QVERIFY2(model->rowAt(row) == expected.at(row), qPrintable(QString::number(row)));
    }

    void messagesAreBubblesOrNotices()
    {
        AppState state = fiveDialogs();
        // Both "order" and "system" become notices. The fourth message has a time that cannot be
        // read and still gets its bubble, but no day chip of its own, so the list holds a single
        // chip.
        state.messages.insert("101", {message(1, "2026-03-01T10:00:00Z", false, "order"),
                                      message(2, "2026-03-01T10:01:00Z", false, "system"),
                                      message(3, "2026-03-01T10:02:00Z", true), message(4, "nonsense", false)});
        Screen screen(state);
        const MessageListModel* model = screen.pane().messages()->messageModel();
        using Kind = MessageListModel::Kind;
        QList<Kind> kinds;
        for (int row = 0; row < model->rowCount(); ++row)
            kinds.append(model->rowAt(row).kind);
        QCOMPARE(kinds, (QList<Kind>{Kind::TopInset, Kind::DayChip, Kind::Notice, Kind::Notice, Kind::Bubble,
                                     Kind::Bubble, Kind::BottomMarker}));
        // Own bubbles sit at the right, the buyer's at the left after the avatar.
        MessageListView* list = screen.pane().messages();
        const QRect viewport = list->viewport()->rect();
        // Row 0 is the inset, 1 the day chip, 2 and 3 the notices, so the own bubble is row 4 and
        // the buyer's row 5.
        const QModelIndex own = model->index(4);
        const QModelIndex theirs = model->index(5);
        const QRectF ownBubble = list->messageDelegate()->bubbleRect(list->visualRect(own), own);
        const QRectF theirBubble = list->messageDelegate()->bubbleRect(list->visualRect(theirs), theirs);
        // The tolerance of 1.5 pixels takes in rounding and the integer rectangle's habit of
        // giving right() as one less than left plus width.
        QVERIFY(qAbs(ownBubble.right() - (viewport.right() - 20)) <= 1.5);
        QVERIFY(qAbs(theirBubble.left() - (viewport.left() + 20 + 26 + 8)) <= 1.5);
    }

    void theListOpensAtItsEndAndFollowsNewMessages()
    {
        AppState state = fiveDialogs();
        QList<Message> many;
        for (int i = 1; i <= 80; ++i)
            many.append(message(i, "2026-03-01T10:00:00Z", i % 2 == 0));
        state.messages.insert("101", many);
        // A different number of messages, 60 against 80, so the count at the end tells which
        // dialog's history is on show.
        state.messages.insert("104", many.mid(0, 60));
        Screen screen(state);
        MessageListView* list = screen.pane().messages();
        // Tried repeatedly, because the layout and the scroll range may settle only once the event
        // loop has run.
        QTRY_VERIFY(list->verticalScrollBar()->maximum() > 0);
        QTRY_VERIFY(list->isAtEnd());

        // Another change of the store leaves the reader where they are.
        list->verticalScrollBar()->setValue(100);
        // Searching and pinning both make the store announce a change, but neither touches this
        // history, so the scroll position has to stay at 100.
        screen.store.setSearch(QStringLiteral("Алиса"));
        screen.triggerMenu("togglePinAction");
        QCOMPARE(list->verticalScrollBar()->value(), 100);

        // Sending adds a message: the list glides to the end.
        screen.composer().edit()->setFocus();
        typeText(screen.composer().edit(), QStringLiteral("Готово"));
        QTest::mouseClick(screen.composer().sendButton(), Qt::LeftButton);
        QCOMPARE(list->messageModel()->messageCount(), 81);
        // Read straight after the click, before the event loop can finish the animation. Its end
        // value must be the maximum with the new row already counted; a target taken before the
        // row went in would stop short of the end.
        QCOMPARE(list->scrollAnimation()->state(), QAbstractAnimation::Running);
        QCOMPARE(list->scrollAnimation()->endValue().toInt(), list->verticalScrollBar()->maximum());
        QTRY_VERIFY(list->isAtEnd());

        // Another dialog opens at its end too.
        screen.store.setSearch(QString());
        screen.clickRow("104");
        QTRY_VERIFY(list->isAtEnd());
        QCOMPARE(list->messageModel()->messageCount(), 60);
    }

    // Only the rows near the view are measured; wherever the reader goes, what they see is laid
    // out at its real height, and measuring does not move what they are looking at.
    void aLongHistoryIsLaidOutRightWhereverItIsRead()
    {
        AppState state = fiveDialogs();
        QList<Message> many;
        for (int i = 1; i <= 600; ++i) {
            // Lengths and kinds vary so that row heights differ and a guessed height is soon
            // wrong. Message 20, divisible by 5 and with remainder 6 by 7, gets six extra lines;
            // message 21 gets nothing added; each fiftieth is a system notice.
            Message m = message(i, "2026-03-01T10:00:00Z", i % 3 == 0, i % 50 == 0 ? "system" : "text");
            for (int w = 0; w < i % 7; ++w)
                m.text += i % 5 == 0 ? QStringLiteral("\nещё строка") : QStringLiteral(" и ещё несколько слов подряд");
            many.append(m);
        }
        state.messages.insert("101", many);
        Screen screen(state);
        MessageListView* list = screen.pane().messages();
        QScrollBar* bar = list->verticalScrollBar();
        QTRY_VERIFY(list->isAtEnd());

        // Every row in view holds its bubble or notice whole, and rows follow one another.
        const auto laidOutRight = [&] {
            list->viewport()->repaint();
            // The rows in view are found by asking what lies at the top and bottom pixel halfway
            // across the viewport. The repaint before it makes the view measure what it shows, so
            // the checks after it see final heights.
            const int first = list->indexAt(QPoint(list->viewport()->width() / 2, 0)).row();
            const int last = list->indexAt(QPoint(list->viewport()->width() / 2, list->viewport()->height() - 1)).row();
            QVERIFY(first >= 0 && last >= first);
            for (int row = first; row <= last; ++row) {
                const QModelIndex index = list->messageModel()->index(row);
                const QRect rect = list->visualRect(index);
                QVERIFY2(list->messageDelegate()->isMeasured(index), qPrintable(QString::number(row)));
                const QRectF bubble = list->messageDelegate()->bubbleRect(rect, index);
                // Rows such as the inset and the day chip have no bubble, and their rectangle is
                // empty. For the others a bubble reaching below its row would mean that the row
                // kept too small a height.
                if (!bubble.isEmpty())
                    QVERIFY2(bubble.bottom() <= rect.bottom() + 1, qPrintable(QString::number(row)));
                if (row > first)
                    QCOMPARE(rect.top(), list->visualRect(list->messageModel()->index(row - 1)).bottom() + 1);
            }
        };
        laidOutRight();
        QVERIFY(list->isAtEnd());

        list->setFocus(Qt::TabFocusReason);
        screen.press(Qt::Key_Home);
        laidOutRight();
        // Home goes to rows that have not been on show before, a long way from the measured ones
        // at the end.
        QCOMPARE(bar->value(), bar->minimum());

        // A jump into rows not measured yet: the row at the top stays where it was put.
        bar->setValue(bar->maximum() / 2);
        const QPoint top(list->viewport()->width() / 2, 0);
        // The row and its offset are noted before the repaint measures the new neighbourhood. When
        // the real heights replace the estimates, the scroll value may have to change, but this
        // row must stay at the same pixel.
        const QModelIndex topRow = list->indexAt(top);
        const int topOffset = list->visualRect(topRow).top();
        laidOutRight();
        QCOMPARE(list->indexAt(top), topRow);
        QCOMPARE(list->visualRect(topRow).top(), topOffset);

        for (int page = 0; page < 3; ++page) {
            screen.press(Qt::Key_PageDown);
            laidOutRight();
        }

        // A narrower window wraps the text anew; a reader at the end stays there.
        screen.press(Qt::Key_End);
        screen.view.resize(800, 600);
        // Lets the resize reach the widgets before the layout is looked at.
        QCoreApplication::processEvents();
        laidOutRight();
        QVERIFY(list->isAtEnd());

        // A message whose text changes under the same id (a history read again) is measured anew.
        const auto lastBubble = [&] {
            // The last row is the bottom marker, so the last message is the one before it.
            const QModelIndex last = list->messageModel()->index(list->messageModel()->rowCount() - 2);
            return list->messageDelegate()->bubbleRect(list->visualRect(last), last);
        };
        const qreal before = lastBubble().height();
        AppState changed = screen.store.state();
        // The id stays the same while the text grows to 16 lines. A height remembered by id alone
        // would now be too small, so the new bubble has to be more than 80 pixels taller than the
        // old one.
        changed.messages["101"].last().text = QStringLiteral("строка\n").repeated(15) + QStringLiteral("конец");
        screen.store.replaceState(changed);
        screen.press(Qt::Key_End);
        laidOutRight();
        QVERIFY2(lastBubble().height() > before + 80, qPrintable(QString::number(lastBubble().height())));
    }

    // --- templates and composer ---------------------------------------------------------------------

    void chipsAreOrderedByHotkey()
    {
        Screen screen;
        QStringList titles;
        for (StyledButton* chip : screen.pane().templateBar()->chips())
            titles.append(chip->text());
        QCOMPARE(titles, (QStringList{"Первый", "Второй"}));
        // An empty hotkey leaves the bare prefix, with no key after it.
        QCOMPARE(TemplateBar::keyLabel(templ("x", "")), QStringLiteral("Alt+"));

        QTest::mouseClick(screen.pane().templateBar()->chips().at(1), Qt::LeftButton);
        // Into an empty composer a template goes as it is. The second one is added after the text
        // already there, with a space between them, instead of replacing it.
        QCOMPARE(screen.store.composer(), QStringLiteral("текст t2"));
        QCOMPARE(screen.composer().edit()->toPlainText(), QStringLiteral("текст t2"));
        QTest::mouseClick(screen.pane().templateBar()->chips().at(0), Qt::LeftButton);
        QCOMPARE(screen.store.composer(), QStringLiteral("текст t2 текст t1"));
    }

    void newTemplateButtonOpensAnEmptyEditor()
    {
        Screen screen;
        QTest::mouseClick(screen.pane().templateBar()->addButton(), Qt::LeftButton);
        // An open editor without a template to edit is how the store says that a new one is being
        // made.
        QVERIFY(screen.store.showTemplateEditor());
        QVERIFY(!screen.store.editingTemplate().has_value());
    }

    void sendButtonNeedsMoreThanWhiteSpace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("spaces and line breaks") << QStringLiteral("  \n \t\n ") << false;
        QTest::newRow("a word") << QStringLiteral("да") << true;
        QTest::newRow("a word inside white space") << QStringLiteral("\n  да \n") << true;
    }
    void sendButtonNeedsMoreThanWhiteSpace()
    {
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        Screen screen;
        screen.composer().edit()->setPlainText(text);
        // The store keeps the text exactly as typed, white space included; trimming takes place
        // when the message is sent.
        QCOMPARE(screen.store.composer(), text);
        QCOMPARE(screen.composer().sendButton()->isEnabled(), enabled);

        // Ctrl+Return from anywhere on the screen sends exactly when the button could.
        const qsizetype before = screen.store.activeMessages().size();
        // The key is pressed in the search field to show that the shortcut works from outside the
        // composer. Where the focus ends up tells the outcome: a sent message takes it to the
        // composer, a refused one leaves it in the search.
        screen.list().searchField()->edit()->setFocus();
        QTest::keyClick(screen.list().searchField()->edit(), Qt::Key_Return, Qt::ControlModifier);
        // With text the history grows by one and the composer is emptied. Without it the history
        // keeps its length and the white space stays in the field.
        QCOMPARE(screen.store.activeMessages().size(), before + (enabled ? 1 : 0));
        QCOMPARE(screen.store.composer(), enabled ? QString() : text);
        QCOMPARE(screen.composer().edit()->hasFocus(), enabled);
        if (enabled)
            QCOMPARE(screen.store.activeMessages().constLast().text, text.trimmed());
    }

    void ctrlReturnInTheComposerSendsAndKeepsFocus()
    {
        Screen screen;
        ComposerEdit* edit = screen.composer().edit();
        edit->setFocus();
        typeText(edit, QStringLiteral("Привет"));
        QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);

        QCOMPARE(screen.store.activeMessages().constLast().text, QStringLiteral("Привет"));
        QVERIFY(screen.store.activeMessages().constLast().own);
        QCOMPARE(edit->toPlainText(), QString());
        QVERIFY(edit->hasFocus());
        QVERIFY(!screen.composer().sendButton()->isEnabled());
        // The dialog list shows this field, so it has to follow the message just sent.
        QCOMPARE(screen.store.activeChat()->lastMessage, QStringLiteral("Привет"));
    }

    void typingKeepsTheCursorAndGrowsTheField()
    {
        Screen screen;
        ComposerEdit* edit = screen.composer().edit();
        edit->setFocus();
        const int oneLine = edit->height();
        typeText(edit, QStringLiteral("раз"));
        QTest::keyClick(edit, Qt::Key_Return);
        typeText(edit, QStringLiteral("два"));
        QCOMPARE(screen.store.composer(), QStringLiteral("раз\nдва"));
        // Three letters, a line break and three letters put the cursor at 7. Each key goes to the
        // store and the store's text comes back to the field; if that reset the document, the
        // cursor would jump.
        QCOMPARE(edit->textCursor().position(), 7);
        QVERIFY(edit->height() > oneLine);
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(edit, Qt::Key_Return);
        // Ten more line breaks on top of the two lines make 12, twice what the field may show. It
        // is therefore already at its full height, and the next Return must leave that height as
        // it is.
        QCOMPARE(edit->visualLines(), 12);
        const int six = edit->height();
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(edit->height(), six);  // never taller than six lines
    }

    void altDigitsInsertTemplatesThatExist_data()
    {
        QTest::addColumn<int>("templates");
        QTest::addColumn<int>("digit");
        QTest::addColumn<QString>("inserted");
        QTest::newRow("two templates, Alt+1: the first by hotkey") << 2 << 1 << "текст t01";
        QTest::newRow("two templates, Alt+2") << 2 << 2 << "текст t02";
        QTest::newRow("two templates, Alt+3: nothing") << 2 << 3 << "";
        QTest::newRow("ten templates, Alt+8: the eighth") << 10 << 8 << "текст t08";
        QTest::newRow("ten templates, Alt+9: nothing") << 10 << 9 << "";
    }
    void altDigitsInsertTemplatesThatExist()
    {
        QFETCH(int, templates);
        QFETCH(int, digit);
        QFETCH(QString, inserted);
        AppState state = fiveDialogs();
        // Ids and hotkeys are padded to two digits, so that sorting them as text or as numbers
        // gives the same order: "10" comes after "09" and not after "1".
        state.templates.clear();
        // Stored in reverse: the shortcuts follow the hotkey order, not the stored one.
        for (int i = templates; i >= 1; --i)
            state.templates.append(templ(QStringLiteral("t%1").arg(i, 2, 10, QChar(u'0')),
                                         QStringLiteral("%1").arg(i, 2, 10, QChar(u'0'))));
        Screen screen(state);
        // There are at most eight shortcuts. With ten templates Alt+8 still inserts the eighth,
        // while Alt+9 has nothing behind it although a ninth template exists.
        QCOMPARE(screen.composer().templateShortcuts().size(), std::min(templates, 8));

        ComposerEdit* edit = screen.composer().edit();
        edit->setFocus();
        // The key codes of the digits follow one another, so adding the digit to Key_0 gives the
        // right key.
        QTest::keyClick(edit, Qt::Key(Qt::Key_0 + digit), Qt::AltModifier);
        QCOMPARE(screen.store.composer(), inserted);
        QCOMPARE(edit->toPlainText(), inserted);
    }

    void shortcutsRestWhileASheetIsOpen()
    {
        Screen screen;
        ComposerEdit* edit = screen.composer().edit();
        edit->setPlainText(QStringLiteral("черновик"));
        // The keys are sent to the composer while the store says that the editor is open. Had
        // Alt+1 worked, the draft would have grown; had Ctrl+Return worked, it would be empty.
        // After closing, the same Alt+1 inserts again, so the shortcuts are paused and not lost.
        screen.store.openTemplateEditor(std::nullopt);
        QTest::keyClick(edit, Qt::Key_1, Qt::AltModifier);
        QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(screen.store.composer(), QStringLiteral("черновик"));
        screen.store.closeTemplateEditor();
        QTest::keyClick(edit, Qt::Key_1, Qt::AltModifier);
        QCOMPARE(screen.store.composer(), QStringLiteral("черновик текст t1"));
    }

    void buttonsThatOnlyExplain_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("icon");
        QTest::newRow("new dialog") << "newDialogButton" << "Новый диалог появится после первого сообщения покупателя"
                                    << "square.and.pencil";
        QTest::newRow("attachment") << "attachButton" << "Вложения появятся в следующем обновлении" << "paperclip";
    }
    void buttonsThatOnlyExplain()
    {
        QFETCH(QString, button);
        QFETCH(QString, toast);
        QFETCH(QString, icon);
        Screen screen;
        const qsizetype chats = screen.store.state().chats.size();
        // Looked up by object name from the top of the view, as one button belongs to the dialog
        // list and the other to the composer.
        QTest::mouseClick(screen.view.findChild<StyledButton*>(button), Qt::LeftButton);
        QCOMPARE(screen.store.toast(), std::optional<QString>(toast));
        QCOMPARE(screen.store.toastIcon(), icon);
        QCOMPARE(screen.store.toastTint(), QStringLiteral("blue"));
        // The button for a new dialog must not add one to the list; all it does is show the toast.
        QCOMPARE(screen.store.state().chats.size(), chats);
    }

    // --- live mode ----------------------------------------------------------------------------------

    // --- keyboard --------------------------------------------------------------------------------

    // The list in the store's order is Вера (pinned), Алиса, Глеб, Борис, Поддержка; Глеб (104) and
    // Борис (102) have unread messages.
    void arrowsShowADialogAndReadItOnceItStays_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("passed");  // dialogs the keys went over, left unread
        // The screen opens on 101, which is row 1, so one step down reaches 104, two reach 102 and
        // one step up reaches 103. At the ends the selection stays where it is and does not wrap
        // round.
        QTest::newRow("down") << QList<int>{Qt::Key_Down} << "104" << QStringList();
        QTest::newRow("down twice") << QList<int>{Qt::Key_Down, Qt::Key_Down} << "102" << QStringList{"104"};
        QTest::newRow("up") << QList<int>{Qt::Key_Up} << "103" << QStringList();
        QTest::newRow("up at the top stays") << QList<int>{Qt::Key_Up, Qt::Key_Up} << "103" << QStringList();
        QTest::newRow("end") << QList<int>{Qt::Key_End} << "105" << QStringList();
        QTest::newRow("home") << QList<int>{Qt::Key_End, Qt::Key_Home} << "103" << QStringList();
        QTest::newRow("page down stops at the last") << QList<int>{Qt::Key_PageDown} << "105" << QStringList();
    }
    void arrowsShowADialogAndReadItOnceItStays()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, selected);
        QFETCH(QStringList, passed);
        Screen screen;
        // Taken before the keys, so that the test can tell "not read yet" from a dialog that had
        // nothing unread to begin with.
        const qint64 unreadBefore = unreadOf(screen.store, selected);
        screen.list().list()->setFocus(Qt::TabFocusReason);
        for (const int key : keys)
            screen.press(Qt::Key(key));
        QCOMPARE(screen.store.selectedChat(), std::optional<QString>(selected));
        QCOMPARE(screen.focusName(), QStringLiteral("chatList"));
        // The view's current row (what a screen reader follows) is the dialog on show.
        QCOMPARE(screen.list().list()->currentIndex().row(), screen.list().model()->rowOf(selected));
        QVERIFY(screen.list().list()->selectionModel()->isSelected(screen.list().list()->currentIndex()));

        // Shown, but neither read nor loaded until it has stayed on show for a second.
        QCOMPARE(unreadOf(screen.store, selected), unreadBefore);
        // Several of the rows end on a dialog with no unread messages, where the count alone
        // proves nothing. There loadingFor() is the evidence that the dialog has not been opened
        // in full yet.
        QVERIFY(screen.pane().loadingFor() != std::optional<QString>(selected));
        // Stops one millisecond short of the delay and then adds that one, so the boundary itself
        // is tested: nothing has happened just before it and everything has at it.
        screen.clock.advance(ChatListPane::kPreviewDelay - std::chrono::milliseconds(1));
        QCOMPARE(unreadOf(screen.store, selected), unreadBefore);
        screen.clock.advance(std::chrono::milliseconds(1));
        QCOMPARE(unreadOf(screen.store, selected), 0);
        QCOMPARE(screen.pane().loadingFor(), std::optional<QString>(selected));
        // A dialog that the arrows merely passed must keep its count: moving on has to end its
        // delay.
        for (const QString& node : passed)
            QVERIFY2(unreadOf(screen.store, node) > 0, qPrintable(node));
    }

    void returnReadsTheShownDialogAtOnce()
    {
        Screen screen;
        screen.list().list()->setFocus(Qt::TabFocusReason);
        screen.press(Qt::Key_Down);
        QVERIFY(unreadOf(screen.store, "104") > 0);
        // Return does at once what the preview delay would have done later: it marks the dialog
        // read and asks for its history. The clock has not moved between the two checks.
        screen.press(Qt::Key_Return);
        QCOMPARE(unreadOf(screen.store, "104"), 0);
        QCOMPARE(screen.pane().loadingFor(), std::optional<QString>("104"));
        // The delay that was running has nothing left to do.
        screen.clock.advance(ChatListPane::kPreviewDelay);
        QCOMPARE(screen.store.selectedChat(), std::optional<QString>("104"));
    }

    void aClickReadsAtOnceAndEndsAPreview()
    {
        Screen screen;
        screen.list().list()->setFocus(Qt::TabFocusReason);
        screen.press(Qt::Key_Down);  // Глеб on show
        screen.clickRow("102");
        QCOMPARE(unreadOf(screen.store, "102"), 0);
        QCOMPARE(screen.pane().loadingFor(), std::optional<QString>("102"));
        screen.clock.advance(ChatListPane::kPreviewDelay);
        // Глеб was on show for no virtual time at all before the click. If the click had not ended
        // his preview, the full delay that passed since would have marked him read.
        QVERIFY(unreadOf(screen.store, "104") > 0);
        QCOMPARE(screen.store.selectedChat(), std::optional<QString>("102"));
    }

    void returnOnTheListMovesToTheComposer()
    {
        Screen screen;
        screen.list().list()->setFocus(Qt::TabFocusReason);
        screen.press(Qt::Key_Down);
        // Return both opens the dialog and hands the focus to the composer, so the text and the
        // Ctrl+Return after it go to 104 without the mouse.
        screen.press(Qt::Key_Return);
        QCOMPARE(screen.focusName(), QStringLiteral("composer"));
        typeText(screen.composer().edit(), QStringLiteral("Здравствуйте"));
        screen.press(Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(sentTexts(screen.store, "104"), QStringList{"Здравствуйте"});
    }

    // A message's menu copies what is selected in it, or all of it, or selects all of it; the
    // Menu key opens it for the last message in sight.
    void aMessageHasItsMenu()
    {
        AppState state = fiveDialogs();
        state.messages.insert("101", {message(1, "2026-03-01T10:00:00Z"), message(2, "2026-03-01T10:05:00Z", true)});
        Screen screen(state);
        MessageListView* history = screen.pane().messages();
        QCoreApplication::processEvents();
        MessageListModel* model = history->messageModel();
        // The rows are searched for the last bubble because the final row is the bottom marker,
        // which is no message.
        int last = -1;
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->rowAt(row).kind == MessageListModel::Kind::Bubble)
                last = row;
        QVERIFY(last >= 0);
        // Lists the menu as text, with " (off)" after a disabled item, so one comparison covers
        // order, wording and state.
        const auto items = [&] {
            QStringList names;
            for (const QAction* action : history->messageMenu()->actions())
                names << action->text() + (action->isEnabled() ? "" : " (off)");
            return names;
        };
        // Triggering an action from code does not close a popup, so the menu is closed here; the
        // next step opens its own.
        const auto trigger = [&](const char* name) {
            for (QAction* action : history->messageMenu()->actions())
                if (action->objectName() == QLatin1String(name))
                    action->trigger();
            history->messageMenu()->close();
        };

        history->setFocus(Qt::TabFocusReason);
        QTest::keyClick(history, Qt::Key_Menu);
        QVERIFY(history->messageMenu());
        // "Копировать" is off because nothing is selected yet. Copying the whole message needs no
        // selection.
        QCOMPARE(items(), (QStringList{"Копировать (off)", "Копировать всё сообщение", "Выделить всё"}));
        trigger("messageCopyAll");
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("текст 2"));

        // A right click on a message: select all of it, then copy the selection.
        QGuiApplication::clipboard()->clear();
        const QPoint centre = history->visualRect(model->index(last)).center();
        // Built by hand as a right click. It carries the position both inside the viewport, where
        // the row is looked up, and on the screen.
        QContextMenuEvent click(QContextMenuEvent::Mouse, centre, history->viewport()->mapToGlobal(centre));
        QApplication::sendEvent(history->viewport(), &click);
        QVERIFY(history->messageMenu());
        trigger("messageSelectAll");
        // The label with this name carries the selection: its selectedText() shows what "Выделить
        // всё" took in.
        auto* selectable = history->findChild<QLabel*>(QStringLiteral("messageSelectableText"));
        QVERIFY(selectable);
        QCOMPARE(selectable->selectedText(), QStringLiteral("текст 2"));
        // Opened a second time on the same row, to show that the selection outlives the closing of
        // the menu. That is what turns "Копировать" on.
        history->openMessageMenu(last, history->mapToGlobal(centre));
        QCOMPARE(items(), (QStringList{"Копировать", "Копировать всё сообщение", "Выделить всё"}));
        trigger("messageCopy");
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("текст 2"));
    }

    void historyScrollsFromTheKeyboard()
    {
        AppState state = fiveDialogs();
        QList<Message> many;
        for (int i = 1; i <= 80; ++i)
            many.append(message(i, "2026-03-01T10:00:00Z", i % 2 == 0));
        state.messages.insert("101", many);
        Screen screen(state);
        MessageListView* history = screen.pane().messages();
        QCoreApplication::processEvents();
        QScrollBar* bar = history->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());

        history->setFocus(Qt::TabFocusReason);
        QCOMPARE(screen.focusName(), QStringLiteral("messageList"));
        screen.press(Qt::Key_PageUp);
        QVERIFY(bar->value() < bar->maximum());
        screen.press(Qt::Key_Home);
        QCOMPARE(bar->value(), bar->minimum());
        screen.press(Qt::Key_PageDown);
        QVERIFY(bar->value() > bar->minimum());
        screen.press(Qt::Key_End);
        QCOMPARE(bar->value(), bar->maximum());
        // The keys have moved the history and not the dialog list, so the same dialog is still
        // open.
        QCOMPARE(screen.store.selectedChat(), std::optional<QString>("101"));
    }

    void escapeInTheSearchClearsIt()
    {
        Screen screen;
        QLineEdit* search = screen.list().searchField()->edit();
        search->setFocus(Qt::TabFocusReason);
        typeText(search, QStringLiteral("бор"));
        QCOMPARE(screen.store.search(), QStringLiteral("бор"));
        screen.press(Qt::Key_Escape);
        QCOMPARE(screen.store.search(), QString());
        QCOMPARE(search->text(), QString());
        // Escape empties the field but leaves the keyboard in it, so a new search can be typed
        // right away.
        QCOMPARE(screen.focusName(), QStringLiteral("chatSearch"));
    }

    void tabRunsThroughTheScreenInReadingOrder()
    {
        Screen screen;
        screen.composer().edit()->setPlainText(QStringLiteral("черновик"));  // the send button can act
        // Starts at the first stop. Fifteen Tabs and the start give 16 names, and the last equals
        // the first, so the chain is a full circle with nothing missed or visited twice. The order
        // button is among them because 101 has an order.
        screen.list().newDialogButton()->setFocus(Qt::TabFocusReason);
        QStringList visited{screen.focusName()};
        for (int i = 0; i < 15; ++i) {
            screen.press(Qt::Key_Tab);
            visited << screen.focusName();
        }
        const QStringList expected{"newDialogButton",   "chatSearch",      "chatFilter_all",  "chatFilter_unread",
                                   "chatFilter_pinned", "chatList",        "orderButton",     "chatMenuButton",
                                   "messageList",       "templateChip_t1", "templateChip_t2", "newTemplateButton",
                                   "attachButton",      "composer",        "sendButton",      "newDialogButton"};
        QCOMPARE(visited, expected);
    }

    void headerMenuDisablesWhatCannotAct_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<bool>("openOrder");
        QTest::addColumn<bool>("raiseGame");
        QTest::newRow("order found, game known") << "101" << true << true;
        // 102 has an order id, so the header does show its button, but the order is not in the
        // list and the menu item is disabled.
        QTest::newRow("order not found, no game") << "102" << false << false;
        QTest::newRow("no order at all") << "104" << false << false;
    }
    void headerMenuDisablesWhatCannotAct()
    {
        QFETCH(QString, node);
        QFETCH(bool, openOrder);
        QFETCH(bool, raiseGame);
        Screen screen;
        screen.clickRow(node);
        QAction* open = screen.header().menu()->findChild<QAction*>(QStringLiteral("openOrderAction"));
        QAction* raise = screen.header().menu()->findChild<QAction*>(QStringLiteral("raiseGameAction"));
        QVERIFY(open && raise);
        QCOMPARE(open->isEnabled(), openOrder);
        QCOMPARE(raise->isEnabled(), raiseGame);
    }

    void theDialogOnShowAtStartIsRead()
    {
        AppState state = fiveDialogs();
        state.chats[0].unread = 4;  // Алиса, the first dialog of the state, opens at start
        Screen screen(state);
        QCOMPARE(screen.store.selectedChat(), std::optional<QString>("101"));
        // No virtual time has passed, so a dialog that is open from the start is read at once,
        // without the delay that the arrows have. The unread count of 102 shows that the others
        // are left alone.
        QCOMPARE(unreadOf(screen.store, "101"), 0);
        QCOMPARE(unreadOf(screen.store, "102"), 3);
    }

    void aReadRowStaysInTheUnreadFilterUntilTheFilterChanges()
    {
        Screen screen;
        screen.list().pill(ChatFilter::Unread)->click();
        QCOMPARE(screen.list().model()->nodes(), (QStringList{"104", "102"}));
        screen.clickRow("102");
        QCOMPARE(unreadOf(screen.store, "102"), 0);
        // 102 has nothing unread any more and still keeps its place. Taking the row away at this
        // moment would move the list just as the seller works in it.
        QCOMPARE(screen.list().model()->nodes(), (QStringList{"104", "102"}));
        // The arrows read the next one too once it stays, and neither row leaves under the
        // seller's hands.
        screen.list().list()->setFocus(Qt::TabFocusReason);
        screen.press(Qt::Key_Up);
        screen.clock.advance(ChatListPane::kPreviewDelay);
        QCOMPARE(unreadOf(screen.store, "104"), 0);
        QCOMPARE(screen.store.selectedChat(), std::optional<QString>("104"));
        QCOMPARE(screen.list().model()->nodes(), (QStringList{"104", "102"}));

        // Changing the filter and coming back builds the list afresh. Both dialogs have been read
        // by now, so nothing is left.
        screen.list().pill(ChatFilter::All)->click();
        screen.list().pill(ChatFilter::Unread)->click();
        QCOMPARE(screen.list().model()->nodes(), QStringList());
        // A search change lets them go too.
        screen.store.editChat("101", [](Chat& c) { c.unread = 2; });
        screen.clickRow("101");
        QCOMPARE(screen.list().model()->nodes(), QStringList{"101"});
        // "Алиса" contains this letter, so the search by itself would keep her. She leaves because
        // she was read and the list is built anew.
        screen.store.setSearch(QStringLiteral("а"));
        QCOMPARE(screen.list().model()->nodes(), QStringList());
    }

    void anEmptySearchResultSaysSo()
    {
        Screen screen;
        QVERIFY(screen.list().nothingFound()->isHidden());
        screen.store.setSearch(QStringLiteral("нет такого"));
        QVERIFY(!screen.list().nothingFound()->isHidden());
        QCOMPARE(screen.list().nothingFound()->text(), QStringLiteral("Ничего не найдено"));
        // The message takes the place of the list, so the two are not on show together.
        QVERIFY(screen.list().list()->isHidden());
        // An empty filter without a search stays quiet.
        screen.store.setSearch(QString());
        screen.list().pill(ChatFilter::Pinned)->click();
        // Unpinning the one pinned dialog empties the filter while the search is empty, so the
        // text about finding nothing must stay hidden.
        screen.store.editChat("103", [](Chat& c) { c.pinned = false; });
        QCOMPARE(screen.list().model()->rowCount(), 0);
        QVERIFY(screen.list().nothingFound()->isHidden());
    }

    // --- screen readers --------------------------------------------------------------------------

    void theAccessibleTreeNamesEveryControl()
    {
        Screen screen;
        QAccessibleInterface* boris = AccessibleTree::find(&screen.view, QAccessible::ListItem, "Борис");
        QVERIFY(boris != nullptr);
        // The row is read out as one sentence: name, unread count, time, last message. The time is
        // taken from the same formatter that the screen uses, so the test does not fix its format
        // here.
        QCOMPARE(boris->text(QAccessible::Name), QStringLiteral("Борис, непрочитанных: 3, %1, Сообщение от Борис")
                                                     .arg(Fmt::chatTime("2026-03-01T09:00:00Z")));
        QAccessibleInterface* open = AccessibleTree::find(&screen.view, QAccessible::ListItem, "Алиса");
        QVERIFY(open != nullptr);
        QVERIFY(open->state().selected);
        QVERIFY(!boris->state().selected);
        QVERIFY(AccessibleTree::find(&screen.view, QAccessible::EditableText, "Сообщение") != nullptr);
        QVERIFY(AccessibleTree::find(&screen.view, QAccessible::List, "История сообщений") != nullptr);

        // A hidden button would not be there to check. With text in the search the clear button
        // shows, and the search for controls without a name takes it in.
        screen.store.setSearch(QStringLiteral("а"));  // the clear button shows
        QCOMPARE(AccessibleTree::unnamedControls(&screen.view), QStringList());
        QVERIFY(AccessibleTree::find(&screen.view, QAccessible::Button, "Очистить поиск") != nullptr);
    }

    // --- correctness ------------------------------------------------------------------------------

    // A dialog left open overnight: "Сегодня" turns into "Вчера" at midnight in virtual time, and a
    // message after midnight starts a new "Сегодня".
    void dayLabelsRollOverAtMidnight()
    {
        const QDate day(2026, 3, 1);
        AppState state = fiveDialogs();
        state.messages.insert("101",
                              {message(1, localIso(day, QTime(23, 40))), message(2, localIso(day, QTime(23, 45)))});
        // Starts the clock ten minutes before local midnight. The argument is UTC, hence the
        // conversion.
        Screen screen(state, QDateTime(day, QTime(23, 50), Qt::LocalTime).toUTC());
        const MessageListModel* model = screen.pane().messages()->messageModel();
        QCOMPARE(model->dayChips(), QStringList{"Сегодня"});

        screen.clock.advance(15min);  // 00:05
        // No message has arrived and nothing was clicked: the passing of virtual time alone has to
        // move the model to the new day and rename the chip.
        QCOMPARE(model->labelDay(), day.addDays(1));
        QCOMPARE(model->dayChips(), QStringList{"Вчера"});
        // Row 0 is the inset at the top, so the first day chip is row 1.
        const QModelIndex chip = model->index(1);
        QCOMPARE(chip.data(MessageListModel::DayRole).toString(), QStringLiteral("Вчера"));

        screen.composer().edit()->setPlainText(QStringLiteral("доброй ночи"));
        screen.composer().send();
        // The message is sent at 00:05, so it belongs to the new day and gets a chip of its own
        // under the old one.
        QCOMPARE(model->dayChips(), (QStringList{"Вчера", "Сегодня"}));
        // The picture agrees: the chip is painted from today's words.
        QCOMPARE(model->index(1).data(Qt::AccessibleTextRole).toString(), QStringLiteral("Вчера"));
    }

    void eachDialogKeepsItsOwnDraft()
    {
        Screen screen;
        ComposerEdit* edit = screen.composer().edit();
        typeText(edit, QStringLiteral("ключ для Алисы"));
        screen.clickRow("104");
        QCOMPARE(edit->toPlainText(), QString());  // the text did not follow the seller
        QVERIFY(!screen.composer().sendButton()->isEnabled());
        typeText(edit, QStringLiteral("привет, Глеб"));
        screen.clickRow("101");
        QCOMPARE(edit->toPlainText(), QStringLiteral("ключ для Алисы"));

        // Sending sends only the dialog on show, and leaves the other draft where it was.
        QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
        // Both dialogs are checked, since a draft sent to the wrong buyer would show up as an
        // extra message in the other history.
        QCOMPARE(sentTexts(screen.store, "101"), QStringList{"ключ для Алисы"});
        QCOMPARE(sentTexts(screen.store, "104"), QStringList());
        QCOMPARE(edit->toPlainText(), QString());
        screen.clickRow("104");
        QCOMPARE(edit->toPlainText(), QStringLiteral("привет, Глеб"));
        screen.clickRow("101");
        QCOMPARE(edit->toPlainText(), QString());  // a sent draft is gone
    }

    void aTemplateVariableLeftInTheTextAsksOnceMore()
    {
        AppState state = fiveDialogs();
        Template greeting = templ("t3", "3", "Ключ");
        greeting.text = QStringLiteral("Привет, {username}! Ваш ключ: {key}");
        state.templates.append(greeting);
        Screen screen(state);
        // Goes through the store and not through a chip, so the filling in of variables is tested
        // together with the composer that shows the result.
        screen.store.insertTemplate(greeting);
        // The buyer's name is filled in; the key never is, and stays marked in the field.
        const QString inserted = QStringLiteral("Привет, Алиса! Ваш ключ: {key}");
        QCOMPARE(screen.composer().edit()->toPlainText(), inserted);
        // The marking is read from the layout of the text, since the plain text shows nothing of
        // it. There is one format range, from position 25, where the brace stands after "Привет,
        // Алиса! Ваш ключ: ", and 5 characters long.
        const QList<QTextLayout::FormatRange> marks =
            screen.composer().edit()->document()->firstBlock().layout()->formats();
        QCOMPARE(marks.size(), 1);
        QCOMPARE(marks.at(0).start, int(inserted.indexOf("{key}")));
        QCOMPARE(marks.at(0).length, 5);

        const QString warning =
            QStringLiteral("В тексте остались переменные: {key} — нажмите ещё раз, чтобы отправить");
        // The first attempt only warns. The dialog has no sent message yet, and the text stays in
        // the field.
        screen.composer().sendButton()->click();
        QVERIFY(screen.composer().isWarning());
        QCOMPARE(screen.composer().warningText(), warning);
        QCOMPARE(sentTexts(screen.store, "101"), QStringList());

        // Changing the text asks again; the same text a second time is sent as it stands.
        typeText(screen.composer().edit(), QStringLiteral(" "));
        QVERIFY(!screen.composer().isWarning());
        // The added space made it a different text, so the confirmation starts over: this press
        // warns again and the next one sends. Button and shortcut lead to the same question.
        QTest::keyClick(screen.composer().edit(), Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(screen.composer().isWarning());
        QCOMPARE(sentTexts(screen.store, "101"), QStringList());
        QTest::keyClick(screen.composer().edit(), Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(!screen.composer().isWarning());
        QCOMPARE(sentTexts(screen.store, "101"), QStringList{inserted});  // trimmed by the store

        // Braces that are no known variable are marked but do not hold the message back.
        typeText(screen.composer().edit(), QStringLiteral("{смайлик}"));
        screen.composer().sendButton()->click();
        QVERIFY(!screen.composer().isWarning());
        // The second message went out on the first press. Two in all: the greeting and this one.
        QCOMPARE(sentTexts(screen.store, "101").size(), 2);
    }

    void hintsNameTheKeysAsThisSystemDoes()
    {
        Screen screen;
        // The expected text comes from Qt in the system's own notation, so the test holds where
        // Ctrl or Alt is written differently.
        const QString send = QKeySequence(Qt::CTRL | Qt::Key_Return).toString(QKeySequence::NativeText);
        QVERIFY(screen.composer().edit()->placeholderText().contains(send));
        QVERIFY(screen.composer().sendButton()->toolTip().contains(send));
        QCOMPARE(TemplateBar::keyLabel(templ("x", "4")),
                 QKeySequence(Qt::ALT | Qt::Key_4).toString(QKeySequence::NativeText));
    }

    void scrollBarsAreThinAndThemed()
    {
        Screen screen;
        // The two lists have different types, so each is cast to their common base to make one
        // loop possible.
        for (QAbstractScrollArea* area : {static_cast<QAbstractScrollArea*>(screen.list().list()),
                                          static_cast<QAbstractScrollArea*>(screen.pane().messages())}) {
            // The cast gives null for any other style, so this fails if a scroll bar falls back to
            // the application's style.
            auto* style = qobject_cast<ThinScrollBarStyle*>(area->verticalScrollBar()->style());
            QVERIFY2(style != nullptr, qPrintable(area->objectName()));
            QCOMPARE(area->verticalScrollBar()->style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                     ThinScrollBarStyle::kExtent);
        }
        QVERIFY(
            qobject_cast<ThinScrollBarStyle*>(screen.pane().messages()->verticalScrollBar()->style())->isFloating());
    }

    void openingADialogLoadsItsHistoryInLiveMode()
    {
        StoreTestLive live;
        QVERIFY(live.connect());
        ChatsView view(live.store);
        view.resize(1100, 760);
        view.show();
        ChatListPane* pane = view.listPane();
        const QString maria = QStringLiteral("90377420");
        AppState state = live.store.state();
        // The history is taken out of the state first, so that opening the dialog has something to
        // ask for. Requests are counted from this point on, because connecting may have made some
        // already.
        state.messages.remove(maria);
        live.store.replaceState(state);
        const int before = live.requestCount("/chat/history");

        // Clicks the row directly, as Screen works with an offline store and cannot be used here.
        const QModelIndex index = pane->model()->index(pane->model()->rowOf(maria));
        QTest::mouseClick(pane->list()->viewport(), Qt::LeftButton, {}, pane->list()->visualRect(index).center());

        QCOMPARE(view.chatPane()->loadingFor(), std::optional<QString>(maria));
        // The answer comes through the event loop and not from virtual time, so the test waits for
        // the messages themselves and then looks at the number of requests.
        QVERIFY(StoreTestLive::spinUntil([&] { return !live.store.state().messages.value(maria).isEmpty(); }));
        QCOMPARE(live.requestCount("/chat/history") - before, 1);
        QVERIFY(view.chatPane()->messages()->messageModel()->messageCount() > 0);
        QVERIFY(!view.chatPane()->header()->liveBadge()->isHidden());

        // Opened again with its messages in place: not asked again.
        live.store.setSelectedChat(live.store.state().chats.constFirst().node);
        live.store.setSelectedChat(maria);
        QCOMPARE(live.requestCount("/chat/history") - before, 1);
    }

    // --- what the seller can write, and what the screen lays out ---------------------------------

    // A megabyte pasted into the composer or the search is cut before it goes in; near the
    // composer's limit a count says how much there is, and at the limit typing adds nothing.
    void whatIsTypedHasItsLimits_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("pasted");
        QTest::addColumn<int>("held");
        QTest::addColumn<QString>("count");  // empty: no count on show
        // The limit is 20 000 characters and the count appears from 18 000 on; the next two rows
        // test both sides of that point. The search is cut at 200 and has no count.
        QTest::newRow("composer, a megabyte") << "composer" << 1'000'000 << 20'000 << "20 000 / 20 000";
        QTest::newRow("composer, at the count") << "composer" << 18'000 << 18'000 << "18 000 / 20 000";
        QTest::newRow("composer, just below it") << "composer" << 17'999 << 17'999 << "";
        QTest::newRow("search, a megabyte") << "search" << 1'000'000 << 200 << "";
    }
    void whatIsTypedHasItsLimits()
    {
        QFETCH(QString, field);
        QFETCH(int, pasted);
        QFETCH(int, held);
        QFETCH(QString, count);
        Screen screen;
        // The two fields have different types, so one side is cast to QWidget* to give the
        // expression a single type.
        QWidget* target = field == u"composer" ? static_cast<QWidget*>(screen.composer().edit())
                                               : screen.list().searchField()->edit();
        QApplication::clipboard()->setText(QString(pasted, u'ж'));
        target->setFocus(Qt::TabFocusReason);
        // A real paste through the shortcut, so the text takes the path on which it has to be cut.
        screen.press(Qt::Key_V, Qt::ControlModifier);

        const QString& stored = field == u"composer" ? screen.store.composer() : screen.store.search();
        QCOMPARE(stored.size(), held);
        TextLabel* shown = screen.composer().lengthCount();
        QCOMPARE(!shown->isHidden(), !count.isEmpty());
        if (!count.isEmpty())
            QCOMPARE(shown->text(), count);
        // Only the megabyte pasted into the composer reaches this. At the limit neither letters
        // nor a line break go in, but deleting still works and leaves 19 999: a full field must
        // not be a stuck one.
        if (held == AppStore::kComposerMaxLength) {
            typeText(target, QStringLiteral("ещё"));
            screen.press(Qt::Key_Return);
            QCOMPARE(screen.store.composer().size(), held);
            screen.press(Qt::Key_Backspace);
            QCOMPARE(screen.store.composer().size(), held - 1);
        }
    }

    // A message of hundreds of lines, or one line of a megabyte, shows its first lines and
    // "Показать полностью"; only that much is laid out. Opened, it shows whole and can be closed.
    void longMessagesShowCollapsedUntilOpened_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("own");
        QTest::newRow("the buyer's 300 lines") << QStringLiteral("строка лога\n").repeated(300) << false;
        QTest::newRow("the seller's 50 lines") << QStringLiteral("пункт\n").repeated(50) << true;
        // Six characters repeated 170 000 times make just over a million on one line. Counting
        // line breaks would not catch it, so the text must also be cut by length.
        QTest::newRow("a megabyte on one line") << QStringLiteral("слово ").repeated(170'000) << false;
    }
    void longMessagesShowCollapsedUntilOpened()
    {
        QFETCH(QString, text);
        QFETCH(bool, own);
        AppState state = fiveDialogs();
        Message longOne = message(3, "2026-03-01T10:10:00Z", own);
        longOne.text = text;
        state.messages["101"].append(longOne);
        Screen screen(state);
        MessageListView* list = screen.pane().messages();
        MessageDelegate* delegate = list->messageDelegate();
        QTRY_VERIFY(list->isAtEnd());
        // Brings the link widgets in line with the rows now in view, so the Tab further down has a
        // link to land on.
        list->syncLinks();
        const QModelIndex index = list->messageModel()->index(list->messageModel()->rowOf(3));
        QVERIFY(delegate->isCollapsed(index));
        // The text shown has to be shorter than the whole message and at most kPrefixLength
        // characters long. The seller's 50 lines are 300 characters, so there the message's own
        // length can be the tighter bound.
        QVERIFY(delegate->shownText(index).size() <
                std::min<qsizetype>(text.size(), MessageDelegate::kPrefixLength + 1));
        const int lineHeight = QFontMetrics(Fonts::text(12.5)).height();
        const int collapsedHeight = list->visualRect(index).height();
        // The four extra lines leave room for what the row holds besides the text. The line height
        // comes from the font, so the bound follows the font's real size.
        QVERIFY2(collapsedHeight < (MessageDelegate::kCollapsedLines + 4) * lineHeight,
                 qPrintable(QString::number(collapsedHeight)));

        // The link is the keyboard's next stop after the history.
        list->setFocus(Qt::TabFocusReason);
        screen.press(Qt::Key_Tab);
        auto* link = qobject_cast<MessageLink*>(QApplication::focusWidget());
        QVERIFY(link != nullptr);
        QCOMPARE(link->kind(), MessageLink::Kind::Expand);
        QCOMPARE(link->text(), QStringLiteral("Показать полностью"));
        QVERIFY(link->accessibleName().startsWith(QStringLiteral("Показать полностью: ")));
        // The link is a widget laid over a row that the delegate paints, so its centre has to lie
        // in the rectangle the delegate keeps free for it.
        QVERIFY(
            delegate->expandRect(list->visualRect(index), index).toAlignedRect().contains(link->geometry().center()));

        screen.press(Qt::Key_Space);
        QVERIFY(!delegate->isCollapsed(index));
        QCOMPARE(delegate->shownText(index), text);
        QVERIFY(list->visualRect(index).height() > collapsedHeight);
        // The link that was pressed still has the focus after the row changed its height; only its
        // words differ. A link built anew would have lost the keyboard, and the second Space would
        // not have closed the message.
        QCOMPARE(QApplication::focusWidget(), link);
        QCOMPARE(link->text(), QStringLiteral("Свернуть"));
        screen.press(Qt::Key_Space);
        QVERIFY(delegate->isCollapsed(index));
        QCOMPARE(list->visualRect(index).height(), collapsedHeight);
    }

    // The seller's own messages show how far they got; one the marketplace did not take is
    // marked, is sent again from its link and deleted from its menu, by the keyboard too.
    void unsentMessagesOfferToBeSentAgainOrDeleted()
    {
        AppState state = fiveDialogs();
        Message failed = message(3, "2026-03-01T10:10:00Z", true);
        failed.text = QStringLiteral("не дошло");
        // One message that failed and one still on its way. Both are own messages, yet only the
        // failed one may offer a link.
        failed.delivery = Message::Delivery::Failed;
        Message sending = message(4, "2026-03-01T10:11:00Z", true);
        sending.text = QStringLiteral("в пути");
        sending.delivery = Message::Delivery::Sending;
        state.messages["101"] << failed << sending;
        Screen screen(state);
        MessageListView* list = screen.pane().messages();
        QTRY_VERIFY(list->isAtEnd());
        list->syncLinks();
        MessageListModel* model = list->messageModel();
        // The time read out is local: 10:10 UTC is 11:10 here. The delivery state comes last and
        // in words, so it does not depend on seeing a mark.
        QCOMPARE(MessageListModel::accessibleText(model->rowAt(model->rowOf(3))),
                 QStringLiteral("Вы: не дошло, 11:10, не отправлено"));
        QCOMPARE(MessageListModel::accessibleText(model->rowAt(model->rowOf(4))),
                 QStringLiteral("Вы: в пути, 11:11, отправляется"));
        QCOMPARE(list->links().size(), 1);

        list->setFocus(Qt::TabFocusReason);
        screen.press(Qt::Key_Tab);
        auto* retry = qobject_cast<MessageLink*>(QApplication::focusWidget());
        QVERIFY(retry != nullptr);
        QCOMPARE(retry->kind(), MessageLink::Kind::Retry);
        QCOMPARE(retry->text(), QStringLiteral("Не отправлено — повторить"));
        QCOMPARE(retry->accessibleName(), QStringLiteral("Не отправлено — повторить: не дошло"));

        // Offline there is nothing to send it with: it stays, and the seller hears why.
        screen.press(Qt::Key_Space);
        QCOMPARE(screen.store.toast(), std::optional<QString>("Не отправлено: нет подключения к FunPay"));
        // Position 2 is the failed message, after the two of the fixture. A retry that cannot be
        // made must leave it as failed and not as sending.
        QCOMPARE(screen.store.state().messages.value("101").at(2).delivery, Message::Delivery::Failed);

        // Its menu, from the keyboard's menu key: the message's own menu ends with what can be
        // done about it, and "Удалить" takes it out of the dialog.
        QContextMenuEvent fromKeyboard(QContextMenuEvent::Keyboard, QPoint(2, 2), retry->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(retry, &fromKeyboard);
        QMenu* menu = list->messageMenu();
        QVERIFY(menu != nullptr);
        QStringList offered;
        QAction* remove = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            offered << action->text();
            if (action->text() == u"Удалить")
                remove = action;
        }
        // Only the last two items are compared, so this test does not depend on the items that
        // other messages have too.
        QCOMPARE(offered.mid(offered.size() - 2), (QStringList{"Повторить отправку", "Удалить"}));
        QVERIFY(remove != nullptr);
        remove->trigger();
        menu->close();
        // sentTexts() counts the prepared messages as well, since their text does not begin with
        // "текст ". The failed one is gone and the one on its way is untouched.
        QCOMPARE(sentTexts(screen.store, "101"), QStringList{"в пути"});
        QTRY_VERIFY(list->links().isEmpty());
        // The keyboard stays with the history (the window's, once the menu has given it back).
        QCOMPARE(list->window()->focusWidget(), list);
    }
};

// Supplies main() with a QApplication, which widgets need. The include below it brings in the
// generated code for Q_OBJECT, which a class declared in a .cpp file needs there.
QTEST_MAIN(TestChatsView)
#include "TestChatsView.moc"
