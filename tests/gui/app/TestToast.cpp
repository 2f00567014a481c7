// The toast in the window: shown at the top centre when the store notifies, replaced at once by a
// newer notice, and gone 2.6 seconds after the last one, all in virtual time.

#include "ManualClock.h"
#include "StateFixtures.h"
#include "StoreTestHarness.h"

#include "app/RootView.h"
#include "app/ToastPresenter.h"
#include "theme/Palette.h"
#include "theme/ToastView.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

struct ToastFixture {
    ToastFixture() : store(AppState::empty())
    {
        root = std::make_unique<RootView>(store);
        root->resize(1440, 900);
        root->show();
        QVERIFY(QTest::qWaitForWindowExposed(root.get()));
    }

    ToastPresenter& presenter() const { return *root->toast(); }
    ToastView& view() const { return *root->toast()->view(); }

    ManualClock clock;
    TemporaryDataHome home;
    StoreTestHarness store;
    std::unique_ptr<RootView> root;
};

} // namespace

class TestToast : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsWhatTheStoreNotifies()
    {
        ToastFixture f;
        QVERIFY(!f.presenter().isPresented());
        QVERIFY(!f.view().isVisible());

        f.store.notify(QStringLiteral("Шаблон сохранён"), QStringLiteral("text.badge.checkmark"), Tint::amber);
        QVERIFY(f.presenter().isPresented());
        QVERIFY(f.view().isVisible());
        QCOMPARE(f.view().text(), QStringLiteral("Шаблон сохранён"));
        QCOMPARE(f.view().icon(), QStringLiteral("text.badge.checkmark"));
        QCOMPARE(f.view().tint().color(), Palette::amber());

        // Once it has slid in, the bubble rests 12 points below the top edge, centred.
        QTRY_COMPARE(f.view().opacity(), 1.0);
        const QRectF bubble = f.view().bubbleRect().translated(f.view().pos());
        QCOMPARE(qRound(bubble.top()), 12);
        QVERIFY(qAbs(bubble.center().x() - 720) <= 1);
        // Above everything else in the window (and never in the pointer's way).
        QCOMPARE(f.root->children().last(), &f.view());
        QVERIFY(f.view().testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void hidesAfterTwoPointSixSeconds()
    {
        ToastFixture f;
        f.store.notify(QStringLiteral("Поднято лотов: 3"), QStringLiteral("arrow.up.circle.fill"), Tint::green);
        f.clock.advance(2599ms);
        QVERIFY(f.presenter().isPresented());
        f.clock.advance(1ms);
        QVERIFY(!f.presenter().isPresented());
        QVERIFY(!f.store.toast().has_value());
        // It leaves by sliding up and fading; then it is gone.
        QTRY_VERIFY(!f.view().isVisible());
        QVERIFY(f.view().geometry().bottom() <= 12);
    }

    void newerNoticeReplacesAndRestartsTheTimer()
    {
        ToastFixture f;
        f.store.notify(QStringLiteral("Первое"), QStringLiteral("key.fill"), Tint::green);
        f.clock.advance(1000ms);
        f.store.notify(QStringLiteral("Второе"), QStringLiteral("percent"), Tint::red);
        // Text, icon and tint switch at once, with no exit and re-entry in between.
        QCOMPARE(f.view().text(), QStringLiteral("Второе"));
        QCOMPARE(f.view().icon(), QStringLiteral("percent"));
        QCOMPARE(f.view().tint().color(), Palette::red());
        QVERIFY(f.presenter().isPresented());

        f.clock.advance(1600ms);  // 2.6 s after the first: still shown
        QVERIFY(f.presenter().isPresented());
        QCOMPARE(f.view().text(), QStringLiteral("Второе"));
        f.clock.advance(1000ms);  // 2.6 s after the second
        QVERIFY(!f.presenter().isPresented());
    }

    void sameTextStillRestartsTheTimer()
    {
        ToastFixture f;
        f.store.notify(QStringLiteral("Цена сохранена на FunPay"), QStringLiteral("checkmark.circle.fill"), Tint::green);
        f.clock.advance(2000ms);
        f.store.notify(QStringLiteral("Цена сохранена на FunPay"), QStringLiteral("checkmark.circle.fill"), Tint::green);
        f.clock.advance(2000ms);
        QVERIFY(f.presenter().isPresented());
        f.clock.advance(600ms);
        QVERIFY(!f.presenter().isPresented());
    }

    void accentTintFollowsTheAccount()
    {
        ToastFixture f;
        f.store.editSettings([](Settings& settings) { settings.accent = QStringLiteral("rose"); });
        f.store.notify(QStringLiteral("Правило автоответчика сохранено"), QStringLiteral("wand.and.stars"),
                       f.store.accountAccent());
        QCOMPARE(f.view().tint().color(), QColor(0xE8, 0x61, 0x8C));
    }

    void staysCentredWhenTheWindowResizes()
    {
        ToastFixture f;
        f.store.notify(QStringLiteral("Ответ на отзыв отправлен"), QStringLiteral("star.bubble.fill"), Tint::amber);
        QTRY_COMPARE(f.view().opacity(), 1.0);
        f.root->resize(1200, 800);
        QVERIFY(qAbs(QRectF(f.view().geometry()).center().x() - 600) <= 1);
    }
};

QTEST_MAIN(TestToast)
#include "TestToast.moc"
