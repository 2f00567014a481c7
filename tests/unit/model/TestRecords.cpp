// The JSON form of the state, the date reader, initials and status titles.

#include "StateFixtures.h"
#include "model/AppState.h"
#include "model/Fmt.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// The sample with every key automation added, none at its default.
AppState automationState()
{
    // Only the keys set below depart from the fixture. olderFileLoadsWithTheAutomationDefaults
    // removes exactly these and expects sampleState() back, so a key added here has to join its
    // path list as well.
    AppState state = sampleState();
    state.settings.automationMode = QStringLiteral("trial");
    state.settings.automationSince = QStringLiteral("2026-03-01T09:00:00Z");
    state.settings.autoresponder.greeting = QStringLiteral("Привет, {username}");
    state.settings.autodelivery.message = QStringLiteral("Ключ: {key}");
    // first() needs an entry to work on, so the sample must keep at least one line in its log.
    state.autoLog.first().node = QStringLiteral("n1");
    state.autoLog.first().orderId = QStringLiteral("ORD1");
    // Two keys rather than one, because strictDecoding replaces deliveries[0].keys[1] and needs a
    // second element to spoil.
    state.deliveries = {Delivery{QStringLiteral("ORD1"), QStringLiteral("L1"),
                                 {QStringLiteral("K-1"), QStringLiteral("K-2")}, QStringLiteral("n1"),
                                 QStringLiteral("reserved"), QStringLiteral("2026-03-01T10:31:00Z")}};
    state.pausedChats = {QStringLiteral("n1")};
    return state;
}

}  // namespace

// Qt Test runs each slot whose name has a _data twin once per row of that twin, and QFETCH picks
// up the row's columns by name and type. The slots keep nothing between them: each builds its own
// state from the fixtures, so they can run alone or in another order.
class TestRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roundTripKeepsEveryField()
    {
        const AppState state = sampleState();
        const auto decoded = AppState::decode(state.encode());
        // QVERIFY leaves the slot when it fails, so the dereference on the next line never meets
        // an empty optional. The other tests here rely on the same order.
        QVERIFY(decoded);
        QCOMPARE(*decoded, state);
    }

    // The plain sample holds these keys at their defaults, so one lost on the way would be
    // refilled on loading and go unnoticed. With other values a loss shows up as an inequality.
    void automationKeysRoundTrip()
    {
        const AppState state = automationState();
        const auto decoded = AppState::decode(state.encode());
        QVERIFY(decoded);
        QCOMPARE(*decoded, state);
    }

    // A file written before automation acted has none of its keys: it loads with nothing
    // automatic, the default texts, no records and no paused dialogs.
    void olderFileLoadsWithTheAutomationDefaults()
    {
        QByteArray json = automationState().encode();
        // Each pass edits the result of the one before, so all eight keys are gone at the end. The
        // last argument asks for removal, which leaves the null value without a part to play.
        for (const char* path :
             {"settings.automationMode", "settings.automationSince", "settings.autoresponder.greeting",
              "settings.autodelivery.message", "autoLog[0].node", "autoLog[0].orderId", "deliveries", "pausedChats"})
            json = editJson(json, QString::fromLatin1(path), QJsonValue(), true);
        const auto decoded = AppState::decode(json);
        QVERIFY(decoded);
        QCOMPARE(decoded->settings.automationMode, QStringLiteral("off"));
        QVERIFY(!decoded->settings.automationSince);
        QCOMPARE(decoded->settings.autoresponder.greeting,
                 QStringLiteral("Здравствуйте, {username}! Я на связи и скоро отвечу."));
        QCOMPARE(decoded->settings.autodelivery.message,
                 QStringLiteral("Спасибо за покупку, {username}! Ваш ключ:\n{key}"));
        QVERIFY(decoded->autoLog.first().node.isEmpty() && decoded->autoLog.first().orderId.isEmpty());
        QVERIFY(decoded->deliveries.isEmpty() && decoded->pausedChats.isEmpty());
        // Comparing the whole state also catches a missing key that disturbs some other field. It
        // holds only while sampleState() itself keeps the automation defaults.
        QCOMPARE(*decoded, sampleState());
    }

    void awkwardTextSurvivesTheRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quotes and backslash") << R"(say "hi" \ back\slash)";
        QTest::newRow("control characters") << "line\nnext\ttab\r\b\f\x01\x1f";
        QTest::newRow("emoji and cyrillic") << "ключ 🔑 готов ✓";
        // The text looks like an object, but its quotes must come out escaped, or it would turn
        // into structure within the file.
        QTest::newRow("json-looking") << R"({"id":1,"own":true})";
    }

    void awkwardTextSurvivesTheRoundTrip()
    {
        QFETCH(QString, text);
        AppState state = sampleState();
        // operator[] would insert an empty list for an unknown dialog, and first() needs an
        // element, so the sample must keep a message under n1.
        state.messages["n1"].first().text = text;
        state.chats.first().name = text;
        // The sum is the double 0.30000000000000004, which takes 17 significant digits to write. A
        // writer rounding to 15 would give back 0.3, a different number.
        state.lots.first().price = 0.1 + 0.2;
        const auto decoded = AppState::decode(state.encode());
        QVERIFY(decoded);
        QCOMPARE(*decoded, state);
    }

    // Each row is one edit of a good state: where, what to put there, and whether to remove the
    // key instead. Paths with [0] need the fixture to hold at least one item in that list.
    void strictDecoding_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("remove");

        QTest::newRow("top-level key missing") << "autoLog" << QJsonValue() << true;
        QTest::newRow("settings.ai missing") << "settings.ai" << QJsonValue() << true;
        QTest::newRow("settings.afk missing") << "settings.afk" << QJsonValue() << true;
        QTest::newRow("deep key missing") << "settings.autobump.intervalMin" << QJsonValue() << true;
        QTest::newRow("key in a list item missing") << "lots[0].sold" << QJsonValue() << true;
        QTest::newRow("review key missing") << "orders[0].review.answered" << QJsonValue() << true;
        QTest::newRow("message id as a string") << "messages.n1[0].id" << QJsonValue("1") << false;
        QTest::newRow("unread as a string") << "chats[0].unread" << QJsonValue("3") << false;
        // 1.5 has no exact integer, so it must be refused rather than rounded or cut to 1.
        QTest::newRow("integer given a fraction") << "lots[0].amount" << QJsonValue(1.5) << false;
        QTest::newRow("text given a number") << "account.username" << QJsonValue(5) << false;
        QTest::newRow("boolean given a number") << "lots[0].active" << QJsonValue(1) << false;
        QTest::newRow("real given a text") << "orders[0].price" << QJsonValue("499") << false;
        QTest::newRow("list given an object") << "chats" << QJsonValue(QJsonObject()) << false;
        QTest::newRow("stock key not a text") << "stock.L1.keys[0]" << QJsonValue(7) << false;
        // Optional covers a key that is absent or null. One that is present with another type
        // still fails, as this row and the next require.
        QTest::newRow("optional theme of wrong type") << "settings.theme" << QJsonValue(true) << false;
        QTest::newRow("optional noted AI host of wrong type")
            << "settings.ai.notedRemoteHost" << QJsonValue(5) << false;
        QTest::newRow("messages list not a list") << "messages.n1" << QJsonValue("x") << false;
        QTest::newRow("automation mode not a text") << "settings.automationMode" << QJsonValue(1) << false;
        QTest::newRow("greeting not a text") << "settings.autoresponder.greeting" << QJsonValue(false) << false;
        QTest::newRow("deliveries not a list") << "deliveries" << QJsonValue("x") << false;
        QTest::newRow("delivery without its keys") << "deliveries[0].keys" << QJsonValue() << true;
        // The fault sits in the second key, so a reader that checks the first element alone does
        // not pass.
        QTest::newRow("delivery key not a text") << "deliveries[0].keys[1]" << QJsonValue(2) << false;
        QTest::newRow("paused dialog not a text") << "pausedChats[0]" << QJsonValue(7) << false;
        QTest::newRow("review reply not a text") << "orders[0].reply" << QJsonValue(5) << false;
        QTest::newRow("unknown figures not a list") << "lots[0].unknown" << QJsonValue("views") << false;
        // The element's type is strict even though its value is not: unknownLotFigures lets an
        // unfamiliar name such as "rating" through, while a number in its place is an error.
        QTest::newRow("unknown figure not a text") << "lots[0].unknown" << QJsonValue(QJsonArray{1}) << false;
    }

    void strictDecoding()
    {
        QFETCH(QString, path);
        QFETCH(QJsonValue, value);
        QFETCH(bool, remove);
        // The automation state is the base because the sample has no deliveries and no paused
        // dialogs, which would leave the rows for deliveries[0] and pausedChats[0] with nothing to
        // edit.
        const QByteArray edited = editJson(automationState().encode(), path, value, remove);
        QString error;
        QVERIFY(!AppState::decode(edited, &error));
        // Only the presence of a message is asked for here. The exact wording is held by
        // brokenStatesFailAsTheTreeSays in the state reader's tests.
        QVERIFY2(!error.isEmpty(), "a failure names its place");
    }

    void malformedJsonFails_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        // The sample must encode to more than 200 bytes. left() returns the whole array when it is
        // shorter, and the row would then hold a good state.
        QTest::newRow("truncated") << sampleState().encode().left(200);
        // Well-formed JSON, yet the root has to be an object.
        QTest::newRow("array") << QByteArray("[]");
        // The byte 0xff occurs nowhere in valid UTF-8.
        QTest::newRow("not json") << QByteArray("\xff\xfe garbage");
    }

    void malformedJsonFails()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!AppState::decode(bytes));
    }

    void optionalKeysMayBeAbsentAndStayAbsent_data()
    {
        QTest::addColumn<bool>("asNull");
        QTest::newRow("absent") << false;
        QTest::newRow("null") << true;
    }

    void optionalKeysMayBeAbsentAndStayAbsent()
    {
        QFETCH(bool, asNull);
        QByteArray json = sampleState().encode();
        // One row removes the five keys and the other writes null in their place. Both must load
        // as an empty optional, with no trace of the sample's own values.
        for (const char* path : {"settings.theme", "settings.autobump.lastRunAt", "settings.ai.notedRemoteHost",
                                 "orders[0].review", "orders[0].reply"})
            json = editJson(json, QString::fromLatin1(path), QJsonValue(QJsonValue::Null), !asNull);
        const auto decoded = AppState::decode(json);
        QVERIFY(decoded);
        QVERIFY(!decoded->settings.theme);
        QVERIFY(!decoded->settings.autobump.lastRunAt);
        QVERIFY(!decoded->settings.ai.notedRemoteHost);
        QVERIFY(!decoded->orders.first().review);
        QVERIFY(!decoded->orders.first().reply);

        // The state is written again and inspected as JSON, because an empty optional must leave
        // its key out. After the null row this means that null is not written back.
        const QJsonObject again = QJsonDocument::fromJson(decoded->encode()).object();
        const QJsonObject settings = again.value("settings").toObject();
        QVERIFY(!settings.contains("theme"));
        QVERIFY(!settings.value("autobump").toObject().contains("lastRunAt"));
        QVERIFY(!settings.value("ai").toObject().contains("notedRemoteHost"));
        QVERIFY(!again.value("orders").toArray().first().toObject().contains("review"));
        QVERIFY(!again.value("orders").toArray().first().toObject().contains("reply"));
    }

    void unknownLotFigures_data()
    {
        QTest::addColumn<QJsonValue>("unknown");  // the lot's "unknown" key as written; undefined: absent
        QTest::addColumn<QList<bool>>("flags");   // views, sold, createdAt, raisedAt
        // Undefined is the table's sign for leaving the JSON unedited, which the test checks
        // before it calls editJson. A plain null could not serve, since it is the next row's own
        // case.
        QTest::newRow("absent: a file of before knows every figure")
            << QJsonValue(QJsonValue::Undefined) << QList<bool>{false, false, false, false};
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QList<bool>{false, false, false, false};
        QTest::newRow("read from the marketplace")
            << QJsonValue(QJsonArray{"views", "sold", "createdAt", "raisedAt"}) << QList<bool>{true, true, true, true};
        QTest::newRow("raised since") << QJsonValue(QJsonArray{"views", "sold", "createdAt"})
                                      << QList<bool>{true, true, true, false};
        // "rating" matches none of the four figures and is skipped without ending the list, so
        // "sold" after it still sets its flag.
        QTest::newRow("a name of a later version is ignored")
            << QJsonValue(QJsonArray{"rating", "sold"}) << QList<bool>{false, true, false, false};
    }
    void unknownLotFigures()
    {
        QFETCH(QJsonValue, unknown);
        QFETCH(QList<bool>, flags);
        QByteArray json = sampleState().encode();
        if (!unknown.isUndefined())
            json = editJson(json, QStringLiteral("lots[0].unknown"), unknown);
        const auto decoded = AppState::decode(json);
        QVERIFY(decoded);
        const Lot& lot = decoded->lots.first();
        // The flags are listed in the order of the table's column. The extra parentheses keep the
        // preprocessor from splitting the braces at their commas into more macro arguments.
        QCOMPARE((QList<bool>{lot.viewsUnknown, lot.soldUnknown, lot.createdUnknown, lot.raisedUnknown}), flags);
        QCOMPARE(*AppState::decode(decoded->encode()), *decoded);
        // Nothing unknown writes no key, so files stay as they were for lots that know everything.
        const QJsonObject written =
            QJsonDocument::fromJson(decoded->encode()).object().value("lots").toArray().first().toObject();
        // One set flag is enough for the key to appear: the "raised since" row has three and
        // writes it, the null row has none and does not.
        QCOMPARE(written.contains("unknown"), flags.contains(true));
    }

    void unknownKeysAreIgnoredAndBigIntegersKept()
    {
        QByteArray json = editJson(sampleState().encode(), "account.extra", QJsonValue("x"));
        // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. Any step
        // through a double would give 9007199254740992, so the id has to stay an integer both when
        // written and when read.
        json = editJson(json, "account.id", QJsonValue(qint64(9007199254740993)));
        const auto decoded = AppState::decode(json);
        QVERIFY(decoded);
        QCOMPARE(decoded->account.id, qint64(9007199254740993));
    }

    void emptyStateIsTheBuiltInOne()
    {
        const AppState s = AppState::empty();
        QCOMPARE(s.version, 1);
        QCOMPARE(s.mode, QStringLiteral("demo"));
        QCOMPARE(s.account.username, QStringLiteral("\u2014"));
        QCOMPARE(s.account.color, QStringLiteral("#7C5CFF"));
        QVERIFY(!s.settings.theme);
        QCOMPARE(s.settings.accent, QStringLiteral("funpay"));
        QVERIFY(s.settings.notifications && s.settings.sound);
        QCOMPARE(s.settings.density, QStringLiteral("comfortable"));
        QCOMPARE(s.settings.budgetAlert, 1000.0);
        QCOMPARE(s.settings.autobump, (AutoBump{false, 240, 60, true, std::nullopt}));
        // The last member, the greeting, is left out of the braces and takes its own default, so
        // this line compares the default greeting too.
        QCOMPARE(s.settings.autoresponder, (AutoResponder{false, true, false, 15, "10:00", "23:00"}));
        QCOMPARE(s.settings.afk, (AFK{false, "23:00", "10:00", ""}));
        // Six values for seven members: the omitted one is the optional noted host, which must
        // therefore be empty.
        QCOMPARE(s.settings.ai, (AISettings{false, "ollama", "http://127.0.0.1:11434", "", "friendly", "ru"}));
        QVERIFY(s.chats.isEmpty() && s.lots.isEmpty() && s.orders.isEmpty() && s.messages.isEmpty());
        // The decoder refuses a state with a required key missing, so even empty lists and texts
        // must be written out for this to load.
        QVERIFY(AppState::decode(s.encode()));
    }

    // An invalid QDateTime in the expected column means that the text must be refused.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime instant(QDate(2026, 3, 1), QTime(14, 5, 9), Qt::UTC);
        QTest::newRow("whole seconds") << "2026-03-01T14:05:09Z" << instant;
        QTest::newRow("fraction") << "2026-03-01T14:05:09.250Z" << instant.addMSecs(250);
        // 17:05:09 at three hours ahead of UTC is 14:05:09Z, the same instant as the first row.
        QTest::newRow("offset") << "2026-03-01T17:05:09+03:00" << instant;
        // A bare day is taken in the machine's own zone, so the expected instant is built in local
        // time too and the row holds wherever it runs.
        QTest::newRow("day is local midnight") << "2026-03-01" << QDateTime(QDate(2026, 3, 1), QTime(0, 0), Qt::LocalTime);
        QTest::newRow("dotted day") << "01.03.2026" << QDateTime();
        // A time of day without a zone is refused, although a day without one is accepted.
        QTest::newRow("no zone") << "2026-03-01T14:05:09" << QDateTime();
        QTest::newRow("impossible day") << "2026-02-30" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
        QTest::newRow("trailing junk") << "2026-03-01T14:05:09Zx" << QDateTime();
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const auto parsed = Fmt::parse(text);
        QCOMPARE(parsed.has_value(), expected.isValid());
        // Milliseconds since the epoch compare the instants alone, whatever zone the parsed value
        // carries.
        if (parsed)
            QCOMPARE(parsed->toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
    }

    // Two or more words give the first character of the first two, and a single word gives its
    // first two characters, in capitals. The third word of "a b c" adds nothing.
    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two words") << "иван петров" << "ИП";
        QTest::newRow("three words") << "a b c" << "AB";
        QTest::newRow("one word") << "Alex" << "AL";
        QTest::newRow("one letter") << "x" << "X";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("extra spaces") << "  anna   lee " << "AL";
        // The first sign is a woman, a zero-width joiner and a laptop, five UTF-16 units seen as
        // one character. Counting by QChar would cut it apart, so the split has to follow grapheme
        // boundaries.
        QTest::newRow("emoji cluster") << "👩‍💻coder" << "👩‍💻C";
        // The letter and its combining accent count as one character, and capitalising must keep
        // the accent on it.
        QTest::newRow("combining mark") << "e\u0301mile" << "E\u0301M";
    }

    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        Chat chat;
        chat.name = name;
        QCOMPARE(chat.initials(), expected);
    }

    void statusTitle_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("title");
        QTest::newRow("paid") << "paid" << "Оплачен";
        QTest::newRow("delivered") << "delivered" << "Выдан";
        QTest::newRow("completed") << "completed" << "Завершён";
        QTest::newRow("refunded") << "refunded" << "Возврат";
        QTest::newRow("dispute") << "dispute" << "Спор";
        // The match is case-sensitive, and a status outside the known ones is returned as its own
        // title.
        QTest::newRow("exact comparison") << "Paid" << "Paid";
    }

    void statusTitle()
    {
        QFETCH(QString, status);
        QFETCH(QString, title);
        Order order;
        order.status = status;
        QCOMPARE(order.statusTitle(), title);
    }
};

// The guiless main sets up a core application, so no display is needed. The class is declared in a
// source file with Q_OBJECT, which is why the generated moc file is included after it.
QTEST_GUILESS_MAIN(TestRecords)
#include "TestRecords.moc"
