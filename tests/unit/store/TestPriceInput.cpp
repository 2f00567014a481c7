// What the price editor accepts and refuses, and how the table writes prices, whatever the
// system locale (the tests run in C.UTF-8).

#include "model/Fmt.h"
#include "store/PriceInput.h"

#include <QTest>

// A verdict carries either a price or a problem text, and the first two tests cover one side each:
// accepted input must leave the problem empty, refused input must give the exact message. The last
// two tests go the other way, from a number to the text in the table.
class TestPriceInput : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void accepts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("price");
        QTest::newRow("whole") << "1499" << 1499.0;
        QTest::newRow("decimal comma") << "99,5" << 99.5;
        QTest::newRow("decimal point") << "99.5" << 99.5;
        QTest::newRow("two decimals") << "0,01" << 0.01;
        QTest::newRow("spaces group") << "1 190" << 1190.0;
        // U+00A0 stands inside the number and U+202F after it; both are dropped just like the
        // plain space.
        QTest::newRow("no-break spaces group") << "12\u00a0190\u202f" << 12190.0;
        QTest::newRow("surrounding spaces") << "  750 " << 750.0;
        QTest::newRow("with the rouble sign") << "750 ₽" << 750.0;
        QTest::newRow("leading plus") << "+5" << 5.0;
        QTest::newRow("no whole part") << ",5" << 0.5;
        QTest::newRow("trailing mark") << "12," << 12.0;
        // The limit itself is allowed. The smallest step above it, 1000000,01, is in the refused
        // rows.
        QTest::newRow("exactly a million") << "1 000 000" << 1000000.0;
        QTest::newRow("a million with zero decimals") << "1000000,00" << 1000000.0;
        // The length of the text is no ground for refusal: after 10,000 zeros the price is still
        // 750.
        QTest::newRow("leading zeros") << QString(10000, u'0') + "750" << 750.0;
    }
    void accepts()
    {
        QFETCH(QString, text);
        QFETCH(double, price);
        const PriceInput::Verdict verdict = PriceInput::check(text);
        // Stops the test and prints the problem if the text was refused, so the price below is
        // dereferenced only when there is one.
        QVERIFY2(verdict.ok(), qPrintable(verdict.problem));
        QCOMPARE(*verdict.price, price);
        QCOMPARE(verdict.problem, QString());
    }

    // Some texts break several rules at once, and their rows fix which message wins. Decimals come
    // before the sign, and the sign before the upper limit.
    void refuses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem");
        const QString empty = QStringLiteral("Введите цену");
        const QString notANumber = QStringLiteral("Цена должна быть числом");
        const QString notPositive = QStringLiteral("Цена должна быть больше нуля");
        const QString tooHigh = QStringLiteral("Цена не может быть больше 1 000 000 ₽");
        const QString decimals = QStringLiteral("Не больше двух знаков после запятой");
        QTest::newRow("empty") << "" << empty;
        // Spaces and the rouble sign are taken off before the test for emptiness, so such input
        // asks for a price instead of complaining about a bad number.
        QTest::newRow("spaces") << " \u00a0 " << empty;
        QTest::newRow("only the sign") << "₽" << empty;
        QTest::newRow("letters") << "abc" << notANumber;
        QTest::newRow("digits then letters") << "12abc" << notANumber;
        QTest::newRow("only a mark") << "," << notANumber;
        // Point and comma are both decimal marks and neither one groups digits, so a text with
        // both is not a number.
        QTest::newRow("two marks") << "1.200,50" << notANumber;
        // This row and the three after it are spellings that common number parsers accept. Handing
        // the text straight to such a parser would let them through.
        QTest::newRow("exponent") << "1e3" << notANumber;
        QTest::newRow("infinity") << "inf" << notANumber;
        QTest::newRow("nan") << "nan" << notANumber;
        QTest::newRow("hex") << "0x10" << notANumber;
        QTest::newRow("only a sign") << "-" << notANumber;
        QTest::newRow("zero") << "0" << notPositive;
        QTest::newRow("zero with decimals") << "0,00" << notPositive;
        QTest::newRow("negative") << "-7" << notPositive;
        // U+2212, the typographic minus, counts as a sign just like the hyphen. The table writes
        // negative prices with it, so its own output is understood here.
        QTest::newRow("negative, minus sign") << "\u22127" << notPositive;
        QTest::newRow("a kopeck above a million") << "1000000,01" << tooHigh;
        QTest::newRow("far too high") << "99999999999999999999" << tooHigh;
        // Beyond what a double holds: still a number, and the limit is what the seller must hear.
        QTest::newRow("ten thousand digits") << QString(10000, u'9') << tooHigh;
        QTest::newRow("ten thousand digits with decimals") << QString(10000, u'1') + ",5" << tooHigh;
        // The size would break the limit too if the sign were ignored; the sign decides.
        QTest::newRow("ten thousand digits, negative") << u'-' + QString(10000, u'9') << notPositive;
        QTest::newRow("eight digits") << "10000000" << tooHigh;
        QTest::newRow("leading zeros are not digits of the price") << QString(10000, u'0') + "0" << notPositive;
        QTest::newRow("three decimals") << "99,999" << decimals;
        // Decimals are counted as written. The value would be 1.5, which fits two places, but the
        // third digit is enough to refuse it, and a seller who meant 1500 is not given 1.5.
        QTest::newRow("English grouping read as decimals") << "1,500" << decimals;
        QTest::newRow("decimals are checked before the sign") << "-1,234" << decimals;
    }
    void refuses()
    {
        QFETCH(QString, text);
        QFETCH(QString, problem);
        const PriceInput::Verdict verdict = PriceInput::check(text);
        QVERIFY(!verdict.ok());
        QCOMPARE(verdict.problem, problem);
    }

    void formatsTheRussianWay_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("small") << 7.0 << "7";
        QTest::newRow("thousands") << 1190.0 << "1 190";
        QTest::newRow("one decimal") << 99.5 << "99,5";
        QTest::newRow("two decimals") << 1200.25 << "1 200,25";
        QTest::newRow("a kopeck") << 0.01 << "0,01";
        // 10.004 rounds to 10.00, and zero decimals are then left out. The same rule gives 99,5
        // rather than 99,50.
        QTest::newRow("rounded to kopecks") << 10.004 << "10";
        QTest::newRow("negative") << -1500.0 << "−1 500";
        // NaN has no digits to show and is written as zero.
        QTest::newRow("not a number") << qQNaN() << "0";
    }
    void formatsTheRussianWay()
    {
        QFETCH(double, price);
        QFETCH(QString, text);
        QCOMPARE(PriceInput::format(price), text);
    }

    // The table and the money texts elsewhere group digits alike.
    void groupsLikeMoney()
    {
        // The values run from no group separator to two. They are whole, so the comparison says
        // nothing about how the two functions treat decimals.
        for (const double price : {5.0, 1190.0, 45000.0, 1000000.0})
            QCOMPARE(PriceInput::format(price) + QStringLiteral(" ₽"), Fmt::money(price));
    }
};

QTEST_MAIN(TestPriceInput)
#include "TestPriceInput.moc"
