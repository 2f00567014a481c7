// Sheets over the window: opened by the store's properties, closed by Escape or by their own
// button, and closing always clears the property behind them.

#include "StateFixtures.h"
#include "StoreTestHarness.h"

#include "app/RootView.h"
#include "app/SheetHost.h"
#include "app/Rail.h"
#include "app/RailItem.h"
#include "theme/Palette.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(SheetKind)

namespace {

Order order(const QString& id)
{
    Order o;
    o.id = id;
    o.game = QStringLiteral("Genshin Impact");
    o.title = QStringLiteral("Кристаллы");
    o.price = 1200;
    o.fee = 120;
    o.buyer = QStringLiteral("mira");
    o.status = QStringLiteral("paid");
    o.createdAt = QStringLiteral("2026-03-01T10:00:00Z");
    return o;
}

struct SheetFixture {
    SheetFixture() : store(AppState::empty())
    {
        root = std::make_unique<RootView>(store);
        root->resize(1440, 900);
        root->show();
        QVERIFY(QTest::qWaitForWindowExposed(root.get()));
    }

    SheetHost& host() const { return *root->sheetHost(); }

    void open(SheetKind kind)
    {
        switch (kind) {
        case SheetKind::OrderDetail:
            store.setShowOrder(order(QStringLiteral("A1B2C3")));
            break;
        case SheetKind::RuleEditor:
            store.openRuleEditor(std::nullopt);
            break;
        case SheetKind::TemplateEditor:
            store.openTemplateEditor(std::nullopt);
            break;
        }
    }

    bool storeWantsASheet() const
    {
        return store.showOrder().has_value() || store.showRuleEditor() || store.editingRule().has_value()
               || store.showTemplateEditor() || store.editingTemplate().has_value();
    }

    TemporaryDataHome home;
    StoreTestHarness store;
    std::unique_ptr<RootView> root;
};

} // namespace

class TestSheets : public QObject {
    Q_OBJECT

    static void kinds()
    {
        QTest::addColumn<SheetKind>("kind");
        QTest::newRow("order detail") << SheetKind::OrderDetail;
        QTest::newRow("rule editor") << SheetKind::RuleEditor;
        QTest::newRow("template editor") << SheetKind::TemplateEditor;
    }

private Q_SLOTS:
    void opensFromTheStore_data() { kinds(); }
    void opensFromTheStore()
    {
        QFETCH(SheetKind, kind);
        SheetFixture f;
        QVERIFY(!f.host().isVisible());
        f.open(kind);
        QCOMPARE(f.host().currentKind(), std::optional(kind));
        QVERIFY(f.host().isVisible());
        QVERIFY(f.host().sheet() != nullptr);
        QVERIFY(f.host().sheet()->isVisible());
        // The sheet lies over the whole window, the rail included.
        QCOMPARE(f.host().geometry(), f.root->rect());
        QVERIFY(f.root->rail()->geometry().intersects(f.host().geometry()));
    }

    void escapeClosesAndClearsTheStore_data() { kinds(); }
    void escapeClosesAndClearsTheStore()
    {
        QFETCH(SheetKind, kind);
        SheetFixture f;
        f.open(kind);
        QVERIFY(f.storeWantsASheet());
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f.host(), Qt::Key_Escape);
        QVERIFY(!f.storeWantsASheet());
        QCOMPARE(f.host().currentKind(), std::nullopt);
        QTRY_VERIFY(!f.host().isVisible());
    }

    // The keyboard carries on from where the sheet was opened, not from the start of the window.
    void focusReturnsWhereTheSheetWasOpened_data() { kinds(); }
    void focusReturnsWhereTheSheetWasOpened()
    {
        QFETCH(SheetKind, kind);
        SheetFixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.root.get()));
        auto* opener = new QLineEdit(f.root.get());
        opener->show();
        opener->setFocus();
        QCOMPARE(QApplication::focusWidget(), opener);
        f.open(kind);
        QVERIFY(f.host().isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), opener);

        // An opener gone meanwhile is simply not returned to.
        f.open(kind);
        delete opener;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!f.storeWantsASheet());
    }

    void escapeWorksWhileTypingInTheSheet()
    {
        SheetFixture f;
        f.open(SheetKind::RuleEditor);
        auto* field = new QLineEdit(f.host().sheet());
        field->show();
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("hello"));
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!f.store.showRuleEditor());
        QVERIFY(!f.store.editingRule().has_value());
    }

    void ownCloseButtonClears_data() { kinds(); }
    void ownCloseButtonClears()
    {
        QFETCH(SheetKind, kind);
        SheetFixture f;
        f.open(kind);
        auto* close = f.host().sheet()->findChild<QAbstractButton*>(QStringLiteral("sheetClose"));
        QVERIFY(close != nullptr);
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!f.storeWantsASheet());
        QCOMPARE(f.host().currentKind(), std::nullopt);
    }

    void closedByTheStoreToo()
    {
        SheetFixture f;
        f.open(SheetKind::TemplateEditor);
        f.store.closeTemplateEditor();
        QCOMPARE(f.host().currentKind(), std::nullopt);
        QTRY_VERIFY(!f.host().isVisible());
    }

    void theWindowUnderASheetIgnoresThePointer()
    {
        SheetFixture f;
        f.open(SheetKind::OrderDetail);
        QTRY_VERIFY(f.host().isVisible());
        RailItem* lots = f.root->rail()->item(AppSection::Lots);
        const QPoint onLots = lots->mapTo(f.root.get(), lots->rect().center());
        QCOMPARE(f.root->childAt(onLots), &f.host());
        QTest::mouseClick(&f.host(), Qt::LeftButton, {}, onLots);
        QCOMPARE(f.store.section(), AppSection::Chats);
        QVERIFY(f.store.showOrder().has_value());
    }

    // A changed order of the same id (a status update) keeps the sheet; another order replaces it.
    void orderSheetFollowsTheOrder()
    {
        SheetFixture f;
        f.store.setShowOrder(order(QStringLiteral("A1")));
        QPointer<QWidget> first = f.host().sheet();
        Order updated = order(QStringLiteral("A1"));
        updated.status = QStringLiteral("completed");
        f.store.setShowOrder(updated);
        QCOMPARE(f.host().sheet(), first.data());
        f.store.setShowOrder(order(QStringLiteral("B2")));
        QVERIFY(f.host().sheet() != first.data());
        QTRY_VERIFY(first.isNull());
    }

    void oneSheetAtATime()
    {
        SheetFixture f;
        f.store.openRuleEditor(std::nullopt);
        f.store.setShowOrder(order(QStringLiteral("A1")));
        QCOMPARE(f.host().currentKind(), std::optional(SheetKind::OrderDetail));
        // Escape closes the one on show; the other comes forward.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f.host(), Qt::Key_Escape);
        QVERIFY(!f.store.showOrder().has_value());
        QCOMPARE(f.host().currentKind(), std::optional(SheetKind::RuleEditor));
    }

    void sheetFitsInASmallWindow()
    {
        SheetFixture f;
        f.root->resize(RootView::kMinimumWidth, RootView::kMinimumHeight);
        f.open(SheetKind::OrderDetail);
        QTRY_VERIFY(f.host().frameRect().top() >= SheetHost::kTopMargin - 1);
        QVERIFY(f.root->rect().contains(f.host().frameRect()));
    }
};

QTEST_MAIN(TestSheets)
#include "TestSheets.moc"
