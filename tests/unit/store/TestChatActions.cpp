// The chat actions in demo mode: reading a dialog, sending, templates, the simulated buyer.

#include "ManualClock.h"
#include "StateFixtures.h"
#include "StoreTestHarness.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Builds a dialog whose display name comes from its node. The last message and its time are
// deliberately older than kNow, so a test can tell whether an action rewrote them. The tag
// defaults to "buyer"; pass "support" for a dialog that has no buyer behind it.
Chat chat(const QString& node, qint64 unread = 0, const QString& tag = QStringLiteral("buyer"))
{
    Chat c;
    c.node = node;
    c.name = QStringLiteral("Покупатель ") + node;
    c.tag = tag;
    c.lastMessage = QStringLiteral("старое");
    c.lastAt = QStringLiteral("2026-02-01T10:00:00Z");
    c.unread = unread;
    return c;
}

// The author id 5 differs from the account id 777 in baseState(), so a seeded message can't be
// mistaken for one the seller sent. The text carries the id, which keeps messages distinguishable
// in a failed comparison.
Message message(qint64 id)
{
    Message m;
    m.id = id;
    m.authorId = 5;
    m.author = QStringLiteral("buyer");
    m.text = QStringLiteral("msg %1").arg(id);
    m.at = QStringLiteral("2026-02-01T10:00:00Z");
    return m;
}

// The id is derived from the hotkey, so two templates with the same hotkey also share an id;
// insertTemplateByIndex() builds such a pair. The title repeats the text, so a test can't tell
// which of the two was inserted.
Template templ(const QString& text, const QString& hotkey)
{
    Template t;
    t.id = QStringLiteral("tpl-") + hotkey;
    t.title = text;
    t.text = text;
    t.hotkey = hotkey;
    return t;
}

// The order of the dialogs matters: tests read "200" as chats.at(1) and "100" as chats.at(0).
// "100" is read and "200" has 3 unread, which makes "200" the target of simulateIncoming(). The
// account id and username are the ones send() must put on an outgoing message. Tests that need
// orders, templates or messages add them to their own copy.
AppState baseState()
{
    AppState state = AppState::empty();
    state.account.id = 777;
    state.account.username = QStringLiteral("seller");
    state.chats = {chat(QStringLiteral("100"), 0), chat(QStringLiteral("200"), 3)};
    return state;
}

// Expected stamp of messages created before the clock is advanced. It has to equal the starting
// time the fixtures give the store, or the lastAt and at comparisons fail.
const QString kNow = QStringLiteral("2026-03-01T12:00:00Z");

}  // namespace

// Qt Test pairs a slot with the slot of the same name plus _data and runs it once per row, so
// columns and QFETCH names must agree. Tests create the clock and the temporary home before the
// store; locals are destroyed in reverse, so both outlive the store that was built on them.
class TestChatActions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The changes column drives three checks at once: the number of stateChanged signals, whether
    // a state file appears, and whether the saved copy is inspected.
    void markRead_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<bool>("changes");
        QTest::newRow("unread dialog is cleared and saved") << "200" << true;
        QTest::newRow("already read: nothing saved") << "100" << false;
        QTest::newRow("unknown dialog") << "999" << false;
    }
    void markRead()
    {
        QFETCH(QString, node);
        QFETCH(bool, changes);
        ManualClock clock;
        TemporaryDataHome home;
        StoreTestHarness store(baseState());
        QSignalSpy changed(&store, &AppStore::stateChanged);

        store.markRead(node);
        // Saving is delayed. Other tests find the file after 150 ms, so 200 ms is past the point
        // where a pending save would have been written; without the wait, a missing file would
        // prove nothing.
        clock.advance(200ms);

        QCOMPARE(changed.count(), changes ? 1 : 0);
        QCOMPARE(QFile::exists(home.stateFile()), changes);
        // For node "999" no dialog matches and the loop checks nothing; that row rests on the
        // signal count and the absent file.
        for (const Chat& c : store.state().chats)
            if (c.node == node)
                QCOMPARE(c.unread, 0);
        // Index 1 is "200", the one row with changes set, whose unread count went from 3 to 0.
        if (changes)
            QCOMPARE(savedStateFile()->chats.at(1).unread, 0);
    }

    // A new id is the largest existing id plus one, or 1 for an empty dialog. With 3, 9, 4 the
    // answer is 10, where last plus one would give 5. With -5 and -2 it is -1, so a maximum that
    // starts from 0 would wrongly give 1.
    void send_data()
    {
        QTest::addColumn<QList<qint64>>("existingIds");
        QTest::addColumn<qint64>("expectedId");
        QTest::newRow("first message of a dialog") << QList<qint64>{} << qint64(1);
        QTest::newRow("largest id plus one, not the last") << QList<qint64>{3, 9, 4} << qint64(10);
        QTest::newRow("negative ids only") << QList<qint64>{-5, -2} << qint64(-1);
    }
    void send()
    {
        QFETCH(QList<qint64>, existingIds);
        QFETCH(qint64, expectedId);
        ManualClock clock;
        TemporaryDataHome home;
        AppState state = baseState();
        // Ids are appended in row order, so the largest need not come last. With no ids the loop
        // never touches the map, and send() has to start the dialog's message list itself.
        for (qint64 id : existingIds)
            state.messages[QStringLiteral("200")].append(message(id));
        StoreTestHarness store(state);
        store.setSelectedChat(QStringLiteral("200"));
        // The surrounding spaces and the newline must be gone from both the message and the dialog
        // preview, while the space between the words stays.
        store.setComposer(QStringLiteral("  Добрый день!\n"));

        store.send();

        // Kept as a local copy because it is used twice: sent refers into it, and the whole list
        // is compared with the saved file after the clock moves.
        const QList<Message> messages = store.state().messages.value(QStringLiteral("200"));
        QCOMPARE(messages.size(), existingIds.size() + 1);
        const Message& sent = messages.constLast();
        QCOMPARE(sent.id, expectedId);
        QCOMPARE(sent.authorId, 777);
        QCOMPARE(sent.author, QStringLiteral("seller"));
        QCOMPARE(sent.text, QStringLiteral("Добрый день!"));
        QCOMPARE(sent.at, kNow);
        QVERIFY(sent.own);
        QCOMPARE(sent.kind, QStringLiteral("text"));
        const Chat& dialog = store.state().chats.at(1);
        QCOMPARE(dialog.lastMessage, QStringLiteral("Добрый день!"));
        QCOMPARE(dialog.lastAt, kNow);
        // The dialog began with 3 unread. Opening it doesn't clear them, as
        // simulateIncomingTarget() shows with the same dialog open, so the zero is the work of
        // send().
        QCOMPARE(dialog.unread, 0);
        QCOMPARE(store.composer(), QString());
        QVERIFY(!store.toast());

        clock.advance(150ms);
        // Compares whole messages, so the fields that take part in their equality must survive
        // writing and reading back.
        QCOMPARE(savedStateFile()->messages.value(QStringLiteral("200")), messages);
    }

    // Text that trims to nothing and a missing dialog both stop send() before it changes anything.
    // The composer must keep its exact content, whitespace included, so the seller loses nothing.
    void sendDoesNothing_data()
    {
        QTest::addColumn<QString>("composer");
        QTest::addColumn<bool>("selected");
        QTest::newRow("blank composer keeps its text") << " \n\t \r\n" << true;
        QTest::newRow("empty composer") << "" << true;
        QTest::newRow("no open dialog") << "Привет" << false;
    }
    void sendDoesNothing()
    {
        QFETCH(QString, composer);
        QFETCH(bool, selected);
        ManualClock clock;
        TemporaryDataHome home;
        StoreTestHarness store(baseState());
        // The other rows leave the selection alone and rely on the store opening a dialog by
        // itself when it starts.
        if (!selected)
            store.setSelectedChat(std::nullopt);
        // Set after the selection, because switching dialogs swaps the composer text. Set earlier,
        // "Привет" would be put away as the draft of the dialog being closed, and the composer
        // would be empty before send() ran.
        store.setComposer(composer);
        QSignalSpy changed(&store, &AppStore::stateChanged);

        store.send();
        clock.advance(200ms);

        QCOMPARE(changed.count(), 0);
        QCOMPARE(store.composer(), composer);
        QVERIFY(!QFile::exists(home.stateFile()));
    }

    // Messages are keyed by node independently of the dialog list. Sending to a node with no list
    // entry still stores the message, but must neither add a dialog nor alter an existing one.
    void sendIntoDialogMissingFromList()
    {
        ManualClock clock;
        TemporaryDataHome home;
        StoreTestHarness store(baseState());
        const QList<Chat> before = store.state().chats;
        store.setSelectedChat(QStringLiteral("orphan"));
        store.setComposer(QStringLiteral("hello"));

        store.send();

        QCOMPARE(store.state().messages.value(QStringLiteral("orphan")).size(), 1);
        QCOMPARE(store.state().chats, before);
    }

    // An empty composer takes the template text alone; otherwise one space and the text are
    // appended. The check is for emptiness, not blankness, and nothing is trimmed: "Привет "
    // already ends in a space and so ends up with two.
    void insertTemplate_data()
    {
        QTest::addColumn<QString>("composer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty composer: no leading space") << ""
                                                          << "Спасибо!";
        QTest::newRow("text: one space between") << "Привет,"
                                                 << "Привет, Спасибо!";
        QTest::newRow("trailing space is kept: two spaces") << "Привет "
                                                            << "Привет  Спасибо!";
        QTest::newRow("only a space is not empty") << " "
                                                   << "  Спасибо!";
    }
    void insertTemplate()
    {
        QFETCH(QString, composer);
        QFETCH(QString, expected);
        ManualClock clock;
        TemporaryDataHome home;
        StoreTestHarness store(baseState());
        store.setComposer(composer);

        store.insertTemplate(templ(QStringLiteral("Спасибо!"), QStringLiteral("1")));
        clock.advance(200ms);

        QCOMPARE(store.composer(), expected);
        QVERIFY(!QFile::exists(home.stateFile()));  // the composer is not part of the state
    }

    // A variable is replaced when the open dialog or its order supplies a value, and otherwise
    // stays in braces for the seller to complete. {key} stays even where the order is known.
    void insertTemplateFillsWhatTheDialogKnows_data()
    {
        QTest::addColumn<QString>("node");  // the open dialog; empty: none
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString all = QStringLiteral("{username}, заказ #{order_id}: {lot} за {price}. Ключ: {key}");
        // The price 1190 is inserted grouped and with the currency sign, not as the bare number.
        QTest::newRow("dialog with its order")
            << "100" << all
            << "Покупатель 100, заказ #Z9: Ключ Steam за 1 190 ₽. Ключ: {key}";
        // No order known: the order's variables stay for the seller, marked.
        QTest::newRow("dialog without an order")
            << "200" << all << "Покупатель 200, заказ #{order_id}: {lot} за {price}. Ключ: {key}";
        // This dialog has a name like the others, yet {username} is left alone because its tag is
        // "support".
        QTest::newRow("the marketplace's own dialog has no buyer") << "300"
                                                                   << "{username}, привет"
                                                                   << "{username}, привет";
        QTest::newRow("no dialog open") << ""
                                        << "{username}"
                                        << "{username}";
        QTest::newRow("a variable twice, an unknown one kept") << "100"
                                                               << "{lot} / {lot} / {smile}"
                                                               << "Ключ Steam / Ключ Steam / {smile}";
        QTest::newRow("a filled value that reads like a variable stays as it came") << "400"
                                                                                    << "{username}!"
                                                                                    << "{lot}!";
    }
    void insertTemplateFillsWhatTheDialogKnows()
    {
        QFETCH(QString, node);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        ManualClock clock;
        TemporaryDataHome home;
        AppState state = baseState();
        // The link to the order is by id: this value must equal order.id below. The other dialogs
        // get no order id, which is what leaves {lot} and {price} unfilled for "200".
        state.chats[0].orderId = QStringLiteral("Z9");
        state.chats.append(chat(QStringLiteral("300"), 0, QStringLiteral("support")));
        state.chats.append(chat(QStringLiteral("400")));
        state.chats.last().name = QStringLiteral("{lot}");
        Order order;
        order.id = QStringLiteral("Z9");
        order.title = QStringLiteral("Ключ Steam");
        order.price = 1190;
        state.orders = {order};
        StoreTestHarness store(state);
        // An empty node must become nullopt explicitly, so that no dialog is open when the
        // template is inserted.
        store.setSelectedChat(node.isEmpty() ? std::nullopt : std::optional<QString>(node));

        store.insertTemplate(templ(text, QStringLiteral("1")));

        QCOMPARE(store.composer(), expected);
    }

    // The index counts positions after a stable sort by hotkey. Stored hotkeys 3, 2, 3, 1 become
    // "один", "два", "три-а", "три-б", so index 2 is "три-а" and 4 is the first one out of range.
    // Out-of-range indexes and other screens leave the composer empty.
    void insertTemplateByIndex_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<AppSection>("section");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first in hotkey order, not stored order") << 0 << AppSection::Chats << "один";
        QTest::newRow("second") << 1 << AppSection::Chats << "два";
        QTest::newRow("equal hotkeys keep stored order") << 2 << AppSection::Chats << "три-а";
        QTest::newRow("past the end") << 4 << AppSection::Chats << "";
        QTest::newRow("negative") << -1 << AppSection::Chats << "";
        QTest::newRow("not on the chats screen") << 0 << AppSection::Lots << "";
    }
    void insertTemplateByIndex()
    {
        QFETCH(int, index);
        QFETCH(AppSection, section);
        QFETCH(QString, expected);
        ManualClock clock;
        TemporaryDataHome home;
        AppState state = baseState();
        state.templates = {templ(QStringLiteral("три-а"), QStringLiteral("3")), templ(QStringLiteral("два"), "2"),
                           templ(QStringLiteral("три-б"), QStringLiteral("3")), templ(QStringLiteral("один"), "1")};
        StoreTestHarness store(state);
        store.select(section);

        // This overload takes a position in the sorted list, not a template, and is the one that
        // depends on the selected section.
        store.insertTemplate(index);

        QCOMPARE(store.composer(), expected);
    }

    // A support dialog gives author 0 even when its node is a number. For a buyer the entire node
    // must read as a signed 64-bit integer, sign allowed; anything else falls back to 1. So "+42"
    // gives 42, while " 12" gives 1 because of its blank.
    void simulateIncomingAuthor_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<qint64>("authorId");
        QTest::newRow("support dialog") << "12345"
                                        << "support" << qint64(0);
        QTest::newRow("decimal node") << "12345"
                                      << "buyer" << qint64(12345);
        QTest::newRow("signed node") << "+42"
                                     << "buyer" << qint64(42);
        QTest::newRow("negative node") << "-7"
                                       << "buyer" << qint64(-7);
        QTest::newRow("letters") << "n1"
                                 << "buyer" << qint64(1);
        QTest::newRow("blank around digits") << " 12"
                                             << "buyer" << qint64(1);
        QTest::newRow("empty node") << ""
                                    << "buyer" << qint64(1);
        QTest::newRow("beyond 64 bits") << "99999999999999999999"
                                        << "buyer" << qint64(1);
    }
    void simulateIncomingAuthor()
    {
        QFETCH(QString, node);
        QFETCH(QString, tag);
        QFETCH(qint64, authorId);
        ManualClock clock;
        TemporaryDataHome home;
        AppState state = baseState();
        // Replacing the list leaves a single dialog, which is therefore the target whatever its
        // node is, the empty string included.
        state.chats = {chat(node, 0, tag)};
        StoreTestHarness store(state);

        store.simulateIncoming();

        const QList<Message> messages = store.state().messages.value(node);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.at(0).authorId, authorId);
    }

    void simulateIncomingTarget_data()
    {
        QTest::addColumn<QString>("selected");  // empty: none
        QTest::addColumn<QString>("target");
        QTest::addColumn<qint64>("unreadAfter");
        // baseState: "100" read, "200" with 3 unread; the first unread dialog is chosen.
        QTest::newRow("other dialog open: +1") << "100"
                                               << "200" << qint64(4);
        QTest::newRow("target open: unread stays") << "200"
                                                   << "200" << qint64(3);
        QTest::newRow("nothing open: +1") << ""
                                          << "200" << qint64(4);
    }
    void simulateIncomingTarget()
    {
        QFETCH(QString, selected);
        QFETCH(QString, target);
        QFETCH(qint64, unreadAfter);
        ManualClock clock;
        TemporaryDataHome home;
        AppState state = baseState();
        // The seeded id 7 makes the expected id of the simulated message 8, by the same
        // largest-plus-one rule as in send().
        state.messages[target] = {message(7)};
        StoreTestHarness store(state);
        store.setSelectedChat(selected.isEmpty() ? std::nullopt : std::optional<QString>(selected));

        store.simulateIncoming();

        const Chat& dialog = store.state().chats.at(1);
        // Confirms that index 1 is the intended dialog before the remaining checks rely on it.
        QCOMPARE(dialog.node, target);
        QCOMPARE(dialog.unread, unreadAfter);
        QCOMPARE(dialog.lastMessage, QStringLiteral("Подскажите, когда сможете выдать?"));
        QCOMPARE(dialog.lastAt, kNow);
        const Message& added = store.state().messages.value(target).constLast();
        QCOMPARE(added.id, 8);
        QCOMPARE(added.author, dialog.name);
        QCOMPARE(added.text, QStringLiteral("Подскажите, когда сможете выдать?"));
        QVERIFY(!added.own);
        QCOMPARE(added.kind, QStringLiteral("text"));
        QCOMPARE(store.toast(), std::optional<QString>(QStringLiteral("Новое сообщение от ") + dialog.name));
        QCOMPARE(store.toastIcon(), QStringLiteral("bubble.left.fill"));
        QCOMPARE(store.toastTint(), QStringLiteral("blue"));
        clock.advance(150ms);
        QCOMPARE(savedStateFile()->chats.at(1).unread, unreadAfter);
    }

    // With nothing unread, the choice falls to the first dialog in the list rather than the open
    // one. "200" is opened so that "100" is not on screen and its count visibly goes from 0 to 1.
    void simulateIncomingWithoutUnreadTakesFirstDialog()
    {
        ManualClock clock;
        TemporaryDataHome home;
        AppState state = baseState();
        state.chats[1].unread = 0;
        StoreTestHarness store(state);
        store.setSelectedChat(QStringLiteral("200"));

        store.simulateIncoming();

        QCOMPARE(store.state().chats.at(0).unread, 1);
        QCOMPARE(store.state().messages.value(QStringLiteral("100")).size(), 1);
    }

    void simulateIncomingKeepsToTheDemo()
    {
        // Data of a live session, connected or not: a made-up message would sit among real buyers'.
        ManualClock clock;
        TemporaryDataHome home;
        AppState state = baseState();
        // The unread dialog "200" is still there and would be picked in demo mode, so the mode is
        // what stops the action.
        state.mode = QStringLiteral("live");
        StoreTestHarness store(state);
        QSignalSpy changed(&store, &AppStore::stateChanged);

        store.simulateIncoming();
        clock.advance(200ms);

        QCOMPARE(changed.count(), 0);
        QVERIFY(!store.toast());
    }

    // With no dialog to choose, the action must end before it shows a toast, signals a change or
    // schedules a save.
    void simulateIncomingWithoutDialogs()
    {
        ManualClock clock;
        TemporaryDataHome home;
        StoreTestHarness store(AppState::empty());
        QSignalSpy changed(&store, &AppStore::stateChanged);

        store.simulateIncoming();
        clock.advance(200ms);

        QCOMPARE(changed.count(), 0);
        QVERIFY(!store.toast());
        QVERIFY(!QFile::exists(home.stateFile()));
    }
};

// Runs on a QCoreApplication, so no display is needed. The .moc include below is required because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestChatActions)
#include "TestChatActions.moc"
