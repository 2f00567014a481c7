// Reading the marketplace's Moscow-time date texts against a fixed "now".
#include "marketplace/FPMoscow.h"
#include "model/Fmt.h"

#include <QRandomGenerator>
#include <QTest>
#include <QTimeZone>

namespace {

const QTimeZone kMoscow("Europe/Moscow");
// 12:00 in Moscow on 12 May 2024.
const QDateTime kNow(QDate(2024, 5, 12), QTime(12, 0), kMoscow);

QDateTime moscow(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), kMoscow);
}

}  // namespace

Q_DECLARE_METATYPE(std::optional<QDateTime>)

class TestFPMoscow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<std::optional<QDateTime>>("expected");
        using R = std::optional<QDateTime>;

        QTest::newRow("today") << "сегодня, 10:20" << kNow << R(moscow(2024, 5, 12, 10, 20));
        QTest::newRow("today in capitals with blanks") << "  Сегодня, 10:20 \n" << kNow << R(moscow(2024, 5, 12, 10, 20));
        QTest::newRow("today in English") << "today 08:05:07" << kNow << R(moscow(2024, 5, 12, 8, 5, 7));
        QTest::newRow("yesterday") << "вчера, 23:59" << kNow << R(moscow(2024, 5, 11, 23, 59));
        QTest::newRow("today without time") << "сегодня" << kNow << R();
        QTest::newRow("same day") << "12 мая, 10:20" << kNow << R(moscow(2024, 5, 12, 10, 20));
        QTest::newRow("one day ahead stays") << "13 мая, 10:20" << kNow << R(moscow(2024, 5, 13, 10, 20));
        QTest::newRow("far ahead is last year") << "20 мая, 10:20" << kNow << R(moscow(2023, 5, 20, 10, 20));
        QTest::newRow("with a year") << "3 января 2023, 14:00" << kNow << R(moscow(2023, 1, 3, 14));
        QTest::newRow("future date with a year kept") << "20 мая 2024, 10:20" << kNow << R(moscow(2024, 5, 20, 10, 20));
        QTest::newRow("nothing after the month") << "12 мая" << kNow << R();
        QTest::newRow("month word with year, no time") << "1 марта 2024" << kNow << R(moscow(2024, 3, 1));
        QTest::newRow("English month") << "5 Feb, 09:15" << kNow << R(moscow(2024, 2, 5, 9, 15));
        QTest::newRow("unknown month word falls through") << "5 xyz, 09:15" << kNow << R(moscow(2024, 5, 12, 9, 15));
        QTest::newRow("short numeric year") << "05.03.24" << kNow << R(moscow(2024, 3, 5));
        QTest::newRow("numeric with time") << "05.03.2024 18:30" << kNow << R(moscow(2024, 3, 5, 18, 30));
        QTest::newRow("bare time is today") << "14:05" << kNow << R(moscow(2024, 5, 12, 14, 5));
        QTest::newRow("empty") << "" << kNow << R();
        QTest::newRow("words only") << "давно" << kNow << R();
        QTest::newRow("impossible day refused") << "31.02.2024" << kNow << R();
        QTest::newRow("hour out of range refused") << "сегодня, 25:10" << kNow << R();
        // Around New Year: 30 December seen on 2 January belongs to the year before.
        QTest::newRow("year turn") << "30 декабря, 22:00" << moscow(2025, 1, 2, 1) << R(moscow(2024, 12, 30, 22));
        // "Today" is the Moscow date of now, not the UTC one: 23:30 UTC on 11 May is already 12 May in Moscow.
        QTest::newRow("today in Moscow, not in UTC")
            << "сегодня, 01:00" << QDateTime(QDate(2024, 5, 11), QTime(23, 30), QTimeZone::utc())
            << R(moscow(2024, 5, 12, 1));
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, now);
        QFETCH(std::optional<QDateTime>, expected);
        const std::optional<QDateTime> got = FPMoscow::parse(text, now);
        QCOMPARE(got.has_value(), expected.has_value());
        if (got)
            QCOMPARE(got->toUTC(), expected->toUTC());
    }

    void yesterdayIsExactlyOneDayBefore()
    {
        const auto today = FPMoscow::parse(QStringLiteral("сегодня 10:00"), kNow);
        const auto yesterday = FPMoscow::parse(QStringLiteral("вчера 10:00"), kNow);
        QVERIFY(today && yesterday);
        QCOMPARE(yesterday->secsTo(*today), 86400);
    }

    // The reader matches its three patterns by hand on texts of ASCII and Cyrillic letters а-я,
    // and with the regular expressions on any other text. "ё " in front changes no match (every
    // pattern begins with a digit) but takes the second road: both must read every text alike.
    void readsAsItsPatternsDo()
    {
        const QStringList pieces = {"1", "12", "123", "2024", ":", ".", ",", " ", "\t", "\n", "\v", "мая", "ЯНВ",
                                    "may", "Dec", "x", "сегодня", "вчера", "today", "yesterday", "5", "07", "-"};
        QRandomGenerator random(1202);
        for (int round = 0; round < 20000; ++round) {
            QString text;
            const int count = 1 + random.bounded(9);
            for (int i = 0; i < count; ++i)
                text += pieces[random.bounded(int(pieces.size()))];
            QVERIFY2(FPMoscow::parse(text, kNow) == FPMoscow::parse(QStringLiteral("ё ") + text, kNow), qPrintable(text));
        }
    }

    // A page's dates come as ISO texts written by hand: across the date line of UTC, leap days,
    // years of fewer digits and texts that read as nothing.
    void pageDatesAsIsoTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("new year in Moscow, old year in UTC") << "01.01.24 01:00";
        QTest::newRow("leap day") << "29.02.24 02:59:59";
        QTest::newRow("not a leap year") << "29.02.23 10:00";
        QTest::newRow("three-digit year") << "05.03.100 10:00";
        QTest::newRow("four-digit year far back") << "05.03.1000 02:00";
        QTest::newRow("far ahead") << "31.12.9999 23:59";
        QTest::newRow("word month last year") << "20 мая, 10:20";
        QTest::newRow("yesterday") << "вчера, 00:30";
        QTest::newRow("nothing to read") << "давно";
        QTest::newRow("empty") << "";
        QTest::newRow("old Moscow offset") << "01.07.2010 12:00";
    }

    void pageDatesAsIsoTexts()
    {
        QFETCH(QString, text);
        FPMoscow::PageDates dates(kNow);
        const QString expected = Fmt::isoString(FPMoscow::parse(text, kNow).value_or(kNow));
        QCOMPARE(dates.iso(text), expected);
        QCOMPARE(dates.iso(text), expected);  // the second time from what the page already read
    }
};

QTEST_GUILESS_MAIN(TestFPMoscow)
#include "TestFPMoscow.moc"
