// Marketplace dates since Moscow's last change of offset (26 October 2014) are read with a fixed
// UTC+3; they must land on exactly the instants the zone's own rules give, day by day, and the
// dates before that still follow the zone (UTC+4 from 2011, summer time before).
#include "marketplace/FPMoscow.h"

#include <QTest>
#include <QTimeZone>

class TestMoscowOffset : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyDayLandsWhereTheZoneSays_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::newRow("summer time years") << QDate(2009, 1, 1) << QDate(2011, 12, 31);
        QTest::newRow("UTC+4 years and the change") << QDate(2012, 1, 1) << QDate(2014, 12, 31);
        QTest::newRow("fixed UTC+3 since") << QDate(2015, 1, 1) << QDate(2040, 12, 31);
    }

    void everyDayLandsWhereTheZoneSays()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        const QTimeZone moscow("Europe/Moscow");
        QVERIFY(moscow.isValid());
        const QDateTime now(QDate(2041, 1, 1), QTime(12, 0), Qt::UTC);
        for (QDate day = from; day <= to; day = day.addDays(1)) {
            for (const QTime time : {QTime(0, 0), QTime(2, 30), QTime(3, 15), QTime(23, 59)}) {
                const QString text = day.toString(QStringLiteral("dd.MM.yyyy ")) + time.toString(QStringLiteral("HH:mm"));
                const std::optional<QDateTime> read = FPMoscow::parse(text, now);
                const QDateTime zone(day, time, moscow);
                // A clock time that a spring change skipped reads as nothing, as the zone has it.
                QVERIFY2(read.has_value() == zone.isValid(), qPrintable(text));
                if (read)
                    QCOMPARE(read->toMSecsSinceEpoch(), zone.toMSecsSinceEpoch());
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestMoscowOffset)
#include "TestMoscowOffset.moc"
