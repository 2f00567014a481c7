// The revenue chart's axes and curve: value labels, round value marks, day marks and their
// labels in several locales, and a smooth curve that really passes through every point.

#include "theme/ChartScale.h"
#include "theme/RevenueChart.h"

#include <QTest>

#include <algorithm>

// Checks ChartScale's labels and marks, and the path RevenueChart::smoothCurve returns, against
// values written out by hand. A slot ending in _data fills a table, and Qt Test runs its partner
// once for each row. The scale is tested as plain values in and out, while the curve is taken
// apart element by element. The tests share the process-wide default QLocale, which the full-stop
// test changes and puts back.
class TestChartScale : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void yLabels_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");

        QTest::newRow("zero") << 0.0 << "0 ₽";
        QTest::newRow("below a thousand is money") << 999.0 << "999 ₽";
        // The form is chosen before rounding: 999.6 is under 1000, so it takes the money form and
        // rounds to "1 000", not to "1к".
        QTest::newRow("just below a thousand rounds as money") << 999.6 << "1 000 ₽";
        QTest::newRow("a thousand") << 1000.0 << "1к ₽";
        QTest::newRow("fraction of a thousand") << 12500.0 << "12.5к ₽";
        QTest::newRow("whole thousands lose .0") << 20000.0 << "20к ₽";
        QTest::newRow("every .0 goes, also inside") << 10040.0 << "10к ₽";
        QTest::newRow("hundred thousand and more without decimals") << 150000.0 << "150к ₽";
        QTest::newRow("rounding up to a hundred thousand") << 99960.0 << "100к ₽";
        QTest::newRow("millions") << 2500000.0 << "2500к ₽";
        QTest::newRow("negative is money") << -2500.0 << "-2 500 ₽";
    }

    void yLabels()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(ChartScale::yLabel(value), expected);
    }

    void yLabelsKeepTheFullStopInAnyLocale()
    {
        // A default-constructed QLocale holds the current default. It is put back before QCOMPARE,
        // because a failing QCOMPARE returns at once and would leave German set for later tests.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString label = ChartScale::yLabel(12500);
        QLocale::setDefault(previous);
        QCOMPARE(label, QStringLiteral("12.5к ₽"));
    }

    // For finite input the marks sit on multiples of a round step, include zero and enclose both
    // ends: 0 to 12400 gives steps of 5000 up to 15000, and -900 to 3000 starts at -1000. A top
    // already on a multiple, such as 20000, gets no extra mark.
    void yTicks_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<QList<double>>("expected");

        QTest::newRow("flat zero") << 0.0 << 0.0 << QList<double>{0};
        QTest::newRow("revenue up to 12 400") << 0.0 << 12400.0 << QList<double>{0, 5000, 10000, 15000};
        QTest::newRow("exact round top") << 0.0 << 20000.0 << QList<double>{0, 5000, 10000, 15000, 20000};
        QTest::newRow("small amounts") << 0.0 << 3.0 << QList<double>{0, 1, 2, 3};
        QTest::newRow("a refund below zero") << -900.0 << 3000.0 << QList<double>{-1000, 0, 1000, 2000, 3000};
        QTest::newRow("only positive values still start at zero")
            << 800.0 << 1000.0 << QList<double>{0, 250, 500, 750, 1000};
        QTest::newRow("not a number") << 0.0 << qQNaN() << QList<double>{0};
    }

    void yTicks()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(QList<double>, expected);
        QCOMPARE(ChartScale::yTicks(low, high), expected);
    }

    void xStride_data()
    {
        QTest::addColumn<int>("range");
        QTest::addColumn<int>("stride");
        QTest::addColumn<int>("marks");  // over a full period of daily points

        QTest::newRow("7 days: every day") << 7 << 1 << 7;
        QTest::newRow("14 days: every sixth day") << 14 << 6 << 3;
        QTest::newRow("30 days: every sixth day") << 30 << 6 << 5;
    }

    void xStride()
    {
        QFETCH(int, range);
        QFETCH(int, stride);
        QFETCH(int, marks);
        QCOMPARE(ChartScale::xStrideDays(range), stride);
        // Both ends count, so the first day is range - 1 days back. With 14 days that is 16
        // February, and a stride of 6 marks 16, 22 and 28 February; the last day itself may go
        // without a mark.
        const QDate last(2026, 3, 1);
        const QList<QDate> days = ChartScale::xTicks(last.addDays(1 - range), last, ChartScale::xStrideDays(range));
        QCOMPARE(days.size(), marks);
        QCOMPARE(days.constFirst(), last.addDays(1 - range));
        for (qsizetype i = 1; i < days.size(); ++i)
            QCOMPARE(days.at(i - 1).daysTo(days.at(i)), qint64(stride));
    }

    void xTicksOfNothing()
    {
        // An invalid start, or a start after the end, yields no marks; a single day yields one,
        // even with a longer stride.
        QVERIFY(ChartScale::xTicks(QDate(), QDate(2026, 3, 1), 1).isEmpty());
        QVERIFY(ChartScale::xTicks(QDate(2026, 3, 2), QDate(2026, 3, 1), 1).isEmpty());
        QCOMPARE(ChartScale::xTicks(QDate(2026, 3, 1), QDate(2026, 3, 1), 6).size(), 1);
    }

    void xLabels_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("expected");

        // 5 March has a day and a month of one digit each that differ, so a row shows both their
        // order and their zero padding.
        QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia) << "05.03";
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "05.03";
        QTest::newRow("British") << QLocale(QLocale::English, QLocale::UnitedKingdom) << "05/03";
        QTest::newRow("American: month first") << QLocale(QLocale::English, QLocale::UnitedStates) << "03/5";
        QTest::newRow("C locale: month names give the plain form") << QLocale::c() << "05.03";
    }

    void xLabels()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, expected);
        QCOMPARE(ChartScale::xLabel(QDate(2026, 3, 5), locale), expected);
    }

    void curvePassesThroughEveryPoint_data()
    {
        QTest::addColumn<QList<QPointF>>("points");

        QTest::newRow("one point") << QList<QPointF>{{10, 10}};
        QTest::newRow("two points") << QList<QPointF>{{0, 100}, {50, 0}};
        QTest::newRow("spike between zeros") << QList<QPointF>{{0, 200}, {10, 200}, {20, 0}, {30, 200}, {40, 200}};
        QTest::newRow("repeated point") << QList<QPointF>{{0, 50}, {10, 50}, {10, 50}, {20, 10}};
    }

    void curvePassesThroughEveryPoint()
    {
        QFETCH(QList<QPointF>, points);
        const QPainterPath curve = RevenueChart::smoothCurve(points);
        // The path's on-curve points (its start and the end of every segment) are the points given,
        // in order; a segment of no length may be left out.
        QList<QPointF> passed;
        for (int i = 0; i < curve.elementCount(); ++i) {
            const QPainterPath::Element element = curve.elementAt(i);
            // A repeated point lies at zero distance from its neighbour; dividing by that distance
            // would show up here as NaN or infinity.
            QVERIFY(qIsFinite(element.x) && qIsFinite(element.y));
            // QPainterPath stores a cubic as three elements: two control points, then the end
            // point. The first of them alone answers isCurveTo(), so an end point is recognised by
            // looking two elements back.
            const bool onCurve =
                element.isMoveTo() || element.isLineTo() || (i >= 2 && curve.elementAt(i - 2).isCurveTo());
            if (onCurve)
                passed.append(element);
        }
        // Equal neighbours collapse into one: the repeated-point row expects three points for its
        // four.
        QList<QPointF> distinct;
        for (const QPointF& point : points)
            if (distinct.isEmpty() || distinct.constLast() != point)
                distinct.append(point);
        QCOMPARE(passed, distinct);

        // It never swings past the points: a quiet day next to a busy one stays at zero, not below.
        const auto [minX, maxX] =
            std::minmax_element(points.cbegin(), points.cend(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
        const auto [minY, maxY] =
            std::minmax_element(points.cbegin(), points.cend(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
        // This rectangle covers the control points too. A cubic stays within the hull of its four
        // points, so the drawn curve is bounded as well.
        const QRectF reach = curve.controlPointRect();
        QVERIFY(reach.left() >= minX->x() && reach.right() <= maxX->x());
        QVERIFY(reach.top() >= minY->y() && reach.bottom() <= maxY->y());
    }

    // Kept apart from the table above, whose test dereferences the results of minmax_element and
    // so needs at least one point.
    void curveIsEmptyWithoutPoints() { QVERIFY(RevenueChart::smoothCurve({}).isEmpty()); }
};

QTEST_GUILESS_MAIN(TestChartScale)
#include "TestChartScale.moc"
