// Display texts of dates, ages, money and counts, against a fixed "now".

#include "ManualClock.h"
#include "model/Fmt.h"

#include <QScopeGuard>
#include <QTest>

#include <ctime>

namespace {
// A Sunday noon in the machine's zone; the tests run with TZ=Europe/Berlin.
const QDateTime kNow(QDate(2026, 3, 8), QTime(12, 0), Qt::LocalTime);

// Lets a row name the wall-clock time a reader would see and turns it into the text form Fmt
// reads. The expected "09:05" is then the hour written in the row, whatever the zone's offset.
QString localIso(const QDate& day, const QTime& time)
{
    return Fmt::isoString(QDateTime(day, time, Qt::LocalTime));
}
}  // namespace

// Slots whose answer depends on the present build a ManualClock first and keep it alive through
// the comparison; those for money, numbers and word forms need none. Expected texts are written
// out in full, so a change of wording or spacing in Fmt shows up here.
class TestFmt : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The calendar day decides, not the hours gone by: 23:50 of the day before is only 12 h 10 min
    // before noon and still reads as yesterday. Text that can't be read as a date gives an empty
    // string.
    void chatTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("today") << localIso(kNow.date(), QTime(9, 5)) << "09:05";
        QTest::newRow("yesterday late") << localIso(kNow.date().addDays(-1), QTime(23, 50)) << "вчера";
        QTest::newRow("earlier") << localIso(QDate(2026, 3, 5), QTime(10, 0)) << "5 мар.";
        QTest::newRow("unreadable") << "01.03.2026" << "";
    }

    void chatTime()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        ManualClock clock(kNow.toUTC());
        QCOMPARE(Fmt::chatTime(text), expected);
    }

    // Unlike chatTime, another day keeps its hour behind the date. The unreadable row is itself a
    // display text, which isn't accepted back as input.
    void time_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("today") << localIso(kNow.date(), QTime(7, 30)) << "07:30";
        QTest::newRow("another day") << localIso(QDate(2026, 3, 5), QTime(18, 45)) << "5 мар., 18:45";
        QTest::newRow("unreadable") << "вчера" << "";
    }

    void time()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        ManualClock clock(kNow.toUTC());
        QCOMPARE(Fmt::time(text), expected);
    }

    // The age alone, and as a phrase: " назад" follows a number of minutes, hours or days only.
    void relative_data()
    {
        // Units are cut, not rounded: 119 s is still 1 min, 3599 s is 59 min, and 3 d 5 h is 3
        // days. Below 60 s, and for a time in the future, the text is "только что".
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("ago");
        QTest::newRow("59 s") << qint64(59) << "только что" << "только что";
        QTest::newRow("60 s") << qint64(60) << "1 мин" << "1 мин назад";
        QTest::newRow("119 s") << qint64(119) << "1 мин" << "1 мин назад";
        QTest::newRow("59 min") << qint64(3599) << "59 мин" << "59 мин назад";
        QTest::newRow("1 h") << qint64(3600) << "1 ч" << "1 ч назад";
        QTest::newRow("24 h") << qint64(86400) << "вчера" << "вчера";
        QTest::newRow("48 h") << qint64(172800) << "2 дн" << "2 дн назад";
        QTest::newRow("3 d 5 h") << qint64(3 * 86400 + 5 * 3600) << "3 дн" << "3 дн назад";
        QTest::newRow("future") << qint64(-3600) << "только что" << "только что";
    }

    void relative()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, expected);
        QFETCH(QString, ago);
        ManualClock clock(kNow.toUTC());
        // A negative secondsAgo is subtracted, so -3600 gives a time one hour after the fixed now.
        QCOMPARE(Fmt::relative(Fmt::isoString(kNow.addSecs(-secondsAgo))), expected);
        QCOMPARE(Fmt::ago(Fmt::isoString(kNow.addSecs(-secondsAgo))), ago);
    }

    void dayOnlyDateIsTheStartOfThatLocalDay_data()
    {
        // In summer Havana is four hours behind UTC, so 1 June begins at 04:00Z. On 13 March the
        // clock jumps from 00:00 to 01:00, and the first moment that exists is 01:00 local,
        // 05:00Z.
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("start");
        // Havana moves its clocks at midnight.
        QTest::newRow("midnight skipped: the day begins at 01:00") << "2022-03-13" << "2022-03-13T05:00:00Z";
        QTest::newRow("ordinary day") << "2022-06-01" << "2022-06-01T04:00:00Z";
    }
    void dayOnlyDateIsTheStartOfThatLocalDay()
    {
        QFETCH(QString, day);
        QFETCH(QString, start);
        const QByteArray zone = qgetenv("TZ");
        // Set up before the zone changes, because a failing QVERIFY or QCOMPARE returns from the
        // slot at once. Without the guard the later tests would run in Havana time. tzset() makes
        // the C library read TZ again, here and after the switch below.
        const auto restore = qScopeGuard([&] {
            qputenv("TZ", zone);
            tzset();
        });
        qputenv("TZ", "America/Havana");
        tzset();
        const auto parsed = Fmt::parse(day);
        // Must come before the dereference: if nothing was parsed, it leaves the slot.
        QVERIFY(parsed);
        QCOMPARE(Fmt::isoString(*parsed), start);
    }

    void dayShortAndUnreadable()
    {
        ManualClock clock(kNow.toUTC());
        // The month has two digits but the day has no leading zero, so 5 March is "5.03". A text
        // with a day alone is accepted as well.
        QCOMPARE(Fmt::dayShort(localIso(QDate(2026, 3, 5), QTime(10, 0))), QStringLiteral("5.03"));
        QCOMPARE(Fmt::dayShort(QStringLiteral("2026-12-24")), QStringLiteral("24.12"));
        QCOMPARE(Fmt::dayShort(QStringLiteral("x")), QString());
        QCOMPARE(Fmt::relative(QStringLiteral("x")), QString());
        QCOMPARE(Fmt::ago(QStringLiteral("x")), QString());
    }

    void money_data()
    {
        // Amounts are rounded to whole roubles, ties to the even neighbour: 2.5 gives 2 and 3.5
        // gives 4. Grouping comes after rounding, so 999.5 becomes "1 000". -0.4 must not leave a
        // minus before the zero, and NaN reads as 0.
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << "0 ₽";
        QTest::newRow("million with kopecks") << 1200000.40 << "1 200 000 ₽";
        QTest::newRow("half to even down") << 2.5 << "2 ₽";
        QTest::newRow("half to even up") << 3.5 << "4 ₽";
        QTest::newRow("carries into a group") << 999.5 << "1 000 ₽";
        QTest::newRow("negative keeps sign") << -1500.0 << "-1 500 ₽";
        QTest::newRow("small negative rounds to zero") << -0.4 << "0 ₽";
        QTest::newRow("not a number") << qQNaN() << "0 ₽";
    }

    void money()
    {
        QFETCH(double, amount);
        QFETCH(QString, expected);
        QCOMPARE(Fmt::money(amount), expected);
    }

    void integer_data()
    {
        // The smallest value has no positive counterpart in qint64, so negating it before grouping
        // the digits would overflow.
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("small") << qint64(999) << "999";
        QTest::newRow("thousands") << qint64(12345) << "12 345";
        QTest::newRow("negative") << qint64(-1234567) << "-1 234 567";
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << "-9 223 372 036 854 775 808";
    }

    void integer()
    {
        QFETCH(qint64, n);
        QFETCH(QString, expected);
        QCOMPARE(Fmt::integer(n), expected);
    }

    void plural_data()
    {
        // The last two digits come first: 11 to 14 take the third form, so 111 does as well.
        // Otherwise the last digit decides, as with 101 and 22. The sign plays no part, and the
        // smallest value ends in 08, so it takes the third form; its digits aren't grouped here.
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one") << qint64(1) << "1 лот";
        QTest::newRow("few") << qint64(2) << "2 лота";
        QTest::newRow("four") << qint64(4) << "4 лота";
        QTest::newRow("many") << qint64(5) << "5 лотов";
        QTest::newRow("zero") << qint64(0) << "0 лотов";
        QTest::newRow("eleven to fourteen take many") << qint64(11) << "11 лотов";
        QTest::newRow("twelve") << qint64(12) << "12 лотов";
        QTest::newRow("fourteen") << qint64(14) << "14 лотов";
        QTest::newRow("twenty-one") << qint64(21) << "21 лот";
        QTest::newRow("twenty-two") << qint64(22) << "22 лота";
        QTest::newRow("a hundred and eleven") << qint64(111) << "111 лотов";
        QTest::newRow("a hundred and one") << qint64(101) << "101 лот";
        QTest::newRow("negative follows the digits") << qint64(-3) << "-3 лота";
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << "-9223372036854775808 лотов";
    }

    void plural()
    {
        QFETCH(qint64, n);
        QFETCH(QString, expected);
        // The word forms go in the order for 1, for 2 to 4 and for the rest.
        QCOMPARE(Fmt::count(n, QStringLiteral("лот"), QStringLiteral("лота"), QStringLiteral("лотов")), expected);
    }

    void writtenTimesHaveWholeSecondsAndZ()
    {
        // The clock stands 250 ms past the second, and the written time drops them.
        ManualClock clock(QDateTime(QDate(2026, 3, 1), QTime(14, 5, 9, 250), Qt::UTC));
        QCOMPARE(Fmt::nowIso(), QStringLiteral("2026-03-01T14:05:09Z"));
    }

    void counted_data()
    {
        // A second word with other endings shows that the forms come from the caller. 112 ends in
        // 12 and takes the third form, 21 takes the first.
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << qint64(1) << "1 ключ";
        QTest::newRow("few") << qint64(3) << "3 ключа";
        QTest::newRow("many") << qint64(5) << "5 ключей";
        QTest::newRow("none") << qint64(0) << "0 ключей";
        QTest::newRow("eleven to fourteen are many") << qint64(12) << "12 ключей";
        QTest::newRow("twenty-one is one") << qint64(21) << "21 ключ";
        QTest::newRow("hundred and twelve is many") << qint64(112) << "112 ключей";
    }
    void counted()
    {
        QFETCH(qint64, n);
        QFETCH(QString, text);
        QCOMPARE(Fmt::count(n, QStringLiteral("ключ"), QStringLiteral("ключа"), QStringLiteral("ключей")), text);
    }
};

// kNow is built before main() runs, so the zone has to be set in the environment that starts the
// program.
QTEST_GUILESS_MAIN(TestFmt)
#include "TestFmt.moc"
