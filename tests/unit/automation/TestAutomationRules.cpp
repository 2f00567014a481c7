// The pieces automatic replies and key issuing decide with: a rule's phrases, the hours typed on
// the automation screen, the filled placeholders, the pieces of an order, and the buyer's dialog.

#include "StateFixtures.h"

#include "automation/AutomationEngine.h"
#include "automation/DayHours.h"
#include "automation/Phrases.h"
#include "store/LotMatch.h"
#include "store/TemplatePlaceholders.h"

#include <QTest>

#include <optional>

namespace {

// Year and month are fixed, so rows differ in time and, for ranges that cross midnight, in the
// day: local(2, 0, 2) is 02:00 on 2 March.
QDateTime local(int hour, int minute, int day = 1)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute), Qt::LocalTime);
}

// Builds a message as the marketplace writes it: 0 in the second field, no author name, and the
// kind "order". The buyer's message in buyersDialog has 42, a name and the kind "text", which lets
// the lookup tell them apart.
Message siteMessage(qint64 id, const QString& text)
{
    return Message{id, 0, QString(), text, QStringLiteral("2026-03-01T11:00:00Z"), false, QStringLiteral("order")};
}

}  // namespace

// The tests call the deciding functions directly with plain values or a hand-built AppState,
// without a store or a clock. Qt runs each test once for every row of its _data function, and
// QFETCH finds the values by column name, so names and types must agree in both places.
class TestAutomationRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A rule is a list of phrases separated by "|", and one phrase found in the text is enough.
    void phrases_data()
    {
        QTest::addColumn<QString>("phrases");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");
        QTest::newRow("one phrase inside the text") << "цена"
                                                    << "Какая цена у ключа?" << true;
        QTest::newRow("second phrase") << "цена|сколько стоит"
                                       << "а сколько стоит?" << true;
        // Both sides are folded, and the folding has to cover Cyrillic, not just Latin letters.
        QTest::newRow("case ignored, cyrillic") << "Сколько Стоит"
                                                << "СКОЛЬКО СТОИТ" << true;
        // The rule splits into "цена" and "скидка" once the outer spaces go. Untrimmed, the second
        // phrase would need two spaces before the word and one after it, which "есть скидка?"
        // lacks.
        QTest::newRow("phrases trimmed") << "  цена  |  скидка "
                                         << "есть скидка?" << true;
        QTest::newRow("space inside a phrase counts") << "сколько стоит"
                                                      << "сколько это стоит" << false;
        QTest::newRow("none occurs") << "цена|скидка"
                                     << "добрый вечер" << false;
        // All three parts are blank after trimming and must be dropped: an empty string occurs in
        // any text, so keeping one would make the rule answer every message.
        QTest::newRow("empty phrases match nothing") << " | |"
                                                     << "что угодно" << false;
        QTest::newRow("empty rule") << ""
                                    << "что угодно" << false;
    }
    void phrases()
    {
        QFETCH(QString, phrases);
        QFETCH(QString, text);
        QFETCH(bool, matches);
        QCOMPARE(Phrases::match(phrases, text), matches);
    }

    // A range includes its start and excludes its end. When "from" is later than "to" it runs over
    // midnight, and the period's start may then lie on the day before.
    void hours_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<bool>("inside");
        QTest::addColumn<QDateTime>("periodStart");  // invalid: outside
        QTest::newRow("day range, inside") << "10:00"
                                           << "23:00" << local(12, 0) << true << local(10, 0);
        QTest::newRow("day range, start included") << "10:00"
                                                   << "23:00" << local(10, 0) << true << local(10, 0);
        QTest::newRow("day range, end excluded") << "10:00"
                                                 << "23:00" << local(23, 0) << false << QDateTime();
        QTest::newRow("wrapping, before midnight") << "23:00"
                                                   << "10:00" << local(23, 30) << true << local(23, 0);
        // At 02:00 on 2 March the range 23:00 to 10:00 is still the one opened on 1 March, so the
        // start is 1 March 23:00, not 23:00 of the same day.
        QTest::newRow("wrapping, after midnight") << "23:00"
                                                  << "10:00" << local(2, 0, 2) << true << local(23, 0);
        QTest::newRow("wrapping, outside") << "23:00"
                                           << "10:00" << local(12, 0) << false << QDateTime();
        QTest::newRow("single digit hour") << "9:05"
                                           << "18:00" << local(9, 5) << true << local(9, 5);
        // Equal ends mean 24 hours, not an empty range. 07:00 on 2 March is before that day's
        // 08:00, so its period began at 08:00 on 1 March.
        QTest::newRow("equal ends: the whole day") << "08:00"
                                                   << "08:00" << local(7, 0, 2) << true << local(8, 0);
    }
    void hours()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QDateTime, at);
        QFETCH(bool, inside);
        QFETCH(QDateTime, periodStart);
        // The last argument is the answer for unreadable hours. Passing false keeps an "inside"
        // row from passing through that fallback.
        QCOMPARE(DayHours::contains(from, to, at, false), inside);
        const std::optional<QDateTime> start = DayHours::periodStart(from, to, at);
        // No period becomes an invalid QDateTime, which is what the outside rows expect.
        QCOMPARE(start.value_or(QDateTime()), periodStart);
    }

    void unreadableHours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("words") << "утром";
        QTest::newRow("hour out of range") << "24:00";
        QTest::newRow("minutes out of range") << "10:60";
    }
    // Unreadable hours make contains return the caller's fallback, true or false as given, while
    // periodStart has no fallback and returns nothing. The bad text is the start in the first two
    // range calls and the end in the last, so both ends are covered.
    void unreadableHours()
    {
        QFETCH(QString, text);
        QVERIFY(!DayHours::minuteOf(text));
        QVERIFY(DayHours::contains(text, QStringLiteral("10:00"), local(12, 0), true));
        QVERIFY(!DayHours::contains(text, QStringLiteral("10:00"), local(12, 0), false));
        QVERIFY(!DayHours::periodStart(QStringLiteral("10:00"), text, local(12, 0)));
    }

    void placeholders_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("buyer");
        QTest::addColumn<QString>("filled");
        QTest::newRow("every known one") << "{username}: #{order_id} {lot} за {price}\n{key}"
                                         << "Kirill"
                                         << "Kirill: #AB12 Ключ за 499 ₽\nK-1\nK-2";
        // Names are matched whole, up to the closing brace: {user} is shorter than {username} and
        // {usernames} longer, so both stay as typed.
        QTest::newRow("unknown ones stay") << "{user} {usernames} {}"
                                           << "Kirill"
                                           << "{user} {usernames} {}";
        // Inserted values are not scanned again. Filling {username} first and {key} afterwards
        // over the same text would turn this buyer's name into the order's keys.
        QTest::newRow("a name that looks like a placeholder stays a name") << "Спасибо, {username}!"
                                                                           << "{key}"
                                                                           << "Спасибо, {key}!";
        QTest::newRow("repeated") << "{username} {username}"
                                  << "A"
                                  << "A A";
    }
    void placeholders()
    {
        QFETCH(QString, text);
        QFETCH(QString, buyer);
        QFETCH(QString, filled);
        // The values are positional: buyer, order, lot, price, keys. Two keys come as one string
        // with a line break, so {key} expands to two lines.
        const TemplatePlaceholders::Values values{buyer, QStringLiteral("AB12"), QStringLiteral("Ключ"),
                                                  QStringLiteral("499 ₽"), QStringLiteral("K-1\nK-2")};
        QCOMPARE(TemplatePlaceholders::fillAutomatic(text, values), filled);
    }

    // The count is read from a ", N шт" ending of the title; a title without one stands for a
    // single piece.
    void pieces_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<qint64>("pieces");
        QTest::newRow("plain title") << "Ключ Elden Ring" << qint64(1);
        QTest::newRow("three pieces") << "Ключ Elden Ring, 3 шт." << qint64(3);
        // The space before "шт" may be a no-break one, and the final dot may be absent.
        QTest::newRow("no-break space, no dot") << "Ключ, 2\u00a0шт" << qint64(2);
        QTest::newRow("pieces inside the title do not count") << "Набор, 5 шт. и бонус" << qint64(1);
        QTest::newRow("zero reads as one") << "Ключ, 0 шт." << qint64(1);
        // The number is above 9223372036854775807, the largest qint64, so the result stops at that
        // limit instead of wrapping or falling back to 1.
        QTest::newRow("more than a number holds")
            << "Ключ, 99999999999999999999 шт." << std::numeric_limits<qint64>::max();
    }
    void pieces()
    {
        QFETCH(QString, title);
        QFETCH(qint64, pieces);
        QCOMPARE(LotMatch::pieces(title), pieces);
    }

    // The lookup has two steps: a marketplace message naming the order's code decides first, and
    // the buyer's name is used only when no such message is found.
    void buyersDialog_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("buyer");
        QTest::addColumn<QString>("dialog");  // empty: none
        // The buyer's name fits no dialog, so n2 can come only from the message. The same code
        // quoted by the buyer in n1 must not win.
        QTest::newRow("the marketplace's message names the order") << "AB12CD34"
                                                                   << "someone else"
                                                                   << "n2";
        // AB12CD3 is the beginning of AB12CD34, so a plain substring search would wrongly pick n2;
        // the code has to be compared to its end.
        QTest::newRow("a longer code is another order") << "AB12CD3"
                                                        << "nobody"
                                                        << "";
        QTest::newRow("else the dialog of that name") << "ZZ99ZZ99"
                                                      << "иван петров"
                                                      << "n1";
        QTest::newRow("neither") << "ZZ99ZZ99"
                                 << "nobody"
                                 << "";
        QTest::newRow("the support dialog is nobody's") << "ZZ99ZZ99"
                                                        << "Поддержка"
                                                        << "";
    }
    void buyersDialog()
    {
        QFETCH(QString, code);
        QFETCH(QString, buyer);
        QFETCH(QString, dialog);
        AppState state = sampleState();
        Chat second = state.chats.constFirst();
        second.node = QStringLiteral("n2");
        second.name = QStringLiteral("Kirill");
        // Copied from the second dialog, the support one differs in node, name and tag. Its name
        // equals the buyer's in the last row, so the tag is what rules it out.
        Chat support = second;
        support.node = QStringLiteral("s");
        support.name = QStringLiteral("Поддержка");
        support.tag = QStringLiteral("support");
        state.chats << second << support;
        // A buyer quoting a code is not the marketplace naming it.
        state.messages[QStringLiteral("n1")].append(Message{
            2, 42, QStringLiteral("иван"), QStringLiteral("мой заказ #AB12CD34"), {}, false, QStringLiteral("text")});
        // The code is followed by a full stop, which must not be taken as part of it.
        state.messages[QStringLiteral("n2")] = {
            siteMessage(3, QStringLiteral("Покупатель Kirill оплатил заказ #AB12CD34. Dota 2, Ключи"))};
        Order order = state.orders.constFirst();
        order.id = code;
        order.buyer = buyer;
        QCOMPARE(AutomationEngine::dialogFor(state, order).value_or(QString()), dialog);
    }
};

QTEST_GUILESS_MAIN(TestAutomationRules)
#include "TestAutomationRules.moc"
