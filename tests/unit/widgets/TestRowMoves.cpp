// The steps that carry a list's rows to their new order: whatever the change, carrying them out
// gives exactly the new list, every step is one a model can announce, and a small change takes
// few steps (a large one none, for the caller to replace the rows).

#include "widgets/RowMoves.h"

#include <QTest>

Q_DECLARE_METATYPE(RowMoves::Step)

namespace {

QStringList keys(const char* text)
{
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}

// Carries out `steps` as a model does, failing on a step no model could announce.
QStringList carryOut(QStringList rows, const QList<RowMoves::Step>& steps, const QStringList& next)
{
    for (const RowMoves::Step& step : steps) {
        switch (step.kind) {
        case RowMoves::Step::Kind::Remove:
            if (step.count < 1 || step.row < 0 || step.row + step.count > rows.size())
                return {QStringLiteral("bad remove")};
            rows.remove(step.row, step.count);
            break;
        case RowMoves::Step::Kind::Move:
            // beginMoveRows refuses a move onto the row itself or just below it.
            if (step.row < 0 || step.row >= rows.size() || step.before < 0 || step.before > rows.size() ||
                step.before == step.row || step.before == step.row + 1)
                return {QStringLiteral("bad move")};
            rows.move(step.row, RowMoves::movedTo(step));
            break;
        case RowMoves::Step::Kind::Insert:
            if (step.count < 1 || step.row < 0 || step.row > rows.size() || step.row + step.count > next.size())
                return {QStringLiteral("bad insert")};
            rows = rows.mid(0, step.row) + next.mid(step.row, step.count) + rows.mid(step.row);
            break;
        }
    }
    return rows;
}

}  // namespace

class TestRowMoves : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void carriesTheRowsToTheNewList_data()
    {
        QTest::addColumn<QStringList>("current");
        QTest::addColumn<QStringList>("next");
        QTest::addColumn<int>("steps");
        QTest::newRow("nothing changed") << keys("a b c") << keys("a b c") << 0;
        QTest::newRow("one gone") << keys("a b c d") << keys("a c d") << 1;
        QTest::newRow("a run gone") << keys("a b c d e") << keys("a e") << 1;
        QTest::newRow("two apart gone") << keys("a b c d e") << keys("a c e") << 2;
        QTest::newRow("one new at the top") << keys("a b c") << keys("n a b c") << 1;
        QTest::newRow("new ones at the end") << keys("a b") << keys("a b n m") << 1;
        QTest::newRow("new ones in two places") << keys("a b c") << keys("a n b c m") << 2;
        QTest::newRow("one moved up") << keys("a b c d e") << keys("a d b c e") << 1;
        QTest::newRow("one moved down") << keys("a b c d e") << keys("b c d a e") << 1;
        QTest::newRow("first to last") << keys("a b c d e f") << keys("b c d e f a") << 1;
        QTest::newRow("last to first") << keys("a b c d e f") << keys("f a b c d e") << 1;
        QTest::newRow("two swapped") << keys("a b c d") << keys("a c b d") << 1;
        QTest::newRow("gone, new and moved") << keys("a b c d e") << keys("n a d c e") << 3;
        QTest::newRow("reversed") << keys("a b c d") << keys("d c b a") << 3;
        QTest::newRow("from nothing") << keys("") << keys("a b") << 1;
        QTest::newRow("to nothing") << keys("a b") << keys("") << 1;
        QTest::newRow("all replaced") << keys("a b") << keys("c d") << 2;
    }
    void carriesTheRowsToTheNewList()
    {
        QFETCH(QStringList, current);
        QFETCH(QStringList, next);
        QFETCH(int, steps);
        const auto plan = RowMoves::plan(current, next, 16);
        QVERIFY(plan);
        QCOMPARE(carryOut(current, *plan, next), next);
        QCOMPARE(plan->size(), steps);
    }

    // A shuffled long list, checked against the same rule.
    void longShuffledList()
    {
        QStringList current;
        for (int i = 0; i < 300; ++i)
            current << QString::number(i);
        QStringList next = current;
        next.move(250, 3);   // up
        next.move(10, 200);  // down
        next.removeAt(120);  // gone
        next.insert(60, QStringLiteral("new"));
        const auto plan = RowMoves::plan(current, next, 16);
        QVERIFY(plan);
        QCOMPARE(carryOut(current, *plan, next), next);
        QCOMPARE(plan->size(), 4);
    }

    void tooManyStepsAreLeftToTheCaller_data()
    {
        QTest::addColumn<QStringList>("current");
        QTest::addColumn<QStringList>("next");
        QTest::newRow("many gone apart") << keys("a b c d e f g h") << keys("b d f h");
        QTest::newRow("many moved") << keys("a b c d e f") << keys("f e d c b a");
        QTest::newRow("many new apart") << keys("a b c") << keys("n a m b o c");
    }
    void tooManyStepsAreLeftToTheCaller()
    {
        QFETCH(QStringList, current);
        QFETCH(QStringList, next);
        QVERIFY(!RowMoves::plan(current, next, 2));
    }
};

QTEST_MAIN(TestRowMoves)
#include "TestRowMoves.moc"
