// Sheets over the window: opened by the store's properties, closed by Escape or by their own
// button, and closing always clears the property behind them.

#include "StateFixtures.h"
#include "StoreTestHarness.h"

#include "app/Rail.h"
#include "app/RailItem.h"
#include "app/RootView.h"
#include "app/SheetHost.h"
#include "screens/editors/StockEditorOverlay.h"
#include "theme/Palette.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

// Needed for the data columns that hold a SheetKind.
Q_DECLARE_METATYPE(SheetKind)
Q_DECLARE_METATYPE(AppSection)

namespace {

// Everything but the id is fixed, so a test can offer the same order with one field changed, or
// another order altogether, and know what differs.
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

// The window is the last field, so it is destroyed first, while the store it was built on still
// exists. The temporary home comes before both.
struct SheetFixture {
    SheetFixture() : store(AppState::empty())
    {
        root = std::make_unique<RootView>(store);
        root->resize(1440, 900);
        root->show();
        QVERIFY(QTest::qWaitForWindowExposed(root.get()));
    }

    SheetHost& host() const { return *root->sheetHost(); }

    // Each kind has its own entry point in the store. The order sheet is opened by a value, while
    // the two editors are opened with no existing rule or template passed in.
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

    // Covers both the show flags and the values being edited, since either can stand behind an
    // editor. Closing must clear all of them; one left set makes this true and fails the test.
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
        // kinds() stands outside the private slots, so Qt Test does not run it as a test. The
        // _data slots that call it make their test run once for each of the three sheets.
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
        // With an empty store no sheet is wanted, so the host must start hidden rather than lie
        // over the window.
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
        // The key goes where a user's would, to the focused widget. If the window did not become
        // active nothing has focus, and the host gets the key directly.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f.host(), Qt::Key_Escape);
        QVERIFY(!f.storeWantsASheet());
        QCOMPARE(f.host().currentKind(), std::nullopt);
        // The kind is cleared at once, but the host may stay visible a little longer, so this
        // check waits while the one before it does not.
        QTRY_VERIFY(!f.host().isVisible());
    }

    // The keyboard carries on from where the sheet was opened, not from the start of the window.
    void focusReturnsWhereTheSheetWasOpened_data() { kinds(); }
    void focusReturnsWhereTheSheetWasOpened()
    {
        QFETCH(SheetKind, kind);
        SheetFixture f;
        // QApplication::focusWidget() is null unless one of the program's windows is active, so
        // the focus checks below need this wait.
        QVERIFY(QTest::qWaitForWindowActive(f.root.get()));
        // The opener is a child of the window and not of the sheet host, so it stands for a
        // control behind the sheet.
        auto* opener = new QLineEdit(f.root.get());
        opener->show();
        opener->setFocus();
        QCOMPARE(QApplication::focusWidget(), opener);
        f.open(kind);
        // Opening must have moved the keyboard into the sheet; otherwise the return checked below
        // would prove nothing.
        QVERIFY(f.host().isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), opener);

        // An opener gone meanwhile is simply not returned to.
        f.open(kind);
        // The opener is destroyed while the sheet is open. Escape must then close the sheet
        // without touching the old pointer; where the focus goes is left open.
        delete opener;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!f.storeWantsASheet());
    }

    void escapeWorksWhileTypingInTheSheet()
    {
        SheetFixture f;
        f.open(SheetKind::RuleEditor);
        // The field is put inside the sheet and given the focus, so Escape first reaches a text
        // field that is being typed in and has to get past it to the sheet.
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
        // The search is by object name through all the sheet's descendants, so every sheet has to
        // name its close button "sheetClose".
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
        // Here the property is cleared from the store's side and the host has to follow, the
        // reverse of the tests that start from a key or a button.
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
        // The host, not the rail item, must be the topmost widget at this point, and the sheet's
        // own frame must not reach it.
        QCOMPARE(f.root->childAt(onLots), &f.host());
        // The point was computed in the window's coordinates. It can be used on the host as it
        // stands because the host covers the whole window from the same corner.
        QTest::mouseClick(&f.host(), Qt::LeftButton, {}, onLots);
        // Chats is the section the store started in, so the click has not gone through to the
        // rail. The check below adds that clicking beside the sheet does not close it.
        QCOMPARE(f.store.section(), AppSection::Chats);
        QVERIFY(f.store.showOrder().has_value());
    }

    // A changed order of the same id (a status update) keeps the sheet; another order replaces it.
    void orderSheetFollowsTheOrder()
    {
        SheetFixture f;
        f.store.setShowOrder(order(QStringLiteral("A1")));
        // A QPointer turns null when its widget is deleted, which is how the end of the test sees
        // the old sheet go.
        QPointer<QWidget> first = f.host().sheet();
        Order updated = order(QStringLiteral("A1"));
        updated.status = QStringLiteral("completed");
        f.store.setShowOrder(updated);
        // The same widget must still be there: rebuilding the sheet on a status update would lose
        // whatever the user was doing in it.
        QCOMPARE(f.host().sheet(), first.data());
        f.store.setShowOrder(order(QStringLiteral("B2")));
        QVERIFY(f.host().sheet() != first.data());
        // The replaced sheet may be deleted later from the event loop, so its end is waited for.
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
        // The rule editor's property stayed set while the order was on show, so clearing the order
        // alone is enough to bring it forward.
        QCOMPARE(f.host().currentKind(), std::optional(SheetKind::RuleEditor));
    }

    void sheetFitsInASmallWindow()
    {
        SheetFixture f;
        f.root->resize(RootView::kMinimumWidth, RootView::kMinimumHeight);
        f.open(SheetKind::OrderDetail);
        // The position is waited for, as the layout may settle after opening; one point less than
        // the margin is allowed for rounding.
        QTRY_VERIFY(f.host().frameRect().top() >= SheetHost::kTopMargin - 1);
        QVERIFY(f.root->rect().contains(f.host().frameRect()));
    }

    // Every sheet and overlay holds the keyboard. Tab and Shift+Tab go round it however often they
    // are pressed; what lies behind is closed off, to screen readers too, and keeps what it had;
    // Escape closes it from where the keyboard stopped; the control that opened it has the
    // keyboard again, and what lay behind is open again.
    void everySheetHoldsTheKeyboard_data()
    {
        QTest::addColumn<AppSection>("section");
        QTest::addColumn<QString>("opener");
        QTest::newRow("order detail") << AppSection::Chats << "orderButton";
        QTest::newRow("template editor") << AppSection::Chats << "newTemplateButton";
        QTest::newRow("rule editor") << AppSection::Auto << "rulesNew";
        QTest::newRow("stock editor") << AppSection::Auto << "keyQueueAdd";
    }
    void everySheetHoldsTheKeyboard()
    {
        QFETCH(AppSection, section);
        QFETCH(QString, opener);
        TemporaryDataHome home;
        // The sample data is needed because the opening buttons belong to screens with something
        // on them.
        StoreTestHarness store(sampleState());
        store.select(section);
        RootView root(store);
        root.resize(1440, 900);
        root.show();
        QVERIFY(QTest::qWaitForWindowActive(&root));
        QWidget* control = nullptr;
        // More than one widget may carry the name, and a hidden or disabled one could not take the
        // keyboard; if several qualify, the last one found is used.
        for (QWidget* candidate : root.screen()->findChildren<QWidget*>(opener))
            if (candidate->isVisible() && candidate->isEnabled())
                control = candidate;
        QVERIFY2(control != nullptr, qPrintable(opener));
        control->setFocus(Qt::TabFocusReason);
        // Kept for the comparison at the end: opening, tabbing, typing and closing must leave the
        // state as it was.
        const AppState before = store.state();

        QTest::keyClick(control, Qt::Key_Space);
        // The stock editor is an overlay of its own, not one of the host's kinds. An empty
        // currentKind() after the key press therefore means the overlay has to be looked for
        // instead.
        QWidget* shown = root.sheetHost()->currentKind() ? static_cast<QWidget*>(root.sheetHost())
                                                         : root.findChild<StockEditorOverlay*>();
        QVERIFY(shown != nullptr);
        QVERIFY(shown->isAncestorOf(QApplication::focusWidget()));
        RailItem* lots = root.rail()->item(AppSection::Lots);
        QVERIFY(!lots->isEnabled());
        QVERIFY(!root.screen()->isEnabled());
        QVERIFY(QAccessible::queryAccessibleInterface(lots)->state().disabled);
        QVERIFY(!QAccessible::queryAccessibleInterface(lots)->state().focusable ||
                QAccessible::queryAccessibleInterface(lots)->state().disabled);

        QSet<QWidget*> visited;
        // Thirty presses forward, then thirty back. A ring with fewer stops is gone round
        // completely, so leaving it at either end would be caught.
        for (const Qt::KeyboardModifiers way : {Qt::NoModifier, Qt::ShiftModifier}) {
            for (int press = 0; press < 30; ++press) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, way);
                QWidget* focused = QApplication::focusWidget();
                QVERIFY2(focused != nullptr && shown->isAncestorOf(focused),
                         qPrintable(QStringLiteral("press %1 left the sheet for %2")
                                        .arg(press)
                                        .arg(focused ? focused->objectName() : QStringLiteral("nothing"))));
                visited.insert(focused);
                // What is typed goes to the sheet, never to the screen behind.
                QTest::keyClick(focused, Qt::Key_7);
            }
        }
        // Without this a focus stuck on a single control would pass the loop above.
        QVERIFY(visited.size() >= 2);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(root.sheetHost()->currentKind(), std::nullopt);
        // The overlay may be deleted on closing or just hidden; either counts as closed.
        QTRY_VERIFY(!root.findChild<StockEditorOverlay*>() || !root.findChild<StockEditorOverlay*>()->isVisible());
        QCOMPARE(QApplication::focusWidget(), control);
        QVERIFY(lots->isEnabled());
        QVERIFY(root.screen()->isEnabled());
        QCOMPARE(store.state(), before);
    }
};

QTEST_MAIN(TestSheets)
#include "TestSheets.moc"
