// The automation screen on real widgets: the counts and lists it shows, the settings its controls
// write, the rule list's actions, the stock editor over the window, the bot token's way into the
// credential store, and the AI check through the screen against a model server on loopback.

#include "FakeAIServer.h"
#include "FakeTelegram.h"
#include "InMemoryKeychain.h"
#include "ManualClock.h"
#include "StateFixtures.h"
#include "StoreTestHarness.h"

#include "channels/AIConnectionCheck.h"
#include "channels/OutsideChannels.h"
#include "live/LiveSession.h"
#include "marketplace/Keychain.h"
#include "model/Fmt.h"
#include "screens/automation/AIAssistantCard.h"
#include "screens/automation/AutoDeliveryCard.h"
#include "screens/automation/AutoRaiseCard.h"
#include "screens/automation/AutoReplyCard.h"
#include "screens/automation/AutomationConfirmSheet.h"
#include "screens/automation/AutomationLogCard.h"
#include "screens/automation/AutomationLogRow.h"
#include "screens/automation/AutomationRuleRow.h"
#include "screens/automation/AutomationRulesCard.h"
#include "screens/automation/AutomationStatusCard.h"
#include "screens/automation/AutomationView.h"
#include "screens/automation/AwayReplyCard.h"
#include "screens/automation/KeyQueueRow.h"
#include "screens/automation/NotificationsCard.h"
#include "screens/editors/StockEditorSheet.h"
#include "theme/Badge.h"
#include "theme/MiniSwitch.h"
#include "theme/ScreenHeader.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"
#include "widgets/FilledLineEdit.h"
#include "widgets/FilledTextEdit.h"
#include "widgets/SegmentedChoice.h"
#include "widgets/SettingStepper.h"
#include "widgets/StatusPill.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QHelpEvent>

#include <functional>
#include <memory>

using namespace std::chrono_literals;

using ReadFlag = std::function<bool(const Settings&)>;
using ReadText = std::function<QString(const Settings&)>;
// A data column is stored and fetched by its meta-type, so these std::function aliases are
// declared before a test uses them as columns. The macro has to stand at global scope, which is
// why the aliases are outside the unnamed namespace below.
Q_DECLARE_METATYPE(ReadFlag)
Q_DECLARE_METATYPE(ReadText)
Q_DECLARE_METATYPE(ThemeColor)
using FieldOf = std::function<FilledLineEdit*(AutomationView&)>;
// A row cannot hold a pointer to the field, because the rows are built before the view exists. It
// holds a function instead, and the test calls it once its own view is up.
Q_DECLARE_METATYPE(FieldOf)

namespace {

// The moment at which each Screen's clock starts. Log times and the expected "since" times are
// worked out from it, so a test that moves the clock must add the same amount to what it expects.
const QDateTime kNow(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

// The two flags decide what the screen makes of a lot: autoDelivery gives it a row on the key
// issuing card, active puts it in the raising card's count. The other values are the same for
// every lot, so tests tell lots apart by id and title.
Lot lot(const QString& id, const QString& title, bool autoDelivery, bool active = true)
{
    Lot l;
    l.id = id;
    l.node = QStringLiteral("81");
    l.game = QStringLiteral("Steam");
    l.title = title;
    l.price = 100;
    l.amount = 1;
    l.active = active;
    l.autoDelivery = autoDelivery;
    l.raisedAt = QStringLiteral("2026-03-01T09:00:00Z");
    l.createdAt = QStringLiteral("2026-02-01T09:00:00Z");
    return l;
}

// The reply is built from the match, so rules with different phrases also differ in their answers.
// The defaults give an enabled rule that answers more than once with a 15 minute cooldown; a test
// passes only what it needs to differ.
Rule rule(const QString& id, const QString& match, bool enabled = true, bool onlyFirst = false, qint64 cooldown = 15)
{
    Rule r;
    r.id = id;
    r.match = match;
    r.reply = QStringLiteral("Ответ на ") + match;
    r.enabled = enabled;
    r.onlyFirst = onlyFirst;
    r.cooldownMin = cooldown;
    return r;
}

// Counts back from kNow, so entry(5, ...) is stamped 11:55 UTC on 1 March. The entry carries no
// dialog node and no order id; tests that need a row to open something build their LogEntry in
// full.
LogEntry entry(int minutesAgo, const QString& kind, const QString& text)
{
    return LogEntry{Fmt::isoString(kNow.addSecs(-60 * minutesAgo)), kind, text};
}

// The state most tests start from, and its numbers are repeated in their expectations. Two of
// three lots are active (p1 is not), two are marked for key issuing (k1 and k2), and two of three
// rules are enabled (r2-200 is not). Changing one of these shifts the texts the tests compare
// with.
AppState automationState()
{
    AppState state = AppState::empty();
    state.lots = {lot("k1", "Ключ Cyberpunk", true), lot("p1", "Аккаунт", false, false),
                  lot("k2", "Ключ Elden Ring", true)};
    // Five keys already issued and two still queued for k1. The entry "old" below belongs to no
    // lot, yet its seven issued keys count, which makes the total 5 + 7 = 12. k2 has no entry at
    // all and must show as zero keys.
    state.stock.insert(QStringLiteral("k1"), Stock{5, {QStringLiteral("AAA"), QStringLiteral("BBB")}});
    state.stock.insert(QStringLiteral("old"), Stock{7, {}});
    state.rules = {rule("r1-100", "цена"), rule("r2-200", "привет", false, true, 60), rule("r3-300", "гарантия")};
    state.autoLog = {entry(5, "raise", "Поднято 2 лотов"), entry(30, "delivery", "Ключ выдан")};
    state.settings.autobump.enabled = true;
    state.settings.autoresponder.enabled = false;
    state.settings.autodelivery.enabled = true;
    return state;
}

// One automation screen with everything it stands on, built anew by each test that uses it. The
// view is shown, made the active window and waited for, because the tests send real clicks, move
// the focus and ask what is visible.
struct Screen {
    explicit Screen(AppState state) : clock(kNow), store(std::move(state))
    {
        view = std::make_unique<AutomationView>(store);
        view->resize(1100, 900);
        view->show();
        QApplication::setActiveWindow(view.get());
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }
    // The view holds on to the store, so it has to go first. Some tests reset the view themselves
    // to see what its end brings about; a second reset of an empty pointer does nothing.
    ~Screen() { view.reset(); }

    // The cards lie in a scroll area and may be outside the part on show, so the widget is
    // scrolled into view before the click. With no position given, the click lands on the widget's
    // centre.
    void click(QWidget* widget)
    {
        view->scrollArea()->ensureWidgetVisible(widget);
        QTest::mouseClick(widget, Qt::LeftButton);
    }
    void clickSwitch(MiniSwitch* toggle)
    {
        view->scrollArea()->ensureWidgetVisible(toggle);
        QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
    }

    // Members are built in this order and destroyed in reverse. The data home, the credential
    // store and the clock are in place before the store is constructed and outlive it, and the
    // view comes last because it is made from the store. Keep the order when adding a member.
    TemporaryDataHome home;
    InMemoryKeychain keychain;
    ManualClock clock;
    StoreTestHarness store;
    std::unique_ptr<AutomationView> view;
};

// Types `text` as key presses that carry the characters (the test library's own typing takes
// only Latin-1).
void typeText(QWidget* widget, const QString& text)
{
    // The character travels as the event's text while the key code stays unknown, which is enough
    // for an editor that inserts text. One click is sent for each UTF-16 unit, so the Cyrillic
    // used here goes in letter by letter.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Reads the card as a person would, one "title = count" string for each row on show. For
// automationState() that is "Ключ Cyberpunk = 2 кл." followed by "Ключ Elden Ring = 0 кл.".
QStringList visibleKeyRows(const AutomationView& view)
{
    QStringList rows;
    // Rows the card has hidden are skipped. Asking for visibility relative to the card leaves out
    // whether the window itself is on screen, and a row that is merely scrolled out of sight still
    // counts.
    for (KeyQueueRow* row : view.deliveryCard()->rows())
        if (row->isVisibleTo(view.deliveryCard()))
            rows.append(row->title()->text() + QStringLiteral(" = ") + row->count()->text());
    return rows;
}

}  // namespace

// The tests share no objects: each builds the store and view it needs, so they can run alone or in
// any order. A change reaches the state at once but the file only later, so tests that read the
// file move the virtual clock by 200 ms first.
class TestAutomationView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void headerSaysWhereTheWorkHappens()
    {
        Screen s(automationState());
        auto* header = s.view->findChild<ScreenHeader*>();
        QVERIFY(header);
        QCOMPARE(header->title(), QStringLiteral("Автоматизация"));
        QCOMPARE(header->subtitle(),
                 QStringLiteral("Поднятие лотов, автоответы и выдача работают локально на этом компьютере"));
    }

    // Each card's switch writes its flag and saves; the header pills follow the three flags.
    void cardSwitchesWriteTheirFlags_data()
    {
        QTest::addColumn<QString>("switchName");
        QTest::addColumn<QString>("pillName");
        using Read = ReadFlag;
        // The row brings its own way to read the flag, so one test body can put the same question
        // to the live state and to the saved file. The lambda is wrapped in Read because the type
        // streamed into a row must be exactly the type of its column.
        QTest::addColumn<Read>("read");
        QTest::newRow("raising") << "autoRaiseSwitch"
                                 << "pillAutoRaise" << Read([](const Settings& s) { return s.autobump.enabled; });
        QTest::newRow("responder") << "autoReplySwitch"
                                   << "pillAutoReply"
                                   << Read([](const Settings& s) { return s.autoresponder.enabled; });
        QTest::newRow("key issuing") << "autoDeliverySwitch"
                                     << "pillAutoDelivery"
                                     << Read([](const Settings& s) { return s.autodelivery.enabled; });
        // An empty pill name marks a switch that has no pill in the header, and the test then
        // leaves the pill check out.
        QTest::newRow("away") << "awayReplySwitch"
                              << "" << Read([](const Settings& s) { return s.afk.enabled; });
        QTest::newRow("ai") << "aiSwitch"
                            << "" << Read([](const Settings& s) { return s.ai.enabled; });
        QTest::newRow("notifications") << "notificationsSwitch"
                                       << "" << Read([](const Settings& s) { return s.notifications; });
        QTest::newRow("greeting") << "autoReplyGreeting"
                                  << "" << Read([](const Settings& s) { return s.autoresponder.firstMessage; });
        QTest::newRow("sound") << "notificationsSound"
                               << "" << Read([](const Settings& s) { return s.sound; });
    }
    void cardSwitchesWriteTheirFlags()
    {
        QFETCH(QString, switchName);
        QFETCH(QString, pillName);
        QFETCH(ReadFlag, read);
        Screen s(automationState());
        auto* toggle = s.view->findChild<StyledButton*>(switchName);
        QVERIFY(toggle);
        const bool before = read(s.store.state().settings);
        QCOMPARE(toggle->isChecked(), before);
        // Two clicks, there and back, so the test works whatever the flag starts as. Raising
        // starts on and goes off, then on; the responder starts off and goes on, then off. State,
        // switch and pill must agree after both.
        for (bool expected : {!before, before}) {
            s.click(toggle);
            QCOMPARE(read(s.store.state().settings), expected);
            QCOMPARE(toggle->isChecked(), expected);
            if (!pillName.isEmpty())
                QCOMPARE(s.view->findChild<StatusPill*>(pillName)->isOn(), expected);
        }
        // The save is due after the virtual delay, and the file is then polled for in real time.
        // It must hold the value after the second click, not the one in between.
        s.clock.advance(200ms);
        QTRY_VERIFY(savedStateFile().has_value());
        QCOMPARE(read(savedStateFile()->settings), before);
    }

    void countsFollowTheState()
    {
        Screen s(automationState());
        // Follows the cards through a chain of changes with the same view. The r2-200 rule is off,
        // so the card says 2 of 3; deleting the enabled r1-100 lowers both numbers and gives 1 of
        // 2. Switching p1 on raises the active lots from 2 to 3.
        QCOMPARE(s.view->replyCard()->ruleCount()->text(), QStringLiteral("Правил: 2 из 3"));
        QCOMPARE(s.view->raiseCard()->activeCount()->text(), QStringLiteral("2 активных лотов"));
        // The dash means no run is known yet. The fixture's lots carry a raisedAt and its log has
        // a "raise" entry from five minutes ago, and neither of them counts as a last run here.
        QCOMPARE(s.view->raiseCard()->lastRun()->text(), QStringLiteral("—"));
        s.store.toggleLot(QStringLiteral("p1"));
        QCOMPARE(s.view->raiseCard()->activeCount()->text(), QStringLiteral("3 активных лотов"));
        s.store.deleteRule(QStringLiteral("r1-100"));
        QCOMPARE(s.view->replyCard()->ruleCount()->text(), QStringLiteral("Правил: 1 из 2"));
        s.view->raiseCard()->raiseNow()->click();
        QCOMPARE(s.store.toast(), std::optional<QString>(QStringLiteral("Поднято лотов: 3")));
        // Just now is "только что", never "только что назад".
        QCOMPARE(s.view->raiseCard()->lastRun()->text(), QStringLiteral("только что"));
        // The new entry goes to the front of the log, so the first row shows it. Its wording bends
        // the noun to the number ("3 лота"), while the notice above uses the fixed form "лотов:
        // 3".
        QCOMPARE(s.view->logCard()->rows().first()->text()->text(), QStringLiteral("Поднято 3 лота вручную"));
    }

    void keyIssuingRows_data()
    {
        QTest::addColumn<QList<Lot>>("lots");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("none marked") << QList<Lot>{lot("a", "Аккаунт", false)} << QStringList{};
        // The stock of automationState() stays in place under these lots, which is where the two
        // keys for k1 come from. Lot x has no stock entry and still gets a row, with zero keys.
        QTest::newRow("queue and no entry")
            << QList<Lot>{lot("k1", "Ключ Cyberpunk", true), lot("x", "Без очереди", true)}
            << QStringList{"Ключ Cyberpunk = 2 кл.", "Без очереди = 0 кл."};
        QList<Lot> six;
        for (int i = 1; i <= 6; ++i)
            six.append(lot(QStringLiteral("s%1").arg(i), QStringLiteral("Лот %1").arg(i), true));
        // The unmarked lot lands between the second and third marked ones. If the limit of four
        // were applied before the filter, only "Лот 1" to "Лот 3" would be left, so this row pins
        // the order: filter first, then cut.
        six.insert(2, lot("off", "Не для выдачи", false));
        QTest::newRow("six marked show the first four")
            << six << QStringList{"Лот 1 = 0 кл.", "Лот 2 = 0 кл.", "Лот 3 = 0 кл.", "Лот 4 = 0 кл."};
    }
    void keyIssuingRows()
    {
        QFETCH(QList<Lot>, lots);
        QFETCH(QStringList, rows);
        AppState state = automationState();
        state.lots = lots;
        Screen s(state);
        QCOMPARE(visibleKeyRows(*s.view), rows);
        // The placeholder text and the rows exclude each other: it shows exactly when no lot is
        // marked for issuing.
        QCOMPARE(s.view->deliveryCard()->emptyText()->isVisibleTo(s.view.get()), rows.isEmpty());
        // Issued keys count over every stock entry, lots on the list or not.
        QCOMPARE(s.view->deliveryCard()->deliveredText()->text(), QStringLiteral("Выдано всего: 12 ключей"));
        for (KeyQueueRow* row : s.view->deliveryCard()->rows()) {
            if (!row->isVisibleTo(s.view.get()))
                continue;
            // A count text starts with the digit 0 only when the count is zero, since 10 or 20
            // begin with another digit. An empty queue is red and any other is green.
            const bool none = row->count()->text().startsWith(u'0');
            QCOMPARE(row->count()->tint(), ThemeColor(none ? Palette::Role::red : Palette::Role::green));
        }
    }

    void noStockAtAllIssuedNothing()
    {
        // The rows come from the lots and only the numbers come from the stock. Clearing the stock
        // therefore keeps both rows and turns their counts, and the total issued, into zero.
        AppState state = automationState();
        state.stock.clear();
        Screen s(state);
        QCOMPARE(s.view->deliveryCard()->deliveredText()->text(), QStringLiteral("Выдано всего: 0 ключей"));
        QCOMPARE(visibleKeyRows(*s.view), (QStringList{"Ключ Cyberpunk = 0 кл.", "Ключ Elden Ring = 0 кл."}));
    }

    void logShowsTheSixNewest()
    {
        AppState state = automationState();
        state.autoLog.clear();
        const QStringList kinds = {"raise",     "delivery", "autoreply", "error", "raise",
                                   "something", "raise",    "raise",     "raise", "raise"};
        // The entries run from newest to oldest: "запись 0" is 10 minutes old and "запись 9" is
        // 100. The sixth has a kind the card does not know and must still be listed.
        for (int i = 0; i < kinds.size(); ++i)
            state.autoLog.append(entry(10 * (i + 1), kinds[i], QStringLiteral("запись %1").arg(i)));
        Screen s(state);
        const auto rows = s.view->logCard()->rows();
        QStringList shown;
        for (AutomationLogRow* row : rows)
            if (row->isVisibleTo(s.view.get()))
                shown.append(row->text()->text());
        QCOMPARE(shown, (QStringList{"запись 0", "запись 1", "запись 2", "запись 3", "запись 4", "запись 5"}));
        QCOMPARE(rows[0]->age()->text(), Fmt::ago(state.autoLog[0].at));
        AppState shorter = s.store.state();
        shorter.autoLog = shorter.autoLog.mid(0, 1);
        // The list of rows was taken before this change and is used after it. The test relies on
        // the card keeping its row widgets and hiding the ones it has no entry for; a card that
        // rebuilt its rows would leave these pointers dangling.
        s.store.replaceState(shorter);
        QCOMPARE(rows[1]->isVisibleTo(s.view.get()), false);
    }

    void logKindsHaveTheirSymbols_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<ThemeColor>("tint");
        QTest::newRow("raise") << "raise"
                               << "arrow.up.circle.fill" << ThemeColor(Palette::Role::green);
        QTest::newRow("delivery") << "delivery"
                                  << "key.fill" << ThemeColor(Palette::Role::blue);
        QTest::newRow("autoreply") << "autoreply"
                                   << "wand.and.stars" << ThemeColor(Palette::Role::amber);
        QTest::newRow("error") << "error"
                               << "info.circle.fill" << ThemeColor(Palette::Role::textMuted);
        // Kinds are matched exactly, so a capital letter already makes "Raise" unknown. Unknown
        // kinds share the muted information symbol with "error".
        QTest::newRow("unknown") << "Raise"
                                 << "info.circle.fill" << ThemeColor(Palette::Role::textMuted);
    }
    void logKindsHaveTheirSymbols()
    {
        QFETCH(QString, kind);
        QFETCH(QString, icon);
        QFETCH(ThemeColor, tint);
        QCOMPARE(AutomationLogCard::iconFor(kind), icon);
        QCOMPARE(AutomationLogCard::tintFor(kind), tint);
    }

    // Steppers move by their step, never past their bounds, and write the setting at once.
    void steppers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<bool>("plus");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<QString>("label");
        // The rows fix step and range for each stepper: the interval moves by 30 within 30 to 720,
        // the jitter by 15 within 0 to 600, the cooldown by 5 up to 240. Steps are added to the
        // value as it stands, without snapping to a grid: 7 becomes 12, and an interval of 5,
        // below its range, becomes 35. A step that overshoots is cut, so 590 + 15 gives 600.
        QTest::newRow("interval up") << "autoRaiseInterval" << qint64(240) << true << qint64(270) << "270 мин";
        QTest::newRow("interval at the top") << "autoRaiseInterval" << qint64(720) << true << qint64(720) << "720 мин";
        QTest::newRow("interval at the bottom") << "autoRaiseInterval" << qint64(30) << false << qint64(30) << "30 мин";
        QTest::newRow("interval below the range") << "autoRaiseInterval" << qint64(5) << true << qint64(35) << "35 мин";
        QTest::newRow("jitter down") << "autoRaiseJitter" << qint64(60) << false << qint64(45) << "± 45 сек";
        QTest::newRow("jitter at zero") << "autoRaiseJitter" << qint64(0) << false << qint64(0) << "± 0 сек";
        QTest::newRow("jitter near the top") << "autoRaiseJitter" << qint64(590) << true << qint64(600) << "± 600 сек";
        QTest::newRow("cooldown off the grid") << "autoReplyCooldown" << qint64(7) << true << qint64(12) << "12 мин";
        QTest::newRow("cooldown at the top") << "autoReplyCooldown" << qint64(240) << true << qint64(240) << "240 мин";
    }
    void steppers()
    {
        QFETCH(QString, name);
        QFETCH(qint64, start);
        QFETCH(bool, plus);
        QFETCH(qint64, expected);
        QFETCH(QString, label);
        AppState state = automationState();
        // All three settings get the start value, so the test need not know which one the named
        // stepper edits. The other two may end up outside their own range, which does not matter
        // because only the named one is checked.
        state.settings.autobump.intervalMin = start;
        state.settings.autobump.jitterSec = start;
        state.settings.autoresponder.cooldownMin = start;
        Screen s(state);
        auto* stepper = s.view->findChild<SettingStepper*>(name);
        QVERIFY(stepper);
        StyledButton* button = plus ? stepper->plusButton() : stepper->minusButton();
        // At a bound there is nothing to click. The value must then be unchanged, and the last
        // check makes sure that the button really was disabled rather than the step simply being
        // skipped.
        if (button->isEnabled())
            s.click(button);
        QCOMPARE(stepper->value(), expected);
        QCOMPARE(stepper->text(), label);
        const Settings& settings = s.store.state().settings;
        const qint64 stored = name == u"autoRaiseInterval" ? settings.autobump.intervalMin
                              : name == u"autoRaiseJitter" ? settings.autobump.jitterSec
                                                           : settings.autoresponder.cooldownMin;
        QCOMPARE(stored, expected);
        // At a bound the button that would leave the range cannot be pressed.
        if (expected == start)
            QVERIFY(!button->isEnabled());
    }

    void textFieldsWriteTheirSettings_data()
    {
        QTest::addColumn<QString>("name");
        using Read = ReadText;
        QTest::addColumn<Read>("read");
        QTest::newRow("working from") << "autoReplyFrom"
                                      << Read([](const Settings& s) { return s.autoresponder.workingFrom; });
        QTest::newRow("working to") << "autoReplyTo"
                                    << Read([](const Settings& s) { return s.autoresponder.workingTo; });
        QTest::newRow("away from") << "awayFrom" << Read([](const Settings& s) { return s.afk.from; });
        QTest::newRow("away to") << "awayTo" << Read([](const Settings& s) { return s.afk.to; });
        QTest::newRow("ai url") << "aiUrl" << Read([](const Settings& s) { return s.ai.url; });
        QTest::newRow("ai model") << "aiModel" << Read([](const Settings& s) { return s.ai.model; });
        // The chat id is kept in the channel field the state has always used for it.
        QTest::newRow("chat id") << "telegramChatId"
                                 << Read([](const Settings& s) { return s.notifications_channel.discord; });
    }
    void textFieldsWriteTheirSettings()
    {
        QFETCH(QString, name);
        QFETCH(ReadText, read);
        // The same path for all seven fields: the field shows the setting, typing changes the
        // setting while the field still has the focus, and the saved file follows after the delay.
        Screen s(automationState());
        auto* field = s.view->findChild<FilledLineEdit*>(name);
        QVERIFY(field);
        QCOMPARE(field->text(), read(s.store.state().settings));
        s.view->scrollArea()->ensureWidgetVisible(field);
        field->setFocus();
        field->selectAll();
        // "9:3x" is no valid time, and the time fields must store it exactly as typed. Their text
        // is neither checked nor tidied on the way to the state, so a half-typed time survives as
        // well.
        QTest::keyClicks(field, QStringLiteral("9:3x"));
        QCOMPARE(read(s.store.state().settings), QStringLiteral("9:3x"));
        QCOMPARE(field->text(), QStringLiteral("9:3x"));
        s.clock.advance(200ms);
        QTRY_VERIFY(savedStateFile().has_value());
        QCOMPARE(read(savedStateFile()->settings), QStringLiteral("9:3x"));
        // A change from elsewhere shows once the field is left.
        field->clearFocus();
        // Every setting the rows name is changed at once, so whichever field this row tests has
        // something new to show. The focus was cleared first because a field being edited keeps
        // the user's own text.
        s.store.editSettings([](Settings& st) {
            st.autoresponder.workingFrom = st.autoresponder.workingTo = st.afk.from = st.afk.to = st.ai.url =
                st.ai.model = st.notifications_channel.discord = QStringLiteral("elsewhere");
        });
        QCOMPARE(field->text(), QStringLiteral("elsewhere"));
    }

    // The greeting and the message that carries the keys are edited on their cards.
    void automaticTextsWriteTheirSettings()
    {
        Screen s(automationState());
        QPlainTextEdit* greeting = s.view->replyCard()->greetingText()->editor();
        QCOMPARE(greeting->toPlainText(), QStringLiteral("Здравствуйте, {username}! Я на связи и скоро отвечу."));
        s.view->scrollArea()->ensureWidgetVisible(greeting);
        greeting->setFocus();
        // The first typed character replaces the selected default text. Without the selection the
        // new words would be mixed into the old ones and the exact comparison would fail.
        greeting->selectAll();
        typeText(greeting, QStringLiteral("Привет"));
        QCOMPARE(s.store.state().settings.autoresponder.greeting, QStringLiteral("Привет"));
        QPlainTextEdit* message = s.view->deliveryCard()->messageText()->editor();
        QCOMPARE(message->toPlainText(), QStringLiteral("Спасибо за покупку, {username}! Ваш ключ:\n{key}"));
        s.view->scrollArea()->ensureWidgetVisible(message);
        message->setFocus();
        message->selectAll();
        // The braces have to reach the setting untouched: the placeholder is stored as text, and
        // the editor neither fills it in nor escapes it.
        typeText(message, QStringLiteral("Ключ: {key}"));
        QCOMPARE(s.store.state().settings.autodelivery.message, QStringLiteral("Ключ: {key}"));
    }

    // Off and trial are a click; the first switch to "on" in a run asks first and says what will happen.
    void theMasterSwitch()
    {
        // One long walk through the switch, because the question depends on what happened earlier
        // in the run: off to trial, trial to on refused, trial to on confirmed, then off and on
        // again without a question.
        Screen s(automationState());
        SegmentedChoice* picker = s.view->modePicker();
        QCOMPARE(picker->value(), QStringLiteral("off"));
        QCOMPARE(s.view->statusCard()->modeText()->text(), AutomationStatusCard::modeDescription("off"));

        s.click(picker->segment(QStringLiteral("trial")));
        QCOMPARE(s.store.state().settings.automationMode, QStringLiteral("trial"));
        QCOMPARE(s.store.state().settings.automationSince, std::optional<QString>(Fmt::isoString(kNow)));
        QCOMPARE(picker->value(), QStringLiteral("trial"));
        QVERIFY(s.view->statusCard()->modeText()->text().startsWith(QStringLiteral("Пробный режим")));

        // Time moves on by a minute so that the two possible start times can be told apart: 12:00
        // if the switch to "on" keeps the start set by the trial, 12:01 if it sets a new one.
        s.clock.advance(60s);
        s.click(picker->segment(QStringLiteral("on")));
        AutomationConfirmSheet* sheet = s.view->confirmSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->text()->text(), QStringLiteral("Tarvello будет сам отвечать покупателям и выдавать ключи на "
                                                       "FunPay, пока программа запущена и подключена."));
        QCOMPARE(QApplication::focusWidget(), sheet->cancelButton());  // the safe choice first
        QTest::keyClick(sheet->cancelButton(), Qt::Key_Escape);
        QTRY_VERIFY(!s.view->confirmSheet());
        QCOMPARE(s.store.state().settings.automationMode, QStringLiteral("trial"));
        // The click on "on" must not stick when the question is refused. The picker shows the mode
        // held in the settings, not the segment last pressed.
        QCOMPARE(picker->value(), QStringLiteral("trial"));

        s.click(picker->segment(QStringLiteral("on")));
        QVERIFY(s.view->confirmSheet());
        QTest::mouseClick(s.view->confirmSheet()->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(!s.view->confirmSheet());
        QCOMPARE(s.store.state().settings.automationMode, QStringLiteral("on"));
        // From trial to on the orders that count still start where the switch first went on.
        QCOMPARE(s.store.state().settings.automationSince, std::optional<QString>(Fmt::isoString(kNow)));
        QCOMPARE(picker->value(), QStringLiteral("on"));

        s.click(picker->segment(QStringLiteral("off")));
        QCOMPARE(s.store.state().settings.automationMode, QStringLiteral("off"));
        s.click(picker->segment(QStringLiteral("on")));
        QVERIFY(!s.view->confirmSheet());  // asked once in the run
        QCOMPARE(s.store.state().settings.automationMode, QStringLiteral("on"));
        // Going through "off" ends the earlier period, so switching on again starts a new one at
        // the current virtual time, 60 seconds after kNow.
        QCOMPARE(s.store.state().settings.automationSince, std::optional<QString>(Fmt::isoString(kNow.addSecs(60))));
        s.clock.advance(200ms);
        QCOMPARE(savedStateFile()->settings.automationMode, QStringLiteral("on"));
    }

    void statusShowsTodayAndThePausedDialogs()
    {
        AppState state = automationState();
        state.chats = {Chat{QStringLiteral("n1"), QStringLiteral("Kirill"), QStringLiteral("#112233"), true,
                            QStringLiteral("buyer"), {}, {}, {}, {}, 0, false}};
        // The second node matches no chat in the state, so the card has no name to show for it. It
        // must still get a button, or that dialog could not be resumed from here.
        state.pausedChats = {QStringLiteral("n1"), QStringLiteral("gone")};
        // How the five entries are counted: the greeting and the plain reply make 2 replies, the
        // issued key makes 1 delivery, and the entry whose text starts with "Проба:" goes to the
        // trial counts as 1 reply and 0 deliveries. The last entry is from 27 February and falls
        // outside today.
        state.autoLog = {entry(1, "autoreply", "Приветствие · Kirill"), entry(2, "autoreply", "Проба: Приветствие · A"),
                         entry(3, "delivery", "Выдано 1 ключ по заказу #A"), entry(4, "autoreply", "Автоответ"),
                         LogEntry{QStringLiteral("2026-02-27T12:00:00Z"), QStringLiteral("autoreply"), "вчерашний"}};
        Screen s(state);
        AutomationStatusCard* card = s.view->statusCard();
        QCOMPARE(card->countsText()->text(), QStringLiteral("Сегодня: 2 автоответа · 1 выдача · проба: 1 и 0"));
        const QList<StyledButton*> paused = card->pausedButtons();
        QCOMPARE(paused.size(), 2);
        QCOMPARE(paused[0]->text(), QStringLiteral("Kirill"));
        QCOMPARE(paused[1]->text(), QStringLiteral("gone"));  // a dialog no longer listed, by its node
        QVERIFY(!card->pausedEmpty()->isVisibleTo(card));
        // Pressing a paused dialog's button takes it off the list in the state, and the card
        // rebuilds its buttons from what is left. The old button pointers must not be used after
        // this.
        s.click(paused[0]);
        QCOMPARE(s.store.state().pausedChats, QStringList{"gone"});
        QCOMPARE(card->pausedButtons().size(), 1);
    }

    void aLogEntryOpensWhatItNames_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("orderId");
        QTest::addColumn<int>("section");
        // The order id decides where the entry leads. With a node alone the dialog opens; with
        // both, the order wins even though the dialog is named too.
        QTest::newRow("a dialog") << "n1" << "" << int(AppSection::Chats);
        QTest::newRow("an order") << "n1" << "ORD1" << int(AppSection::Orders);
    }
    void aLogEntryOpensWhatItNames()
    {
        QFETCH(QString, node);
        QFETCH(QString, orderId);
        QFETCH(int, section);
        AppState state = sampleState();
        state.autoLog = {
            LogEntry{Fmt::isoString(kNow), QStringLiteral("delivery"), QStringLiteral("Выдано"), node, orderId},
            entry(5, "raise", "Поднято 2 лотов")};
        Screen s(state);
        // Starts from the automation section, so the section checked below can only have come from
        // opening the entry.
        s.store.select(AppSection::Auto);
        AutomationLogRow* row = s.view->logCard()->rows().at(0);
        AutomationLogRow* plain = s.view->logCard()->rows().at(1);
        QVERIFY(row->focusPolicy() & Qt::TabFocus);
        QCOMPARE(plain->focusPolicy(), Qt::NoFocus);  // names nothing, opens nothing
        s.view->scrollArea()->ensureWidgetVisible(row);
        // The entry is opened from the keyboard alone. A row that names something can take the
        // focus and answers to Return, and a row that names nothing stays out of the tab order.
        row->setFocus(Qt::TabFocusReason);
        QTest::keyClick(row, Qt::Key_Return);
        QCOMPARE(int(s.store.section()), section);
        if (orderId.isEmpty()) {
            QCOMPARE(s.store.selectedChat(), std::optional<QString>(node));
            QVERIFY(!s.store.showOrder());
        } else {
            QCOMPARE(s.store.showOrder()->id, orderId);
        }
    }

    void awayTextAndProviderWriteTheirSettings()
    {
        Screen s(automationState());
        QPlainTextEdit* text = s.view->awayCard()->text()->editor();
        s.view->scrollArea()->ensureWidgetVisible(text);
        text->setFocus();
        // Nothing is selected before typing, unlike in the other text tests, so the exact
        // comparison also requires the away text to start out empty.
        typeText(text, QStringLiteral("Сплю"));
        QCOMPARE(s.store.state().settings.afk.text, QStringLiteral("Сплю"));
        SegmentedChoice* provider = s.view->aiCard()->provider();
        QCOMPARE(provider->value(), QStringLiteral("ollama"));
        s.click(provider->segment(QStringLiteral("openai")));
        QCOMPARE(s.store.state().settings.ai.provider, QStringLiteral("openai"));
        QVERIFY(provider->segment(QStringLiteral("openai"))->isChecked());
        QVERIFY(!provider->segment(QStringLiteral("ollama"))->isChecked());
        // Clicking the chosen segment again keeps it chosen.
        s.click(provider->segment(QStringLiteral("openai")));
        QVERIFY(provider->segment(QStringLiteral("openai"))->isChecked());
        QCOMPARE(s.store.state().settings.ai.provider, QStringLiteral("openai"));
    }

    void ruleRowsShowTheirRules()
    {
        Screen s(automationState());
        // The rows stand in the order of the rules in the state, so index 1 is r2-200, the one
        // rule in the fixture that is disabled, limited to the first message and has a cooldown of
        // its own.
        const auto rows = s.view->rulesCard()->rows();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[1]->match()->text(), QStringLiteral("привет"));
        QVERIFY(!rows[1]->enabledSwitch()->isOn());
        QVERIFY(rows[1]->firstOnly()->isVisibleTo(rows[1]));
        QVERIFY(!rows[0]->firstOnly()->isVisibleTo(rows[0]));
        QCOMPARE(rows[1]->cooldown()->text(), QStringLiteral("60 мин"));
    }

    // Phrases cut to fit their column show in full as a tooltip; phrases that fit have none.
    void cutPhrasesShowInFullAsATooltip()
    {
        AppState state = automationState();
        const QString longMatch = QStringLiteral("ключ не работает|не активируется|уже активирован|ошибка активации");
        state.rules[0].match = longMatch;
        Screen s(state);
        const auto rows = s.view->rulesCard()->rows();
        const auto tooltipOf = [](QWidget* label) {
            // An earlier tooltip does not vanish at once, so the helper waits for it to go. If it
            // stays, the helper returns a text that matches no expectation, so an old tooltip
            // cannot be taken for the new one.
            QToolTip::hideText();
            if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
                return QStringLiteral("(an earlier tooltip stayed)");
            // Sends the event that resting the pointer on the label would cause, without waiting
            // for the hover delay. An empty result means the label showed no tooltip.
            QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), label->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(label, &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QVERIFY(rows[0]->match()->isElided());
        QCOMPARE(tooltipOf(rows[0]->match()), longMatch);
        QVERIFY(!rows[1]->match()->isElided());
        QCOMPARE(tooltipOf(rows[1]->match()), QString());
    }

    // The switch saves the rule inverted and shows the rule notice every time.
    void ruleSwitchSavesTheRule()
    {
        Screen s(automationState());
        // The notice has the same text both times, so the store's current text cannot show that a
        // second one was raised. The spy is emptied before each click and must have caught a
        // signal after it.
        QSignalSpy toasts(&s.store, &AppStore::toastChanged);
        // The switch is fetched once and clicked twice, so saving a rule has to update the
        // existing row and not replace it. The rule starts disabled, which is why the first click
        // is expected to turn it on.
        MiniSwitch* toggle = s.view->rulesCard()->rows()[1]->enabledSwitch();
        for (bool expected : {true, false}) {
            toasts.clear();
            s.clickSwitch(toggle);
            QCOMPARE(s.store.state().rules[1].enabled, expected);
            QCOMPARE(s.store.state().rules[1].id, QStringLiteral("r2-200"));
            QCOMPARE(s.store.state().rules.size(), 3);
            QCOMPARE(s.store.toast(), std::optional<QString>(QStringLiteral("Правило автоответчика сохранено")));
            QVERIFY(!toasts.isEmpty());
            QCOMPARE(toggle->isOn(), expected);
        }
        QCOMPARE(s.view->replyCard()->ruleCount()->text(), QStringLiteral("Правил: 2 из 3"));
    }

    void editOpensTheEditorWithTheRule()
    {
        Screen s(automationState());
        s.click(s.view->rulesCard()->rows()[2]->editButton());
        QVERIFY(s.store.showRuleEditor());
        // The whole rule is compared, so the editor must get every field of the row's rule and not
        // just its id.
        QCOMPARE(s.store.editingRule(), std::optional<Rule>(s.store.state().rules[2]));
    }

    void newRuleButtonsOpenABlankRule_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("rules card") << "rulesNew";
        QTest::newRow("auto-responder card") << "autoReplyAddRule";
    }
    void newRuleButtonsOpenABlankRule()
    {
        QFETCH(QString, button);
        Screen s(automationState());
        s.click(s.view->findChild<StyledButton*>(button));
        QVERIFY(s.store.showRuleEditor());
        QVERIFY(s.store.editingRule().has_value());
        // Both buttons must hand over the same blank: no id yet, empty texts, already enabled,
        // answering every time, with a cooldown of 15 minutes.
        const Rule blank = *s.store.editingRule();
        QCOMPARE(blank.id, QString());
        QVERIFY(blank.enabled);
        QCOMPARE(blank.match, QString());
        QCOMPARE(blank.reply, QString());
        QVERIFY(!blank.onlyFirst);
        QCOMPARE(blank.cooldownMin, qint64(15));
    }

    // "Удалить" removes every rule that shares the id, and the list follows.
    void deleteRemovesEveryRuleWithTheId()
    {
        AppState state = automationState();
        // A second rule with the id of the first makes four rows. Deleting through the first row
        // must take both away and leave two, with r2-200 moving up to the front.
        state.rules.append(rule("r1-100", "дубль"));
        Screen s(state);
        QCOMPARE(s.view->rulesCard()->rows().size(), 4);
        QSignalSpy toasts(&s.store, &AppStore::toastChanged);
        s.view->rulesCard()->rows()[0]->deleteAction()->trigger();
        QCOMPARE(s.store.state().rules.size(), 2);
        QCOMPARE(s.store.state().rules[0].id, QStringLiteral("r2-200"));
        QCOMPARE(s.store.state().rules[1].id, QStringLiteral("r3-300"));
        QVERIFY(toasts.isEmpty());
        // Removed row widgets may stay among the card's children until the event loop has run, so
        // the count is retried. Looking for children rather than asking rows() shows that the
        // widgets themselves are gone.
        QTRY_COMPARE(s.view->rulesCard()->findChildren<AutomationRuleRow*>().size(), 2);
        QCOMPARE(s.view->rulesCard()->rows()[0]->match()->text(), QStringLiteral("привет"));
        s.clock.advance(200ms);
        QTRY_VERIFY(savedStateFile().has_value());
        QCOMPARE(savedStateFile()->rules.size(), 2);
    }

    void theMenuOffersDelete()
    {
        Screen s(automationState());
        AutomationRuleRow* row = s.view->rulesCard()->rows()[0];
        s.click(row->menuButton());
        QTRY_VERIFY(row->menu()->isVisible());
        QCOMPARE(row->menu()->actions().size(), 1);
        QCOMPARE(row->menu()->actions().first()->text(), QStringLiteral("Удалить"));
        row->menu()->close();
    }

    // "Отправить тест" sends the test message with the token and chat id typed on the card, and
    // the card says what came of it: green when delivered, red with the reason when not.
    void sendTestShowsTheOutcome_data()
    {
        QTest::addColumn<bool>("rightToken");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<ThemeColor>("tint");
        QTest::newRow("delivered") << true << "Отправлено в Telegram" << ThemeColor(Palette::Role::green);
        QTest::newRow("wrong token") << false << "Telegram: неверный токен (401)" << ThemeColor(Palette::Role::red);
    }
    void sendTestShowsTheOutcome()
    {
        QFETCH(bool, rightToken);
        QFETCH(QString, expected);
        QFETCH(ThemeColor, tint);
        FakeTelegram telegram;
        qputenv("TARVELLO_TELEGRAM_ORIGIN", telegram.origin().toUtf8());
        Screen s(automationState());
        // The session and the channels are made from the screen's store and are declared after it,
        // so they are destroyed before it.
        LiveSession session(s.store);
        OutsideChannels channels(s.store, session);
        NotificationsCard* card = s.view->notificationsCard();
        QVERIFY(!card->status()->isVisibleTo(card));

        s.view->scrollArea()->ensureWidgetVisible(card->botToken());
        card->botToken()->setFocus();
        QTest::keyClicks(card->botToken(), rightToken ? telegram.token : QStringLiteral("1:wrong"));
        card->chatId()->setFocus();  // leaving the token field stores it
        QTest::keyClicks(card->chatId(), QString::number(telegram.chatId));
        s.click(card->sendTest());
        QTRY_COMPARE(card->status()->text(), expected);
        QVERIFY(card->status()->isVisibleTo(card));
        QCOMPARE(card->status()->tint(), tint);
        // The server lists only the messages it accepted. With the wrong token the list stays
        // empty, which shows that the red line is not hiding a message that was sent after all.
        QCOMPARE(telegram.texts(),
                 rightToken ? QStringList{QStringLiteral("Tarvello: тестовое уведомление")} : QStringList{});
        qunsetenv("TARVELLO_TELEGRAM_ORIGIN");
    }

    // "+" opens the stock editor over the window for that lot; its buttons and Escape close it.
    void plusOpensTheStockEditor()
    {
        Screen s(automationState());
        // The second row belongs to k2, the lot without a stock entry, so the editor must also
        // open for a lot that has never had keys.
        KeyQueueRow* row = s.view->deliveryCard()->rows()[1];
        s.click(row->addButton());
        QCOMPARE(s.view->stockLot()->id, QStringLiteral("k2"));
        StockEditorSheet* sheet = s.view->stockEditor();
        QVERIFY(sheet);
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->lot().id, QStringLiteral("k2"));
        // Escape goes to whatever holds the focus, not to the sheet by name. The test therefore
        // also requires the editor to have taken the focus when it opened.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!s.view->stockLot().has_value());
        QVERIFY(!s.view->stockEditor());

        s.click(s.view->deliveryCard()->rows()[0]->addButton());
        // The view stops reporting the editor as soon as it closes, while the widget itself is
        // deleted a little later. The guarded pointer turns null at that moment, so the test can
        // wait for it without touching a dead object.
        QPointer<StockEditorSheet> again = s.view->stockEditor();
        QTest::keyClicks(again->keys()->editor(), QStringLiteral("CCC"));
        s.click(again->addButton());
        // The new key joins the end of the queue behind the two already there, and the row's count
        // goes from 2 to 3.
        QCOMPARE(s.store.state().stock.value(QStringLiteral("k1")).keys,
                 (QStringList{QStringLiteral("AAA"), QStringLiteral("BBB"), QStringLiteral("CCC")}));
        QVERIFY(!s.view->stockLot().has_value());
        QTRY_VERIFY(again.isNull());
        QCOMPARE(visibleKeyRows(*s.view).first(), QStringLiteral("Ключ Cyberpunk = 3 кл."));
    }

    void theStockEditorGoesWithTheScreen()
    {
        Screen s(automationState());
        s.click(s.view->deliveryCard()->rows()[0]->addButton());
        QPointer<StockEditorSheet> sheet = s.view->stockEditor();
        QVERIFY(sheet);
        // The editor lies over the window but must belong to the screen. Destroying the view with
        // the editor open has to delete the editor in the same step, hence no waiting in the check
        // that follows.
        s.view.reset();
        QVERIFY(sheet.isNull());
    }

    // A secret typed in its masked field lands in the credential store, never in the state file:
    // the bot token and the key of an OpenAI-compatible server.
    void secretsGoToTheCredentialStore_data()
    {
        QTest::addColumn<FieldOf>("field");
        QTest::addColumn<QString>("account");
        QTest::newRow("bot token") << FieldOf([](AutomationView& v) { return v.notificationsCard()->botToken(); })
                                   << Keychain::telegramBotTokenAccount;
        QTest::newRow("AI key") << FieldOf([](AutomationView& v) { return v.aiCard()->apiKey(); }) << "ai_api_key";
    }
    void secretsGoToTheCredentialStore()
    {
        QFETCH(FieldOf, field);
        QFETCH(QString, account);
        Screen s(automationState());
        FilledLineEdit* edit = field(*s.view);
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        s.view->scrollArea()->ensureWidgetVisible(edit);
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("123:secret"));
        // Return commits the secret while the focus stays in the field; leaving the field or
        // destroying the card are the other ways, which other tests cover.
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_COMPARE(s.keychain.items.value(account), QStringLiteral("123:secret"));
        // Asks for a save outright, so that there is a file to search even if storing a secret
        // causes no save of its own.
        s.store.persist();
        s.clock.advance(200ms);
        QTRY_VERIFY(savedStateFile().has_value());
        QCOMPARE(savedStateFile()->settings.notifications_channel.telegram, QString());
        QFile file(s.home.stateFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Searches the raw bytes, which finds the secret under any key of the file and not just in
        // the one field compared above.
        QVERIFY(!file.readAll().contains("123:secret"));
    }

    void theAIKeyComesFromTheCredentialStore()
    {
        // Built by hand instead of through Screen, because the key must already be in the
        // credential store when the view is constructed, and Screen creates both in one go.
        TemporaryDataHome home;
        InMemoryKeychain keychain;
        keychain.items.insert(QStringLiteral("ai_api_key"), QStringLiteral("sk-stored"));
        StoreTestHarness store(automationState());
        AutomationView view(store);
        QTRY_COMPARE(view.aiCard()->apiKey()->text(), QStringLiteral("sk-stored"));
    }

    // A secret still being typed when the screen goes is not lost: the bot token and the AI key.
    void secretTypedLastIsSavedWhenTheScreenGoes_data() { secretsGoToTheCredentialStore_data(); }
    void secretTypedLastIsSavedWhenTheScreenGoes()
    {
        QFETCH(FieldOf, field);
        QFETCH(QString, account);
        Screen s(automationState());
        FilledLineEdit* edit = field(*s.view);
        // Keys that reach the field without it ever having the focus: no leaving it saves them, only
        // the card going does.
        QTest::keyClicks(edit, QStringLiteral("late"));
        QCOMPARE(edit->text(), QStringLiteral("late"));
        // Writing on every key would store half-typed secrets, so nothing may have been stored
        // yet. Destroying the view is then the last chance to keep the text.
        QVERIFY(!s.keychain.items.contains(account));  // not at every key
        s.view.reset();
        QTRY_COMPARE(s.keychain.items.value(account), QStringLiteral("late"));
    }

    void botTokenComesFromTheCredentialStore_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("inState");
        QTest::addColumn<QString>("shown");
        QTest::newRow("stored token") << "111:stored"
                                      << ""
                                      << "111:stored";
        // An older state file still carrying the token: it moves to the credential store.
        QTest::newRow("token in an old state") << ""
                                               << "222:old"
                                               << "222:old";
    }
    void botTokenComesFromTheCredentialStore()
    {
        QFETCH(QString, stored);
        QFETCH(QString, inState);
        QFETCH(QString, shown);
        AppState state = automationState();
        state.settings.notifications_channel.telegram = inState;
        TemporaryDataHome home;
        InMemoryKeychain keychain;
        // An empty column stands for a credential store without the item, not for an item holding
        // an empty token.
        if (!stored.isEmpty())
            keychain.items.insert(Keychain::telegramBotTokenAccount, stored);
        StoreTestHarness store(state);
        AutomationView view(store);
        QTRY_COMPARE(view.notificationsCard()->botToken()->text(), shown);
        // For the token from an old state this is the move itself: the value must now be in the
        // credential store, and the check below requires the field in the state to be emptied. For
        // a token already stored, both checks confirm that nothing changed.
        QCOMPARE(keychain.items.value(Keychain::telegramBotTokenAccount), shown);
        QCOMPARE(store.state().settings.notifications_channel.telegram, QString());
    }

    // The check goes through the screen to the stored address, whatever the provider.
    void checkThroughTheScreen_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<ThemeColor>("tint");
        QTest::newRow("ollama, two models")
            << "ollama" << 200 << "OK, доступно моделей: 2" << ThemeColor(Palette::Role::green);
        QTest::newRow("openai asks the same path")
            << "openai" << 200 << "OK, доступно моделей: 2" << ThemeColor(Palette::Role::green);
        QTest::newRow("not found") << "ollama" << 404 << "Сервер ответил ошибкой" << ThemeColor(Palette::Role::amber);
    }
    void checkThroughTheScreen()
    {
        QFETCH(QString, provider);
        QFETCH(int, status);
        QFETCH(QString, expected);
        QFETCH(ThemeColor, tint);
        FakeAIServer server;
        server.answer(status, FakeAIServer::models(2));
        AppState state = automationState();
        state.settings.ai.provider = provider;
        // The stored address ends in a slash on purpose. The path the server sees must still be
        // "/api/tags", with no doubled slash from joining the two.
        state.settings.ai.url = server.address() + QStringLiteral("/");
        state.settings.ai.model = QStringLiteral("llama3.2");
        Screen s(state);
        TextLabel* line = s.view->aiCard()->status();
        QVERIFY(!line->isVisibleTo(s.view.get()));
        s.click(s.view->aiCard()->checkButton());
        // The progress text must appear within the click itself. The answer can only arrive once
        // the event loop runs again, so this comparison does not race with it.
        QCOMPARE(line->text(), AIConnectionCheck::kChecking);
        QVERIFY(line->isVisibleTo(s.view.get()));
        QTRY_COMPARE(s.view->aiStatus(), expected);
        QCOMPARE(line->text(), expected);
        QCOMPARE(line->tint(), tint);
        QCOMPARE(server.paths(), QStringList{QStringLiteral("/api/tags")});
        QCOMPARE(s.store.state().settings.ai.provider, provider);
    }

    void aLateAnswerFindsNoScreen()
    {
        FakeAIServer server;
        server.setHolding(true);
        AppState state = automationState();
        state.settings.ai.url = server.address();
        Screen s(state);
        // A full copy of the state, compared at the end, so that a change to any field by a check
        // that outlived its screen would show.
        const AppState before = s.store.state();
        s.view->checkAI();
        // Waits until the server holds the request, so that the view is destroyed in the middle of
        // a check and not before it has started. The short wait after the reset lets events left
        // in the queue run against the destroyed screen.
        QTRY_COMPARE(server.heldCount(), 1);
        s.view.reset();
        QTest::qWait(0);
        QCOMPARE(s.store.state(), before);
    }

    // Every control a keyboard can reach says what it is.
    void everyControlHasAName()
    {
        Screen s(automationState());
        for (QWidget* widget : s.view->findChildren<QWidget*>()) {
            // Only widgets that can be reached with Tab are checked. Scroll bars, scroll areas and
            // menus are passed over, since they are containers or helpers and not controls of the
            // screen.
            if (!(widget->focusPolicy() & Qt::TabFocus) || widget->inherits("QScrollBar") ||
                widget->inherits("QScrollArea") || widget->inherits("QMenu"))
                continue;
            // The message gives the class and the object name of the offending widget, because the
            // loop covers the whole screen and the line alone would not say which control lacks a
            // name.
            QVERIFY2(!widget->accessibleName().isEmpty(),
                     qPrintable(widget->metaObject()->className() + QStringLiteral(" ") + widget->objectName()));
        }
    }
};

// Supplies main() with an application object and runs the private slots, pairing each test with
// the function of the same name ending in "_data". The generated file is included below because
// the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TestAutomationView)
#include "TestAutomationView.moc"
