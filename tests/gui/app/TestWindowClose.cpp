// Leaving the program keeps what the seller just did: a price typed into an open editor is
// committed as if the field had been left, and the state reaches the file at once, with no save
// left waiting behind the window.

#include "ManualClock.h"
#include "StateFixtures.h"
#include "StoreTestHarness.h"

#include "app/MainWindow.h"
#include "screens/lots/LotPart.h"
#include "screens/lots/LotPriceField.h"
#include "screens/lots/LotsList.h"
#include "screens/lots/LotsModel.h"
#include "screens/lots/LotsView.h"

#include <QAction>
#include <QApplication>
#include <QTest>

namespace {

AppState shop()
{
    AppState state = AppState::empty();
    Lot lot;
    lot.id = QStringLiteral("a");
    lot.node = QStringLiteral("81");
    lot.game = QStringLiteral("Dota 2");
    lot.title = QStringLiteral("Аркана");
    lot.price = 1000;
    lot.amount = 5;
    lot.active = true;
    lot.raisedAt = QStringLiteral("2026-03-01T09:00:00Z");
    lot.createdAt = QStringLiteral("2026-02-26T12:00:00Z");
    state.lots = {lot};
    return state;
}

}  // namespace

class TestWindowClose : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void leavingCommitsTheOpenEditorAndSaves_data()
    {
        QTest::addColumn<bool>("quitFromMenu");
        QTest::newRow("window closed") << false;
        QTest::newRow("Выйти") << true;
    }
    void leavingCommitsTheOpenEditorAndSaves()
    {
        QFETCH(bool, quitFromMenu);
        ManualClock clock;
        TemporaryDataHome home;
        StoreTestHarness store(shop());
        store.select(AppSection::Lots);
        MainWindow window(store);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        LotsView* view = window.findChild<LotsView*>();
        QVERIFY(view != nullptr);
        const int row = view->model()->rowOf(QStringLiteral("a"));
        view->list()->scrollTo(view->model()->index(row));
        QTest::mouseClick(view->list()->viewport(), Qt::LeftButton, {},
                          view->list()->partRect(row, LotPart::Price).center());
        auto* field = qobject_cast<LotPriceField*>(view->list()->indexWidget(view->model()->index(row)));
        QVERIFY(field != nullptr);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, QStringLiteral("1250"));

        if (quitFromMenu)
            window.findChild<QAction*>(QStringLiteral("quitAction"))->trigger();
        else
            QVERIFY(window.close());

        QVERIFY(!window.isVisible());
        QCOMPARE(store.state().lots.constFirst().price, 1250.0);
        // No virtual time has passed: the file was written by the close itself.
        const auto saved = savedStateFile();
        QVERIFY(saved);
        QCOMPARE(saved->lots.constFirst().price, 1250.0);
    }
};

QTEST_MAIN(TestWindowClose)
#include "TestWindowClose.moc"
