// The seller's Telegram bot against a fake Bot API on loopback, in virtual time: one message for
// each kind of event, with the right chat and never a key; a burst kept within the chat's budget
// with a summary; the test button's outcomes; retries; commands from the seller's chat, and
// nothing from any other; nothing at all without the switch, a token or a chat id. The balance
// comes from the header of the pages live mode reads anyway, and a paid order reaches the phone.

#include "FakeTelegram.h"
#include "InMemoryKeychain.h"
#include "ManualClock.h"
#include "StateFixtures.h"
#include "StoreTestHarness.h"
#include "StoreTestLive.h"

#include "channels/OutsideChannels.h"
#include "channels/TelegramCommands.h"
#include "channels/TelegramNotifier.h"
#include "channels/TelegramOutbox.h"
#include "channels/TelegramTexts.h"
#include "live/LiveSession.h"
#include "marketplace/Keychain.h"
#include "model/Fmt.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace {

// Runs the store, the live session and the outside channels against a fake Telegram, then checks
// what the fake recorded together with the store's status and automation log. Most tests build a
// fresh Phone, cause an event through it or write a command as the seller, let the outbox drain
// while a manual clock is moved forward, and compare exact texts. The expected texts repeat
// numbers from the starting state, such as 3 keys or 490 ₽, so fixture and expectations have to
// change together. The last test replaces Phone with a live session that reads a fake marketplace.
const QString kSecretKey = QStringLiteral("KEY-SECRET-7F3A-0001");

// Price, amount and the active flag are the same for every lot. What matters to the tests is
// autoDelivery: an emptied key queue is reported for a lot that has it and passed over for one
// that has not.
Lot lot(const QString& id, const QString& title, bool autoDelivery)
{
    Lot l;
    l.id = id;
    l.node = QStringLiteral("81");
    l.game = QStringLiteral("Steam");
    l.title = title;
    l.price = 490;
    l.amount = 5;
    l.active = true;
    l.autoDelivery = autoDelivery;
    return l;
}

// The chat id is kept in the settings field named discord, so tests that want a wrong chat or none
// change that field. The three active lots give /raise its count of 3, the chat gives /status its
// 2 unread, and the 10000 alert is the line the balance rows cross or stay under.
AppState phoneState(qint64 chatId)
{
    AppState state = AppState::empty();
    state.account.username = QStringLiteral("seller");
    state.settings.notifications = true;
    state.settings.notifications_channel.discord = QString::number(chatId);
    state.settings.budgetAlert = 10000;
    state.settings.autobump.enabled = true;
    state.settings.autodelivery.enabled = true;
    state.settings.automationMode = QStringLiteral("on");
    state.lots = {lot("k1", "Ключ Cyberpunk 2077", true), lot("k2", "Ключ Elden Ring", true),
                  lot("a1", "Аккаунт Genshin", false)};
    // Three keys put this queue just above the point where a notice is sent: going from 3 to 2 is
    // reported, going from 4 to 3 is not. The second lot has one key, so taking it leads straight
    // to the message about an empty queue.
    state.stock.insert(
        QStringLiteral("k1"),
        Stock{0, {kSecretKey, QStringLiteral("KEY-SECRET-7F3A-0002"), QStringLiteral("KEY-SECRET-7F3A-0003")}});
    state.stock.insert(QStringLiteral("k2"), Stock{4, {QStringLiteral("ELDEN-0001")}});
    Chat chat;
    chat.node = QStringLiteral("501");
    chat.name = QStringLiteral("Kirill_PRO");
    chat.unread = 2;
    state.chats = {chat};
    Order today;
    today.id = QStringLiteral("TODAY001");
    today.title = QStringLiteral("Ключ Cyberpunk 2077");
    today.price = 490;
    today.status = QStringLiteral("paid");
    today.createdAt = QStringLiteral("2026-03-01T09:00:00Z");
    // A copy of the paid order with another id and an earlier date, so the date alone can keep it
    // out of today's figures. /status must say 1 order for 490 ₽; counting both would give 2 for
    // 980 ₽.
    Order old = today;
    old.id = QStringLiteral("OLD00001");
    old.createdAt = QStringLiteral("2026-02-20T09:00:00Z");
    state.orders = {today, old};
    return state;
}

// An ordinary text message from the buyer whose chat is in the starting state. The id and the text
// are the caller's; a test that needs another kind of message changes the kind afterwards.
Message buyer(qint64 id, const QString& text)
{
    return Message{id,
                   5502211,
                   QStringLiteral("Kirill_PRO"),
                   text,
                   QStringLiteral("2026-03-01T12:00:00Z"),
                   false,
                   QStringLiteral("text")};
}

// A store with its live session and outside channels, the phone's chat on a fake Telegram, and
// virtual time. Nothing is connected to a marketplace: events are told as the live session tells them.
struct Phone {
    // The bot token in the credential store: the one the fake knows, another one, or none.
    enum class Token { Right, Wrong, None };

    // The order matters: the address override and the token are in place before the channels
    // exist, and shape edits the state before the store takes it, so a test's changes are the
    // starting state and not a later edit. Store, session and channels are then built in that
    // order, because each is handed the ones before it.
    explicit Phone(const std::function<void(AppState&)>& shape = {}, Token token = Token::Right)
    {
        qputenv("TARVELLO_TELEGRAM_ORIGIN", telegram.origin().toUtf8());
        if (token != Token::None)
            keychain.items.insert(Keychain::telegramBotTokenAccount,
                                  token == Token::Right ? telegram.token
                                                        : QStringLiteral("7000000001:AAF-someone-else"));
        AppState state = phoneState(telegram.chatId);
        if (shape)
            shape(state);
        store = std::make_unique<StoreTestHarness>(state);
        session = std::make_unique<LiveSession>(*store);
        // The window's state is asked for through a callback, not passed as a value, so a test can
        // set windowActive after construction and the next event sees it.
        channels = std::make_unique<OutsideChannels>(*store, *session, [this] { return windowActive; });
    }
    // Takes the objects down in the reverse of their building order, since the channels refer to
    // the session and the store. The override is removed only afterwards, so nothing built here
    // outlives the address it was meant to use, and the next test starts without it.
    ~Phone()
    {
        channels.reset();
        session.reset();
        store.reset();
        qunsetenv("TARVELLO_TELEGRAM_ORIGIN");
    }

    LiveEvents& events() { return session->events(); }
    TelegramOutbox& outbox() { return channels->telegramOutbox(); }
    // Both halves are needed: an outbox with no message waiting may still have a request under
    // way, and one that is not sending may be holding messages back for the budget or a retry.
    bool idle() { return outbox().waiting() == 0 && !outbox().sending(); }

    // Lets what the outbox has go, passing its waits (budget, back-off) in virtual time.
    bool deliver()
    {
        // Each round lets the request under way finish, stops if the outbox is empty, and
        // otherwise jumps the clock to the nearest timer. That timer need not be the outbox's, so
        // one wait may take several rounds. With no timer set, it handles pending events for up to
        // 20 ms. The limit of 200 rounds turns a message that can't leave into a failed test
        // instead of a hang. An idle outbox returns true without moving the clock.
        for (int round = 0; round < 200; ++round) {
            if (!StoreTestLive::spinUntil([&] { return !outbox().sending(); }))
                return false;
            if (idle())
                return true;
            const std::optional<QDateTime> due = clock.nextDue();
            if (!due)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            else
                clock.advance(std::chrono::milliseconds(clock.now().msecsTo(*due)));
        }
        return false;
    }
    // Waits until the long poll is in and waiting at the fake.
    bool polling()
    {
        // Exactly one poll has to be waiting; a second one alongside it would fail here too. Tests
        // call this before the first command.
        return StoreTestLive::spinUntil([&] { return telegram.waitingPolls() == 1; });
    }
    // The phone writes; true once the bot has answered (or, for a stranger, once the poll is back).
    bool write(qint64 chat, const QString& text)
    {
        // The count is taken before the phone writes, so an answer that comes quickly is still
        // seen as new. After the answer it also waits for the next poll, which lets tests give
        // several commands in a row. A stranger gets no answer, so there the returning poll is the
        // only sign that the update was handled.
        const int before = int(telegram.sent.size());
        telegram.write(chat, text);
        if (chat != telegram.chatId)
            return polling();
        return StoreTestLive::spinUntil([&] { return telegram.sent.size() > before; }) && polling();
    }

    // The clock and the fakes are declared before the store, session and channels, so they are
    // ready when the constructor uses them and are destroyed after the objects that depend on
    // them.
    ManualClock clock;
    TemporaryDataHome home;
    InMemoryKeychain keychain;
    FakeTelegram telegram;
    bool windowActive = false;
    std::unique_ptr<StoreTestHarness> store;
    std::unique_ptr<LiveSession> session;
    std::unique_ptr<OutsideChannels> channels;
};

using Event = std::function<void(Phone&)>;

// As the engine that issues keys does: keys leave the queue, nothing else changes.
void takeKeys(Phone& phone, const QString& lotId, qsizetype keep)
{
    // Keeps the first keys of the queue and drops the rest from its end. The number to keep must
    // not be above the present length, because resize would then fill the queue up with empty
    // keys.
    phone.store->modifyState(StatePart::Stock, [&](AppState& state) { state.stock[lotId].keys.resize(keep); });
}

// Indexing creates the stock entry if the lot has none. The account lot relies on this: the
// starting state gives it no stock, and the quiet row adds a key before taking it away.
void putKeys(Phone& phone, const QString& lotId, const QStringList& keys)
{
    phone.store->modifyState(StatePart::Stock, [&](AppState& state) { state.stock[lotId].keys.append(keys); });
}

}  // namespace

// Test tables carry their values in QVariant, so a column's type must be known to the meta-type
// system. The macro belongs at global scope, which is why it stands after the unnamed namespace is
// closed.
Q_DECLARE_METATYPE(Event)
Q_DECLARE_METATYPE(Phone::Token)

class TestTelegram : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachEventSendsOneMessage_data()
    {
        // Rows are made before any Phone exists, so each holds a function to be run later on the
        // Phone of its own test. The order is captured by value because the local variable is gone
        // by then.
        QTest::addColumn<Event>("event");
        QTest::addColumn<QString>("expected");
        Order paid;
        paid.id = QStringLiteral("NEWORD01");
        paid.title = QStringLiteral("Ключ Cyberpunk 2077, 2 шт.");
        paid.price = 980;
        paid.buyer = QStringLiteral("Kirill_PRO");
        paid.status = QStringLiteral("paid");
        QTest::newRow("a new paid order")
            << Event([paid](Phone& p) { Q_EMIT p.events().newOrder(paid); })
            << "Новый заказ #NEWORD01 — 980 ₽\nКлюч Cyberpunk 2077, 2 шт.\nПокупатель: "
               "Kirill_PRO";
        // A buyer who quotes a key still waiting in the queue does not get it onto the phone.
        QTest::newRow("a buyer's message, cut") << Event([](Phone& p) {
            // The limit of 300 characters applies after the key has been replaced. "[ключ скрыт]"
            // and the space after it take 13, so 300 - 13 = 287 of the 400 letters remain,
            // followed by the ellipsis.
            Q_EMIT p.events().incomingMessages(QStringLiteral("501"),
                                               {buyer(7, kSecretKey + u' ' + QString(400, u'я'))});
        }) << QStringLiteral("Сообщение от Kirill_PRO\n[ключ скрыт] ") + QString(300 - 13, u'я') + u'…';
        // Deliveries and failed deliveries are told to the notifier by a direct call, while
        // orders, messages, balance and the end of the session come as signals of the live events.
        // The table covers both ways in.
        QTest::newRow("keys delivered") << Event([](Phone& p) {
            p.channels->telegram().keysDelivered(QStringLiteral("NEWORD01"), 2);
        }) << "Ключи выданы: заказ #NEWORD01, 2 шт.";
        QTest::newRow("a delivery that failed")
            << Event([](Phone& p) { p.channels->telegram().deliveryFailed(QStringLiteral("NEWORD01"), 2); })
            << "Ключи не выданы: заказ #NEWORD01, 2 шт. — откройте Tarvello";
        QTest::newRow("a queue falls low") << Event([](Phone& p) { takeKeys(p, QStringLiteral("k1"), 2); })
                                           << "Ключи заканчиваются: «Ключ Cyberpunk 2077» — осталось 2";
        QTest::newRow("a queue runs empty") << Event([](Phone& p) { takeKeys(p, QStringLiteral("k2"), 0); })
                                            << "Ключи закончились: «Ключ Elden Ring» — очередь пуста";
        QTest::newRow("the session ended") << Event([](Phone& p) {
            Q_EMIT p.events().sessionEnded(QStringLiteral("Сессия FunPay завершилась — вставьте новый golden_key"));
        }) << "Сессия FunPay завершилась — вставьте новый golden_key";
        // The old balance is below the alert of 10000 and the new one above it. The message shows
        // whole roubles, so 12450.75 becomes 12 451.
        QTest::newRow("the balance rises past the alert")
            << Event([](Phone& p) { Q_EMIT p.events().balanceChanged(9500, 12450.75); })
            << "Баланс FunPay: 12 451 ₽ — выше порога 10 000 ₽";
    }
    void eachEventSendsOneMessage()
    {
        QFETCH(Event, event);
        QFETCH(QString, expected);
        Phone phone;
        event(phone);
        QVERIFY(phone.deliver());
        // The exact count matters as much as the text: an event reported twice, or one that sets
        // off a second notice, fails here.
        QCOMPARE(phone.telegram.sent.size(), 1);
        const FakeTelegram::Sent& sent = phone.telegram.sent.constFirst();
        QCOMPARE(sent.chatId, QString::number(phone.telegram.chatId));
        QCOMPARE(sent.text, expected);
        // Plain text: no markup asked for.
        QVERIFY(!sent.params.contains(QStringLiteral("parse_mode")));
        // The loop knows only the keys still in stock after the event. The secret key is checked
        // once more below, so that check holds whether or not the event took it out of the queue.
        for (const Stock& stock : phone.store->state().stock)
            for (const QString& key : stock.keys)
                QVERIFY2(!sent.text.contains(key), qPrintable(key));
        QVERIFY(!sent.text.contains(kSecretKey));
    }

    // What the seller does not need on the phone: nothing is even queued.
    void quietEvents_data()
    {
        QTest::addColumn<Event>("event");
        Order completed;
        completed.id = QStringLiteral("DONE0001");
        completed.status = QStringLiteral("completed");
        QTest::newRow("an order read that is not paid")
            << Event([completed](Phone& p) { Q_EMIT p.events().newOrder(completed); });
        // The flag is set before the signal, since whether to stay quiet is decided when the
        // message comes in. The same kind of message with the window in the background is reported
        // in the other table.
        QTest::newRow("a buyer's message with the window in front") << Event([](Phone& p) {
            p.windowActive = true;
            Q_EMIT p.events().incomingMessages(QStringLiteral("501"), {buyer(7, QStringLiteral("Есть?"))});
        });
        // The chat and the sender are those of an ordinary message; the kind "order" is what makes
        // it quiet.
        QTest::newRow("the marketplace's notice in a dialog") << Event([](Phone& p) {
            Message notice = buyer(8, QStringLiteral("Покупатель оплатил заказ #X"));
            notice.kind = QStringLiteral("order");
            Q_EMIT p.events().incomingMessages(QStringLiteral("501"), {notice});
        });
        QTest::newRow("the balance rises, still below")
            << Event([](Phone& p) { Q_EMIT p.events().balanceChanged(100, 9999); });
        // A balance that starts exactly at the alert counts as already past it. A notice needs an
        // old value below 10000 and a new one above, so 10000 to 12000 says nothing while 9500 to
        // 12450.75 does.
        QTest::newRow("the balance was above already")
            << Event([](Phone& p) { Q_EMIT p.events().balanceChanged(10000, 12000); });
        QTest::newRow("keys added") << Event(
            [](Phone& p) { putKeys(p, QStringLiteral("k2"), {QStringLiteral("E-2")}); });
        // The queue goes from 3 to 4 and back to 3. Together with the row where it falls to 2,
        // this fixes where a queue starts to count as low.
        QTest::newRow("a queue shrinks and stays long") << Event([](Phone& p) {
            putKeys(p, QStringLiteral("k1"), {QStringLiteral("KEY-SECRET-7F3A-0004")});
            takeKeys(p, QStringLiteral("k1"), 3);
        });
        QTest::newRow("a lot without key issuing runs empty") << Event([](Phone& p) {
            putKeys(p, QStringLiteral("a1"), {QStringLiteral("LOGIN-PASS-1")});
            takeKeys(p, QStringLiteral("a1"), 0);
        });
        // The queues vanish here because the whole state is replaced, not because keys were
        // issued. This must not be taken for every lot running out at once.
        QTest::newRow("the demo data back") << Event([](Phone& p) {
            AppState state = p.store->state();
            state.stock.clear();
            p.store->replaceState(state);
        });
    }
    void quietEvents()
    {
        QFETCH(Event, event);
        Phone phone;
        event(phone);
        // Checked before anything is delivered: a message that was queued and later dropped would
        // leave no trace at the fake, but it would show here.
        QVERIFY(phone.idle());
        QVERIFY(phone.deliver());
        QVERIFY(phone.telegram.sent.isEmpty());
    }

    // Thirty events at once: what the burst allows goes one by one, then the rest as one summary;
    // never more than twenty messages in a minute, and every event accounted for.
    void aBurstStaysWithinTheBudget()
    {
        Phone phone;
        // The numbers are padded to three digits, ORDER001 to ORDER030, so the texts show which
        // events went out singly and which ended up in the summary.
        for (int i = 1; i <= 30; ++i)
            phone.channels->telegram().keysDelivered(QStringLiteral("ORDER%1").arg(i, 3, 10, QChar(u'0')), 1);
        QVERIFY(phone.deliver());

        const QList<FakeRequest> requests = phone.telegram.server().requestsTo(
            QStringLiteral("/bot") + phone.telegram.token + QStringLiteral("/sendMessage"));
        // Opens a 60-second window at each request and counts what falls into it. The end is
        // exclusive, so a request exactly a minute later belongs to the next window. Starting only
        // at requests is enough, because the fullest window can be moved forward to begin at one
        // without losing any.
        for (const FakeRequest& request : requests) {
            const int inMinute = int(std::count_if(requests.cbegin(), requests.cend(), [&](const FakeRequest& other) {
                return other.at >= request.at && other.at < request.at.addSecs(60);
            }));
            QVERIFY2(inMinute <= TelegramOutbox::kBudget.perWindow, qPrintable(QString::number(inMinute)));
        }
        const QStringList texts = phone.telegram.texts();
        // One message for each event in the burst, then a single summary. The summary starts at
        // ORDER007, so six went out singly; it lists the next five, ORDER007 to ORDER011, and
        // counts ORDER012 to ORDER030 as the remaining 19.
        QCOMPARE(texts.size(), TelegramOutbox::kBudget.burst + 1);
        for (int i = 0; i < TelegramOutbox::kBudget.burst; ++i)
            QCOMPARE(texts.at(i), QStringLiteral("Ключи выданы: заказ #ORDER%1, 1 шт.").arg(i + 1, 3, 10, QChar(u'0')));
        const QString summary = texts.constLast();
        const QStringList lines = summary.split(u'\n');
        QCOMPARE(lines.size(), TelegramTexts::kSummaryLines + 1);
        QCOMPARE(lines.constFirst(), QStringLiteral("• Ключи выданы: заказ #ORDER007, 1 шт."));
        QCOMPARE(lines.constLast(), QStringLiteral("и ещё 19 событий"));
        // Ties the literals above to the constants: 6 + 5 + 19 = 30. If the burst or the number of
        // summary lines changes, this sum fails, and ORDER007 and the 19 have to be worked out
        // again.
        QCOMPARE(TelegramOutbox::kBudget.burst + TelegramTexts::kSummaryLines + 19, 30);
    }

    void theTestButtonSaysWhatHappened_data()
    {
        QTest::addColumn<std::function<void(AppState&)>>("shape");
        QTest::addColumn<Phone::Token>("token");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("ok");
        // Written out as std::function because a table cell must have exactly the type of its
        // column; a bare lambda has a type of its own and would not match.
        const auto nothing = std::function<void(AppState&)>([](AppState&) {});
        QTest::newRow("delivered") << nothing << Phone::Token::Right << TelegramTexts::kSent << true;
        QTest::newRow("a token Telegram does not know")
            << nothing << Phone::Token::Wrong << "Telegram: неверный токен (401)" << false;
        // The token is right, so the bot itself is accepted, but 999 is not the chat the fake
        // knows. This separates the chat's error from the token's in the row above.
        QTest::newRow("a chat the bot cannot reach") << std::function<void(AppState&)>([](AppState& s) {
            s.settings.notifications_channel.discord = QStringLiteral("999");
        }) << Phone::Token::Right << TelegramTexts::kNoChat
                                                     << false;
        // A missing token and a missing chat id give the same answer, while a switched-off channel
        // has its own text. In all three cases no message may reach the fake.
        QTest::newRow("no token") << nothing << Phone::Token::None << TelegramTexts::kNotReady << false;
        QTest::newRow("notifications off")
            << std::function<void(AppState&)>([](AppState& s) { s.settings.notifications = false; })
            << Phone::Token::Right << TelegramTexts::kSwitchedOff << false;
        QTest::newRow("no chat id") << std::function<void(AppState&)>(
                                           [](AppState& s) { s.settings.notifications_channel.discord.clear(); })
                                    << Phone::Token::Right << TelegramTexts::kNotReady << false;
    }
    void theTestButtonSaysWhatHappened()
    {
        QFETCH(std::function<void(AppState&)>, shape);
        QFETCH(Phone::Token, token);
        QFETCH(QString, expected);
        QFETCH(bool, ok);
        Phone phone(shape, token);
        phone.store->sendTelegramTest();
        // Also right for the refused cases: with nothing in the outbox it returns true at once,
        // and the status is then compared.
        QVERIFY(phone.deliver());
        QCOMPARE(phone.store->telegramStatus().text, expected);
        QCOMPARE(phone.store->telegramStatus().ok, ok);
        QCOMPARE(phone.telegram.texts(), ok ? QStringList{TelegramTexts::kTest} : QStringList{});
        // The row compares the constant with itself, which would pass with any wording. This
        // checks the words the seller reads and the error code in them.
        if (expected == TelegramTexts::kNoChat)
            QVERIFY(expected.startsWith(QStringLiteral("Telegram: чат не найден (400)")));
    }

    void noServerIsNoConnection()
    {
        // Port 0 lets the system pick a free port. Once the probe is closed nothing listens there,
        // so the connection is refused straight away instead of timing out.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const QString closed = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
        probe.close();
        Phone phone;
        // Has to come after Phone, whose constructor sets the variable to the fake's address. The
        // test therefore also relies on the address being looked up when a message is sent, not
        // kept from the start.
        qputenv("TARVELLO_TELEGRAM_ORIGIN", closed.toUtf8());
        phone.store->sendTelegramTest();
        QVERIFY(StoreTestLive::spinUntil([&] { return !phone.store->telegramStatus().pending; }));
        QCOMPARE(phone.store->telegramStatus().text, QStringLiteral("Нет связи: сервер отклонил соединение"));
    }

    // Telegram in trouble: the message waits and goes again, later each time; the card says so from
    // the third failure on, and is quiet again once a message gets through. A 429 is waited out.
    void failuresAreRetriedWithBackoff()
    {
        Phone phone;
        phone.telegram.failNext(3, 502, QStringLiteral("Bad Gateway"));
        phone.channels->telegram().keysDelivered(QStringLiteral("NEWORD01"), 1);
        // The fake counts an attempt when the request arrives, before the program has dealt with
        // the answer. Waiting for sending to end as well makes sure the failure has been taken in
        // before the status is read.
        QVERIFY(
            StoreTestLive::spinUntil([&] { return phone.telegram.sendAttempts() == 1 && !phone.outbox().sending(); }));
        QVERIFY(phone.store->telegramStatus().text.isEmpty());
        // The condition itself moves the clock to the next timer whenever nothing is being sent.
        // deliver() would not do here: it would run on to the successful fourth attempt, and the
        // status shown after the third failure would be gone.
        QVERIFY(StoreTestLive::spinUntil([&] {
            if (phone.telegram.sendAttempts() == 3 && !phone.outbox().sending())
                return true;
            if (!phone.outbox().sending() && phone.clock.nextDue())
                phone.clock.advance(std::chrono::milliseconds(phone.clock.now().msecsTo(*phone.clock.nextDue())));
            return false;
        }));
        QCOMPARE(phone.store->telegramStatus().text, QStringLiteral("Telegram: Bad Gateway (502)"));
        QVERIFY(phone.deliver());
        QCOMPARE(phone.telegram.texts(), QStringList{QStringLiteral("Ключи выданы: заказ #NEWORD01, 1 шт.")});
        QVERIFY(phone.store->telegramStatus().text.isEmpty());
        const QList<FakeRequest> tries = phone.telegram.server().requestsTo(
            QStringLiteral("/bot") + phone.telegram.token + QStringLiteral("/sendMessage"));
        // Three failures and the success that follows. The times between them come from the
        // virtual clock, so the waits can be measured without the test taking that long.
        QCOMPARE(tries.size(), 4);
        // 5 s, 10 s, 20 s, each ±20 %.
        const qint64 waits[] = {5000, 10000, 20000};
        // The wait doubles each time, and the random share is allowed for in whole numbers: the
        // first must lie between 5000 * 8 / 10 = 4000 and 5000 * 12 / 10 = 6000 ms, the last
        // between 16000 and 24000.
        for (int i = 0; i < 3; ++i) {
            const qint64 waited = tries.at(i).at.msecsTo(tries.at(i + 1).at);
            QVERIFY2(waited >= waits[i] * 8 / 10 && waited <= waits[i] * 12 / 10, qPrintable(QString::number(waited)));
        }

        phone.telegram.failNext(1, 429, QStringLiteral("Too Many Requests: retry after 90"), 90);
        phone.channels->telegram().keysDelivered(QStringLiteral("NEWORD02"), 1);
        QVERIFY(phone.deliver());
        const QList<FakeRequest> later = phone.telegram.server().requestsTo(
            QStringLiteral("/bot") + phone.telegram.token + QStringLiteral("/sendMessage"));
        // Four requests from the first message, then the refused and the repeated one of the
        // second, which are numbers 4 and 5 counting from zero. The gap has only a lower bound:
        // the server's 90 seconds must have passed, and waiting longer is allowed.
        QCOMPARE(later.size(), 6);
        QVERIFY(later.at(4).at.msecsTo(later.at(5).at) >= 90000);
        QCOMPARE(phone.telegram.texts().constLast(), QStringLiteral("Ключи выданы: заказ #NEWORD02, 1 шт."));
    }

    void commandsFromTheSellersChat_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("reply");
        // The figures come from the starting state: 2 unread, one order today, queues of 3 and 1.
        // The account lot is not in the list of queues; it has neither key issuing nor stock.
        QTest::newRow("status") << "/status"
                                << "Tarvello — демо-режим, FunPay не подключён\nНепрочитанных: 2\nОплачено сегодня: 1 "
                                   "на 490 ₽\n"
                                   "Автоматизация: действует (автовыдача)\nАвтоподнятие: включено\n"
                                   "Ключи в очереди: «Ключ Cyberpunk 2077» — 3, «Ключ Elden Ring» — 1";
        QTest::newRow("status, naming the bot") << "/status@TarvelloShopBot"
                                                << "Tarvello — демо-режим";
        QTest::newRow("raise") << "/raise"
                               << "Поднимаю активные лоты: 3 (демо-режим: FunPay не затронут)";
        QTest::newRow("pause") << "/pause"
                               << "Автоматизация приостановлена, была: действует (автовыдача). Вернуть — /resume";
        QTest::newRow("resume with nothing paused") << "/resume"
                                                    << "Нечего возвращать";
        QTest::newRow("an unknown command") << "/sell everything" << TelegramTexts::kHelp;
        QTest::newRow("plain words") << "привет" << TelegramTexts::kHelp;
    }
    void commandsFromTheSellersChat()
    {
        QFETCH(QString, command);
        QFETCH(QString, reply);
        Phone phone;
        QVERIFY(phone.polling());
        QVERIFY(phone.write(phone.telegram.chatId, command));
        QCOMPARE(phone.telegram.sent.size(), 1);
        // Only the beginning is compared, so a row may give just the opening words, as the one for
        // the command that names the bot does.
        QVERIFY2(phone.telegram.texts().constFirst().startsWith(reply),
                 qPrintable(phone.telegram.texts().constFirst()));
        // The times can be compared exactly because the clock stands still between the command and
        // this check.
        if (command == u"/raise") {
            for (const Lot& l : phone.store->state().lots)
                QCOMPARE(l.raisedAt, Fmt::nowIso());
        }
    }

    void pauseAndResumeComeBackAsTheyWere()
    {
        // Starts from the trial mode and not from "on", the mode of the other tests, so a /resume
        // that simply switched everything on would fail. The second automation is enabled so that
        // the answer has to name both.
        Phone phone([](AppState& s) {
            s.settings.afk.enabled = true;
            s.settings.automationMode = QStringLiteral("trial");
        });
        QVERIFY(phone.polling());
        QVERIFY(phone.write(phone.telegram.chatId, QStringLiteral("/pause")));
        QCOMPARE(phone.store->state().settings.automationMode, QStringLiteral("off"));
        QVERIFY(phone.write(phone.telegram.chatId, QStringLiteral("/status")));
        QVERIFY(
            phone.telegram.texts().constLast().contains(QStringLiteral("Автоматизация: приостановлена с телефона")));
        QVERIFY(phone.write(phone.telegram.chatId, QStringLiteral("/resume")));
        QCOMPARE(phone.store->state().settings.automationMode, QStringLiteral("trial"));
        QCOMPARE(phone.telegram.texts().constLast(),
                 QStringLiteral("Автоматизация снова: пробный режим, только журнал (автовыдача, «Не на связи»)"));
        // Each command the phone gave is in the log, beside the mode's own entries.
        QStringList commands;
        // The log has its newest entry first, so prepending puts the commands back in the order
        // they were given. The filter leaves out the entries that the mode changes write
        // themselves.
        for (const LogEntry& entry : phone.store->state().autoLog)
            if (entry.kind == u"telegram")
                commands.prepend(entry.text);
        QCOMPARE(commands, (QStringList{QStringLiteral("Telegram: /pause"), QStringLiteral("Telegram: /status"),
                                        QStringLiteral("Telegram: /resume")}));
    }

    // Telegram keeps unread updates for a day: a command from before this run is answered, not carried out.
    void aCommandFromBeforeThisRunIsNotObeyed_data()
    {
        QTest::addColumn<int>("minutesAgo");
        QTest::addColumn<QString>("reply");
        // The rows at 9 and 11 minutes stand on either side of the ten-minute limit: the first is
        // carried out, the second only answered. The last row is 30 * 60 = 1800 minutes, or 30
        // hours, and is described as yesterday instead of in minutes.
        QTest::newRow("just now") << 0 << "Поднимаю активные лоты";
        QTest::newRow("while the window was in the background") << 9 << "Поднимаю активные лоты";
        QTest::newRow("before the program started")
            << 11 << "Не выполнено: команда /raise пришла 11 мин назад, когда Tarvello не работал.";
        QTest::newRow("yesterday") << 30 * 60 << "Не выполнено: команда /raise пришла вчера";
    }
    void aCommandFromBeforeThisRunIsNotObeyed()
    {
        QFETCH(int, minutesAgo);
        QFETCH(QString, reply);
        Phone phone;
        const QList<Lot> before = phone.store->state().lots;
        QVERIFY(phone.polling());
        // Goes to the fake directly, because Phone::write gives no way to set the time at which
        // the message was sent.
        phone.telegram.write(phone.telegram.chatId, QStringLiteral("/raise"), QStringLiteral("seller"),
                             phone.clock.now().addSecs(-60 * minutesAgo));
        QVERIFY(StoreTestLive::spinUntil([&] { return !phone.telegram.sent.isEmpty(); }));
        QVERIFY2(phone.telegram.texts().constFirst().startsWith(reply),
                 qPrintable(phone.telegram.texts().constFirst()));
        const bool obeyed = minutesAgo < 10;
        // Raising changes the lots, so comparing them with the earlier copy shows whether the
        // command was carried out, whatever the answer says.
        QCOMPARE(phone.store->state().lots != before, obeyed);
        QStringList logged;
        for (const LogEntry& entry : phone.store->state().autoLog)
            if (entry.kind == u"telegram")
                logged << entry.text;
        // The expected entry for a refused command is cut out of the reply: the part after "пришла
        // " up to the first comma. For the 11-minute row that is "11 мин назад", and for the last
        // row, which has no comma, "вчера".
        QCOMPARE(logged, QStringList{obeyed ? QStringLiteral("Telegram: /raise")
                                            : QStringLiteral("Telegram: /raise не выполнена — пришла ") +
                                                  reply.section(QStringLiteral("пришла "), 1).section(u',', 0, 0)});
    }

    // A mode chosen on the screen during the pause stands: /resume does not undo the seller's choice.
    void resumeLeavesTheSellersLaterChoice()
    {
        Phone phone;
        QVERIFY(phone.polling());
        QVERIFY(phone.write(phone.telegram.chatId, QStringLiteral("/pause")));
        // Stands for the seller's click on the screen. It ends the pause, so the /resume that
        // follows finds nothing to bring back and the trial mode stays.
        phone.store->setAutomationMode(QStringLiteral("trial"));
        QVERIFY(phone.write(phone.telegram.chatId, QStringLiteral("/resume")));
        QCOMPARE(phone.store->state().settings.automationMode, QStringLiteral("trial"));
        QVERIFY(phone.telegram.texts().constLast().startsWith(QStringLiteral("Нечего возвращать")));
        // The first of these pauses works normally from the trial mode, which shows that the
        // earlier one left nothing behind. The second finds the pause already in force and says
        // so.
        QVERIFY(phone.write(phone.telegram.chatId, QStringLiteral("/pause")));
        QVERIFY(phone.write(phone.telegram.chatId, QStringLiteral("/pause")));
        QVERIFY(phone.telegram.texts().constLast().startsWith(QStringLiteral("Автоматизация уже приостановлена")));
    }

    // Someone else who found the bot is not answered and commands nothing; the log says so once.
    void anotherChatCommandsNothing()
    {
        Phone phone;
        const AppState before = phone.store->state();
        QVERIFY(phone.polling());
        QVERIFY(phone.write(777, QStringLiteral("/raise")));
        QVERIFY(phone.write(777, QStringLiteral("/pause")));
        QVERIFY(phone.deliver());
        QVERIFY(phone.telegram.sent.isEmpty());
        QCOMPARE(phone.store->state().lots, before.lots);
        QCOMPARE(phone.store->state().settings, before.settings);
        // Two commands came from the stranger but there is one new entry, so the notice is written
        // once and not for each message. It is the first in the list because the newest entries
        // come first.
        QCOMPARE(phone.store->state().autoLog.size(), before.autoLog.size() + 1);
        QCOMPARE(phone.store->state().autoLog.constFirst().kind, QStringLiteral("telegram"));
        QVERIFY(phone.store->state().autoLog.constFirst().text.contains(QStringLiteral("чужой чат 777")));
        // The seller's own chat is still obeyed.
        QVERIFY(phone.write(phone.telegram.chatId, QStringLiteral("/status")));
        // This single answer is the one to the seller; the stranger's two commands added nothing
        // to the count.
        QCOMPARE(phone.telegram.sent.size(), 1);
    }

    void nothingWithoutTheSwitchATokenOrAChat_data()
    {
        QTest::addColumn<std::function<void(AppState&)>>("shape");
        QTest::addColumn<bool>("token");
        QTest::newRow("notifications off")
            << std::function<void(AppState&)>([](AppState& s) { s.settings.notifications = false; }) << true;
        QTest::newRow("no token") << std::function<void(AppState&)>([](AppState&) {}) << false;
        QTest::newRow("no chat id") << std::function<void(AppState&)>([](AppState& s) {
            s.settings.notifications_channel.discord.clear();
        }) << true;
    }
    void nothingWithoutTheSwitchATokenOrAChat()
    {
        QFETCH(std::function<void(AppState&)>, shape);
        QFETCH(bool, token);
        Phone phone(shape, token ? Phone::Token::Right : Phone::Token::None);
        // One event comes as a signal and one as a direct call, so both ways into the notifier are
        // shown to stay silent.
        Q_EMIT phone.events().sessionEnded(QStringLiteral("Сессия FunPay завершилась"));
        phone.channels->telegram().keysDelivered(QStringLiteral("NEWORD01"), 1);
        QVERIFY(phone.deliver());
        // With nothing queued deliver() returns at once, so this short real wait gives a stray
        // request time to arrive. The count after it covers every request to the fake, long polls
        // included, not just messages.
        QTest::qWait(50);
        QCOMPARE(phone.telegram.server().requests().size(), 0);
        QVERIFY(!phone.channels->telegramCommands().polling());
    }

    // Switching notifications off hangs up the long poll at once; on again, it is back.
    void theSwitchEndsTheLongPoll()
    {
        Phone phone;
        QVERIFY(phone.polling());
        QVERIFY(phone.channels->telegramCommands().polling());
        phone.store->editSettings([](Settings& s) { s.notifications = false; });
        // Looks at the fake's side first, then at the program's own. The one abandoned request
        // shows that the connection was dropped by the program while the poll was still
        // unanswered.
        QVERIFY(StoreTestLive::spinUntil([&] { return phone.telegram.waitingPolls() == 0; }));
        QVERIFY(!phone.channels->telegramCommands().polling());
        QCOMPARE(phone.telegram.server().abandoned(), 1);
        phone.store->editSettings([](Settings& s) { s.notifications = true; });
        QVERIFY(phone.polling());
    }

    // The header's balance badge of the dialog list keeps the account's balance current; a rise
    // past the alert reaches the phone, as does a paid order, from a live session.
    void liveSessionReachesThePhone()
    {
        StoreTestLive live;
        FakeTelegram telegram;
        qputenv("TARVELLO_TELEGRAM_ORIGIN", telegram.origin().toUtf8());
        live.keychain.items.insert(Keychain::telegramBotTokenAccount, telegram.token);
        QVERIFY(live.connect());
        QCOMPARE(live.store.state().account.balance, 12450.75);
        // The alert is put above the balance read on connecting, so the rise from 12450.75 to
        // 15200 crosses 15000. The settings are complete before the channels are built, which
        // therefore start with a chat to write to.
        live.store.editSettings([&](Settings& s) {
            s.notifications = true;
            s.notifications_channel.discord = QString::number(telegram.chatId);
            s.budgetAlert = 15000;
        });
        OutsideChannels channels(live.store, live.session);
        // Attached after connecting, so the first reading of the balance is not counted. The
        // single signal expected later then means that three passes over the same page report one
        // change, not three.
        QSignalSpy balance(&live.session.events(), &LiveEvents::balanceChanged);

        live.seller.balanceText = QStringLiteral("15 200,00 ₽");
        live.seller.payOrder(QStringLiteral("NEWORD01"), QStringLiteral("мария смирнова"), 1, 3);
        for (int pass = 0; pass < 3; ++pass)
            QVERIFY(live.nextPass());
        // Waits for at least two messages and then asks for exactly two, so a repeated notice that
        // has already arrived is caught as well. Their order is checked too: the balance comes
        // before the order.
        QVERIFY(StoreTestLive::spinUntil([&] { return telegram.sent.size() >= 2; }));
        QCOMPARE(live.store.state().account.balance, 15200.0);
        QCOMPARE(balance.size(), 1);
        QCOMPARE(balance.at(0).at(0).toDouble(), 12450.75);
        const QStringList texts = telegram.texts();
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts.at(0), QStringLiteral("Баланс FunPay: 15 200 ₽ — выше порога 15 000 ₽"));
        QVERIFY2(texts.at(1).startsWith(QStringLiteral("Новый заказ #NEWORD01 — 987 ₽\n")),
                 qPrintable(texts.at(1)));
        QVERIFY(texts.at(1).endsWith(QStringLiteral(", 3 шт.\nПокупатель: мария смирнова")));
        qunsetenv("TARVELLO_TELEGRAM_ORIGIN");
    }
};

// The tests need an event loop for sockets and timers but no windows, so the application is
// created without the GUI part and runs without a display.
QTEST_GUILESS_MAIN(TestTelegram)
#include "TestTelegram.moc"
