// Automatic replies on the demo data in virtual time: which message gets which answer (away,
// greeting, rule), which gets none, the cool-downs, the loop guards, trial mode, and the demo's
// simulated message.

#include "ManualClock.h"
#include "StateFixtures.h"
#include "StoreTestHarness.h"

#include "automation/AutomationEngine.h"
#include "live/LiveSession.h"
#include "model/Fmt.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

// Working hours and the away period are clock times on the seller's wall, so the tests give local
// times and Rig converts them to UTC for the clock. Day 2 is the night after the default day.
QDateTime local(int hour, int minute, int day = 1)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute), Qt::LocalTime);
}

Chat chat(const QString& node, const QString& name, const QString& tag = QStringLiteral("buyer"))
{
    return Chat{node, name, QStringLiteral("#112233"), true, tag, QStringLiteral("Dota 2"), {}, {}, {}, 0, false};
}

// Dialogs: "n1" with an earlier buyer message, "n2" where the buyer has not written yet, and the
// marketplace's support dialog. Everything automatic on, in working hours 10–23 local.
AppState shop()
{
    // Starts from the sample state for the settings not named here; the chats, messages and rules
    // are replaced so that the outcomes depend on this function alone.
    AppState state = sampleState();
    state.chats = {chat(QStringLiteral("n1"), QStringLiteral("иван петров")),
                   chat(QStringLiteral("n2"), QStringLiteral("Kirill")),
                   chat(QStringLiteral("s"), QStringLiteral("Поддержка FunPay"), QStringLiteral("support"))};
    // Drops the sample's messages, so "n2" really has no history and its next message counts as
    // the buyer's first.
    state.messages.clear();
    state.messages.insert(QStringLiteral("n1"),
                          {Message{1, 42, QStringLiteral("иван петров"), QStringLiteral("Добрый день"),
                                   QStringLiteral("2026-03-01T08:00:00Z"), false, QStringLiteral("text")}});
    state.settings.automationMode = QStringLiteral("on");
    state.settings.automationSince = QStringLiteral("2026-03-01T00:00:00Z");
    AutoResponder& responder = state.settings.autoresponder;
    // The 10 is the pause in minutes after the seller writes; the rows of 9 and 11 minutes in
    // theSellerWritingHoldsAutomationBack() lie on either side of it.
    responder = AutoResponder{true, true, false, 10, QStringLiteral("10:00"), QStringLiteral("23:00")};
    responder.greeting = QStringLiteral("Привет, {username}!");
    // The away text is prepared but switched off; tests turn it on through "enabled". The period
    // runs from 23:00 over midnight to 10:00, exactly the hours outside the working day.
    state.settings.afk =
        AFK{false, QStringLiteral("23:00"), QStringLiteral("10:00"), QStringLiteral("Я сплю, {username}")};
    // Order matters, as the first rule that fits gives the answer. "r-off" and "r-any" share a
    // phrase, so a disabled rule can be seen to let the next one through. A "|" separates phrases,
    // and the spaces around the first rule's phrases must be ignored. The last two values are
    // "first message only" and the cool-down in minutes.
    state.rules = {
        Rule{QStringLiteral("r-price"), true, QStringLiteral(" цена | Сколько стоит "), QStringLiteral("Цена в лоте"),
             false, 15},
        Rule{QStringLiteral("r-hello"), true, QStringLiteral("привет"), QStringLiteral("Здравствуйте!"), true, 0},
        Rule{QStringLiteral("r-off"), false, QStringLiteral("скидка"), QStringLiteral("Нет скидок"), false, 0},
        Rule{QStringLiteral("r-any"), true, QStringLiteral("скидка|ещё"), QStringLiteral("Пишите"), false, 0}};
    return state;
}

// One shop with its own clock, data folder, store, session and engine. The members are built in
// the order they are declared: the clock and the temporary folder come before the store, and the
// store before the session and the engine that are given it. Destruction runs the other way, so
// the engine goes first.
class Rig {
public:
    explicit Rig(AppState state, const QDateTime& at = local(12, 0))
        : clock(at.toUTC()), store(std::move(state)), session(store), engine(store, session)
    {
    }

    // The message arrives as the live session tells it: already in the dialog, then announced.
    void arrives(const QString& node, const QString& text, bool own = false,
                 const QString& kind = QStringLiteral("text"), qint64 authorId = 42)
    {
        // The id 0 is a placeholder; the real one is set below, when the dialog's last message is
        // known. The time comes from the virtual clock, so the message is always new at the moment
        // it arrives.
        Message message{0, authorId, QStringLiteral("buyer"), text, Fmt::isoString(clock.now()), own, kind};
        store.modifyState(StatePart::Messages, [&](AppState& state) {
            QList<Message>& list = state.messages[node];
            // One above the last id, or 1 in an empty dialog. In "n1", which starts with message
            // 1, the first arrival gets id 2.
            message.id = list.isEmpty() ? 1 : list.constLast().id + 1;
            list.append(message);
        });
        Q_EMIT session.events().incomingMessages(node, {message});
        // The engine finishes its work later, in the event loop. Waiting until it is idle lets
        // callers check answers right after arrives(), also when they expect none. The 2000 ms are
        // real time, not virtual.
        QVERIFY(QTest::qWaitFor([&] { return engine.idle(); }, 2000));
    }
    // The texts automation put into a dialog, in order.
    QStringList answers(const QString& node) const
    {
        // Collects all own messages, so a text the seller typed or an arrival marked as own is in
        // the list as well. Tests with such messages count them in. An unknown dialog gives an
        // empty list.
        QStringList texts;
        for (const Message& message : store.state().messages.value(node))
            if (message.own)
                texts << message.text;
        return texts;
    }
    // Jumps to a given time, whereas later() moves on from the present one. Cool-downs and hourly
    // limits are measured on this clock.
    void at(const QDateTime& time) { clock.setNow(time.toUTC()); }
    void later(std::chrono::minutes span) { clock.setNow(clock.now().addSecs(span.count() * 60)); }

    ManualClock clock;
    TemporaryDataHome home;
    StoreTestHarness store;
    LiveSession session;
    AutomationEngine engine;
};

}  // namespace

class TestAutoReplies : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void whichAnswer_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QStringList>("tweaks");
        QTest::addColumn<QString>("answer");  // empty: none
        const QDateTime noon = local(12, 0);
        QTest::newRow("a phrase") << "n1"
                                  << "Какая цена?" << noon << QStringList() << "Цена в лоте";
        // Matches the second phrase of the same rule, "Сколько стоит", whatever the case of the
        // letters.
        QTest::newRow("another phrase, other case") << "n1"
                                                    << "СКОЛЬКО СТОИТ ключ" << noon << QStringList() << "Цена в лоте";
        QTest::newRow("no phrase") << "n1"
                                   << "Добрый вечер" << noon << QStringList() << "";
        // "скидка" meets "r-off" first, but that rule is disabled, so "r-any" answers.
        QTest::newRow("a disabled rule is passed over") << "n1"
                                                        << "скидка есть?" << noon << QStringList() << "Пишите";
        // "n1" already holds a buyer message, so "r-hello", meant for first messages only, is
        // skipped. The word "ещё" then brings in "r-any".
        QTest::newRow("first-message rule, later message") << "n1"
                                                           << "привет ещё раз" << noon << QStringList() << "Пишите";
        // The text also fits "r-price" and "r-hello", yet the greeting alone is sent, with the
        // dialog's name put in for {username}.
        QTest::newRow("greeting on a first message, before any rule")
            << "n2"
            << "привет, какая цена?" << noon << QStringList() << "Привет, Kirill!";
        QTest::newRow("first-message rule on a first message")
            << "n2"
            << "привет" << noon << QStringList{"no greeting"} << "Здравствуйте!";
        QTest::newRow("after working hours: nothing") << "n1"
                                                      << "цена?" << local(23, 30) << QStringList() << "";
        // The same message and hour as the row above, but with "offline" on the rules answer
        // outside working hours too.
        QTest::newRow("after working hours, answering offline")
            << "n1"
            << "цена?" << local(23, 30) << QStringList{"offline"} << "Цена в лоте";
        QTest::newRow("away, before midnight")
            << "n1"
            << "цена?" << local(23, 30) << QStringList{"away"} << "Я сплю, иван петров";
        // 02:00 on the next day still belongs to the period that began at 23:00, so start and end
        // cannot be compared as if they lay on one day.
        QTest::newRow("away, after midnight")
            << "n1"
            << "цена?" << local(2, 0, 2) << QStringList{"away"} << "Я сплю, иван петров";
        QTest::newRow("away before the greeting")
            << "n2"
            << "привет" << local(2, 0, 2) << QStringList{"away"} << "Я сплю, Kirill";
        // At exactly 10:00 the away period is over and the working day has begun: the end of the
        // one is excluded, the start of the other included.
        QTest::newRow("away over at its end: the rule")
            << "n1"
            << "цена?" << local(10, 0) << QStringList{"away"} << "Цена в лоте";
        QTest::newRow("auto-responder off: neither greeting nor rule")
            << "n2"
            << "привет, цена?" << noon << QStringList{"responder off"} << "";
        // The away reply has a switch of its own and does not depend on the auto-responder's.
        QTest::newRow("auto-responder off: the away reply still")
            << "n1"
            << "цена?" << local(2, 0, 2) << QStringList{"responder off", "away"} << "Я сплю, иван петров";
    }
    void whichAnswer()
    {
        QFETCH(QString, node);
        QFETCH(QString, text);
        QFETCH(QDateTime, at);
        QFETCH(QStringList, tweaks);
        QFETCH(QString, answer);
        AppState state = shop();
        if (tweaks.contains("no greeting"))
            state.settings.autoresponder.firstMessage = false;
        if (tweaks.contains("offline"))
            state.settings.autoresponder.offline = true;
        if (tweaks.contains("away"))
            state.settings.afk.enabled = true;
        if (tweaks.contains("responder off"))
            state.settings.autoresponder.enabled = false;
        Rig rig(state, at);
        rig.arrives(node, text);
        // Compares the whole list, so a second answer to the same message would fail the test as
        // well.
        QCOMPARE(rig.answers(node), answer.isEmpty() ? QStringList() : QStringList{answer});
        if (!answer.isEmpty()) {
            // New log entries go to the front, so the first one belongs to the answer just sent.
            const LogEntry& entry = rig.store.state().autoLog.constFirst();
            QCOMPARE(entry.kind, QStringLiteral("autoreply"));
            QCOMPARE(entry.node, node);
        }
    }

    void neverAnswered_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<bool>("own");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("authorId");
        QTest::addColumn<QString>("why");
        QTest::newRow("the seller's own message") << "n1" << true << "text" << qint64(7401337) << "";
        QTest::newRow("an order notice") << "n1" << false << "order" << qint64(0) << "";
        QTest::newRow("a system notice") << "n1" << false << "system" << qint64(0) << "";
        // The kind is plain text, so the author id 0 alone must be enough to keep automation
        // silent.
        QTest::newRow("the marketplace writing as text") << "n1" << false << "text" << qint64(0) << "";
        // The author id is not 0 here: it is the dialog itself that rules out an answer.
        QTest::newRow("the support dialog") << "s" << false << "text" << qint64(5) << "";
        QTest::newRow("a paused dialog") << "n1" << false << "text" << qint64(42) << "paused";
        // The state says "live" but the session was never connected, so there is nothing to send
        // an answer through.
        QTest::newRow("live data while disconnected") << "n1" << false << "text" << qint64(42) << "live data";
        QTest::newRow("switched off") << "n1" << false << "text" << qint64(42) << "off";
    }
    void neverAnswered()
    {
        QFETCH(QString, node);
        QFETCH(bool, own);
        QFETCH(QString, kind);
        QFETCH(qint64, authorId);
        QFETCH(QString, why);
        AppState state = shop();
        if (why == "paused")
            state.pausedChats = {node};
        if (why == "live data")
            state.mode = QStringLiteral("live");
        if (why == "off")
            state.settings.automationMode = QStringLiteral("off");
        Rig rig(state);
        const QStringList before = rig.answers(node);
        rig.arrives(node, QStringLiteral("Какая цена?"), own, kind, authorId);
        QStringList expected = before;
        // An own message appears in answers() as soon as it arrives, so it is expected there and
        // nothing beyond it.
        if (own)
            expected << QStringLiteral("Какая цена?");
        QCOMPARE(rig.answers(node), expected);
        // The log must hold at least one entry for constFirst(); shop() keeps the entries that
        // sampleState() brings.
        QVERIFY(rig.store.state().autoLog.constFirst().kind != u"autoreply");
    }

    void theSellerWritingHoldsAutomationBack_data()
    {
        QTest::addColumn<int>("minutesAgo");
        QTest::addColumn<bool>("answered");
        QTest::newRow("just now") << 1 << false;
        QTest::newRow("within the cool-down") << 9 << false;
        QTest::newRow("after it") << 11 << true;
    }
    void theSellerWritingHoldsAutomationBack()
    {
        QFETCH(int, minutesAgo);
        QFETCH(bool, answered);
        Rig rig(shop());
        rig.store.setSelectedChat(QStringLiteral("n1"));
        rig.store.setComposer(QStringLiteral("Сейчас посмотрю"));
        // The seller's own text goes to the chat selected above, at 12:00, and starts the pause.
        // It is sent through the store, not put in with arrives().
        rig.store.send();
        rig.later(std::chrono::minutes(minutesAgo));
        rig.arrives(QStringLiteral("n1"), QStringLiteral("цена?"));
        // The seller's text is always in the list, so 1 means automation stayed silent and 2 means
        // it answered.
        QCOMPARE(rig.answers(QStringLiteral("n1")).size(), answered ? 2 : 1);
    }

    // An automatic answer is not the seller writing: the next question gets its answer too.
    void automationsOwnMessagesDoNotHoldItBack()
    {
        Rig rig(shop());
        rig.arrives(QStringLiteral("n1"), QStringLiteral("цена?"));
        // Two minutes is well inside the 10-minute pause, so an answer here shows that
        // automation's own text did not start it. The second question fits "r-any", which has no
        // cool-down, so the 15 minutes of "r-price" play no part.
        rig.later(2min);
        rig.arrives(QStringLiteral("n1"), QStringLiteral("а скидка?"));
        QCOMPARE(rig.answers(QStringLiteral("n1")), (QStringList{"Цена в лоте", "Пишите"}));
    }

    void aRuleWaitsOutItsCooldownInEachDialog_data()
    {
        QTest::addColumn<int>("gapMinutes");
        QTest::addColumn<int>("answers");
        QTest::newRow("within the rule's 15 minutes") << 5 << 1;
        QTest::newRow("after them") << 16 << 2;
    }
    void aRuleWaitsOutItsCooldownInEachDialog()
    {
        QFETCH(int, gapMinutes);
        QFETCH(int, answers);
        Rig rig(shop());
        rig.arrives(QStringLiteral("n1"), QStringLiteral("цена?"));
        // Another dialog keeps its own count.
        rig.arrives(QStringLiteral("n2"), QStringLiteral("цена?"), false, QStringLiteral("text"), 43);
        rig.later(std::chrono::minutes(gapMinutes));
        // The same rule is asked for again in the same dialog: after 5 minutes its 15 have not
        // passed and the count stays at 1, after 16 it rises to 2.
        rig.arrives(QStringLiteral("n1"), QStringLiteral("цена?"));
        QCOMPARE(rig.answers(QStringLiteral("n1")).size(), answers);
        // This was the buyer's first message in "n2", so the one answer is the greeting.
        QCOMPARE(rig.answers(QStringLiteral("n2")).size(), 1);
    }

    void awayGoesOncePerDialogAndPeriod()
    {
        AppState state = shop();
        state.settings.afk.enabled = true;
        Rig rig(state, local(23, 30));
        rig.arrives(QStringLiteral("n1"), QStringLiteral("вы тут?"));
        // 23:30 and 01:00 the next day lie in the same period from 23:00 to 10:00, so the second
        // message gets no further away reply.
        rig.at(local(1, 0, 2));
        rig.arrives(QStringLiteral("n1"), QStringLiteral("ау"));
        QCOMPARE(rig.answers(QStringLiteral("n1")), QStringList{"Я сплю, иван петров"});
        // The next night is another period.
        rig.at(local(23, 15, 2));
        rig.arrives(QStringLiteral("n1"), QStringLiteral("снова я"));
        // 23:15 on day 2 comes after a new start at 23:00, so the reply goes out again although
        // the dialog is the same.
        QCOMPARE(rig.answers(QStringLiteral("n1")).size(), 2);
    }

    void threeRepliesPerDialogAnHour()
    {
        Rig rig(shop());
        // Messages arrive at 12:00, 12:05, 12:10, 12:15 and 12:20. "r-any" has no cool-down, so
        // only the hourly limit can stop the replies, and it holds back more than one message.
        for (int i = 0; i < 5; ++i) {
            rig.arrives(QStringLiteral("n1"), QStringLiteral("ещё вопрос"));
            rig.later(5min);
        }
        QCOMPARE(rig.answers(QStringLiteral("n1")).size(), AutomationEngine::kRepliesPerDialogHour);
        const QList<LogEntry>& log = rig.store.state().autoLog;
        // Counts the notices about the limit: every held message after the first must add no
        // further entry.
        const auto held = std::count_if(log.cbegin(), log.cend(), [](const LogEntry& e) { return e.kind == u"error"; });
        QCOMPARE(held, 1);  // said once
        QVERIFY(log.constFirst().text.startsWith(QStringLiteral("Автоответы для иван петров остановлены до ")));
        QCOMPARE(rig.store.toastTint(), QStringLiteral("amber"));
        // Once the first reply is an hour old there is room again.
        rig.at(local(13, 1));
        rig.arrives(QStringLiteral("n1"), QStringLiteral("ещё вопрос"));
        // At 13:01 the reply of 12:00 is more than an hour old and no longer counts, while the
        // later ones still do. That frees one place, so the total grows by one.
        QCOMPARE(rig.answers(QStringLiteral("n1")).size(), AutomationEngine::kRepliesPerDialogHour + 1);
    }

    void thirtyMessagesAnHourInAll()
    {
        AppState state = shop();
        // Each buyer writes once in a dialog of their own, so the limit per dialog is never
        // reached and only the overall one applies.
        for (int i = 0; i < 35; ++i)
            state.chats.append(chat(QStringLiteral("b%1").arg(i), QStringLiteral("buyer%1").arg(i)));
        Rig rig(state);
        // The clock stands still during the loop, so all 35 messages fall within the same hour.
        for (int i = 0; i < 35; ++i)
            rig.arrives(QStringLiteral("b%1").arg(i), QStringLiteral("цена?"), false, QStringLiteral("text"), 100 + i);
        int answered = 0;
        for (int i = 0; i < 35; ++i)
            answered += int(rig.answers(QStringLiteral("b%1").arg(i)).size());
        QCOMPARE(answered, AutomationEngine::kMessagesPerHour);
        QVERIFY(rig.store.state().autoLog.constFirst().text.startsWith(QStringLiteral("Автоответы остановлены до ")));
        rig.later(61min);
        // "b34" wrote last, after the limit was reached, and got nothing then. After 61 minutes
        // the earlier answers have left the hour, so its new message, from the same author 100 +
        // 34, gets the only answer.
        rig.arrives(QStringLiteral("b34"), QStringLiteral("цена?"), false, QStringLiteral("text"), 134);
        QCOMPARE(rig.answers(QStringLiteral("b34")).size(), 1);
    }

    void trialModeOnlyLogs()
    {
        AppState state = shop();
        state.settings.automationMode = QStringLiteral("trial");
        Rig rig(state);
        rig.arrives(QStringLiteral("n2"), QStringLiteral("привет"));
        rig.arrives(QStringLiteral("n1"), QStringLiteral("цена?"));
        QVERIFY(rig.answers(QStringLiteral("n1")).isEmpty());
        QVERIFY(rig.answers(QStringLiteral("n2")).isEmpty());
        const QList<LogEntry>& log = rig.store.state().autoLog;
        // The newest entry is first, so the rule's answer in "n1" comes before the greeting in
        // "n2", which arrived earlier. The rule is named by its phrases, without the outer spaces
        // they have in shop().
        QCOMPARE(log.at(0).text, QStringLiteral("Проба: Автоответ «цена | Сколько стоит» · иван петров"));
        QCOMPARE(log.at(1).text, QStringLiteral("Проба: Приветствие · Kirill"));
        // Trial answers have a counter of their own, and the count of real replies stays at 0.
        QCOMPARE(rig.store.automationToday().trialReplies, 2);
        QCOMPARE(rig.store.automationToday().replies, 0);
    }

    // The demo's simulated message is the way to try rules without a marketplace.
    void theDemosSimulatedMessageIsAnswered()
    {
        AppState state = shop();
        // Added last, so it answers only if none of the rules in shop() fits the simulated text
        // first.
        state.rules.append(
            Rule{QStringLiteral("r-when"), true, QStringLiteral("когда"), QStringLiteral("Сразу"), false, 0});
        Rig rig(state);
        rig.store.simulateIncoming();
        QVERIFY(QTest::qWaitFor([&] { return rig.engine.idle(); }, 2000));
        QCOMPARE(rig.answers(QStringLiteral("n1")), QStringList{"Сразу"});
        QCOMPARE(rig.store.automationToday().replies, 1);
    }

    // Connected, the same button adds a message only here, not on the marketplace: nothing answers it.
    void aSimulatedMessageInLiveModeIsNotAnswered()
    {
        AppState state = shop();
        state.rules.append(
            Rule{QStringLiteral("r-when"), true, QStringLiteral("когда"), QStringLiteral("Сразу"), false, 0});
        Rig rig(state);
        // The rule is the same as in the test above, so going live is the one difference that may
        // keep the answer away.
        rig.store.goLive();
        rig.store.simulateIncoming();
        // Waits for the engine before looking, since an answer still under way would otherwise go
        // unnoticed.
        QVERIFY(QTest::qWaitFor([&] { return rig.engine.idle(); }, 2000));
        QVERIFY(rig.answers(QStringLiteral("n1")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAutoReplies)
#include "TestAutoReplies.moc"
