// The settings screen on real widgets: the account card, the key field with its prefill, reveal
// and paste, the connection status for every mode, a whole connection through the window against
// the fake marketplace and back to the demo, and the appearance, notification and data settings,
// each saved as soon as it changes.

#include "ManualClock.h"
#include "StateFixtures.h"
#include "StoreTestHarness.h"
#include "StoreTestLive.h"
#include "UrlCatcher.h"

#include "app/RootView.h"
#include "screens/chats/ChatListModel.h"
#include "screens/chats/ChatListPane.h"
#include "screens/chats/ChatsView.h"
#include "screens/settings/SettingsAboutCard.h"
#include "screens/settings/SettingsAccentSwatch.h"
#include "screens/settings/SettingsAccountCard.h"
#include "screens/settings/SettingsAppearanceCard.h"
#include "screens/settings/SettingsConnectionCard.h"
#include "screens/settings/SettingsDataCard.h"
#include "screens/settings/SettingsNotificationsCard.h"
#include "screens/settings/SettingsSpinner.h"
#include "screens/settings/SettingsTextField.h"
#include "screens/settings/SettingsView.h"
#include "storage/Storage.h"
#include "theme/Badge.h"
#include "theme/MiniSwitch.h"
#include "theme/StyledButton.h"
#include "theme/SymbolView.h"
#include "theme/TextLabel.h"
#include "widgets/SegmentedChoice.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Screen starts its ManualClock from this instant, and savedSettings() then moves that clock by
// hand, so the delayed save needs no real waiting.
const QDateTime kNow(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
// The key Screen puts in the keychain when storedKey is true. The prefill tests compare the field
// with this constant, so both sides have to use the same one.
const QString kKey = QStringLiteral("a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d6");

// Starts from AppState::empty() and fills in just what the account card shows. The three lots and
// the one order are default-built because only their number counts: accountCard() expects the
// cells "3" and "1". The mode is not set here; modeBadge() sets it for its own rows.
AppState accountState()
{
    AppState state = AppState::empty();
    state.account.id = 31337;
    state.account.username = QStringLiteral("ёжик_shop");
    state.account.displayName = QStringLiteral("Ёжик Shop");
    state.account.verified = true;
    // 4.875 has an exact binary form, so the two-decimal text tells rounding from cutting off: the
    // card has to show 4.88, while truncation would give 4.87.
    state.account.rating = 4.875;
    state.account.reviews = 212;
    state.account.balance = 12450;
    state.account.frozen = 800;
    state.lots = {Lot{}, Lot{}, Lot{}};
    state.orders = {Order{}};
    return state;
}

// A store with its settings screen, shown offscreen, on an in-memory credential store.
struct Screen {
    // The store is initialised from the state before the body runs. The body then stores the key
    // and builds the view, in that order, so the view can find the key as soon as it looks for
    // one.
    explicit Screen(AppState state = accountState(), bool storedKey = false) : store(std::move(state))
    {
        // The name has to be the one the screen reads, and the same one under which a successful
        // sign-in stores its key; wholeConnectionThroughTheWindow() looks there.
        if (storedKey)
            keychain.items.insert(QStringLiteral("golden_key"), kKey);
        show();
    }

    // Stands for one visit to the screen. Calling it again replaces the view but keeps the store
    // and the keychain, which is how a second visit is tested.
    void show()
    {
        // The new view is built before the assignment destroys the previous one, so on a second
        // call two views share the store for a moment. After that, pointers to the old view's
        // widgets are dangling.
        view = std::make_unique<SettingsView>(store);
        view->resize(1200, 900);
        view->show();
        // Keyboard focus belongs to the active window. Without this, setFocus() in the keyboard
        // tests would not give a button or field the real focus.
        QApplication::setActiveWindow(view.get());
        // A failing QVERIFY here returns from show() and not from the test that called it. The
        // failure is recorded, but the test goes on with its next line.
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }

    // Looks the card up through the current view on each call. After show() has run again, call
    // this again and do not reuse a pointer fetched earlier.
    SettingsConnectionCard* connection() const { return view->connectionCard(); }
    // Turns a hidden label into an empty string, so the tables can write "no status" as "".
    // Visibility is asked relative to the view, which makes the answer independent of whether the
    // window itself is on screen.
    QString status() const
    {
        TextLabel* label = connection()->statusLabel();
        return label->isVisibleTo(view.get()) ? label->text() : QString();
    }
    // The state file as a save 150 ms after the last change leaves it.
    Settings savedSettings()
    {
        // Has to come before the file is read: the save waits for the clock, not for real time. If
        // no state file can be read, the caller gets the settings of a default-built AppState, so
        // a comparison fails instead of an empty optional being dereferenced.
        clock.advance(150ms);
        return savedStateFile().value_or(AppState()).settings;
    }

    // The order of these members matters. They are built from top to bottom, so the clock, the
    // data folder and the keychain exist before the store. They are destroyed in reverse, so the
    // view goes first, while the store it refers to is still alive.
    ManualClock clock{kNow};
    TemporaryDataHome home;
    InMemoryKeychain keychain;
    StoreTestHarness store;
    std::unique_ptr<SettingsView> view;
};

// The clipboard takes ownership of the data. Pass an object made with new, and neither delete it
// nor use it afterwards.
void setClipboard(QMimeData* data)
{
    QGuiApplication::clipboard()->setMimeData(data);
}

// Stands for the desktop's file manager: records the folders it is asked to open.
}  // namespace

// QtTest runs the private slots as tests. A slot ending in _data fills a table, and the slot of
// the same name then runs once per row, reading the row with QFETCH. Tests that need a screen
// build their own, so the state of one does not reach the next; the clipboard is shared by the
// whole process and is reset in cleanup().
class TestSettingsView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this after each test function, and after each row of a table, also when the
    // test failed. Otherwise what paste() put on the clipboard would still be there for the tests
    // that follow.
    void cleanup() { QGuiApplication::clipboard()->clear(); }

    // --- account ------------------------------------------------------------------------------

    void accountCard()
    {
        Screen screen;
        SettingsAccountCard* card = screen.view->accountCard();
        QCOMPARE(card->nameLabel()->text(), QStringLiteral("Ёжик Shop"));
        QVERIFY(card->verifiedSeal()->isVisibleTo(card));
        QCOMPARE(card->handleLabel()->text(), QStringLiteral("@ёжик_shop · ID 31337"));
        QCOMPARE(card->ratingLabel()->text(), QStringLiteral("4.88 · 212 отзывов"));
        QStringList cells;
        for (TextLabel* value : card->cellValues())
            cells << value->text();
        // The cells stand in a fixed order: balance, frozen sum, number of lots, number of orders.
        // With accountState() that is 12450, 800, three lots and one order. Comparing whole lists
        // also catches a missing or an extra cell.
        QCOMPARE(cells, (QStringList{"12 450 ₽", "800 ₽", "3", "1"}));
        // The initial is the first letter in upper case, for Cyrillic too: "ёжик_shop" gives "Ё".
        // An empty name gives an empty string and must not read a first character that is not
        // there.
        QCOMPARE(SettingsAccountCard::initials(QStringLiteral("ёжик_shop")), QStringLiteral("Ё"));
        QCOMPARE(SettingsAccountCard::initials(QString()), QString());

        // Replaces the state under a card that is already shown. The same card pointer is used
        // afterwards, so this passes only if the card follows the store and does not read the
        // account just once.
        AppState unverified = accountState();
        unverified.account.verified = false;
        screen.store.replaceState(unverified);
        QVERIFY(!card->verifiedSeal()->isVisibleTo(card));
    }

    void modeBadge_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tint");

        // Tells modeBadge() whether to call goLive(). The badge depends on both the mode of the
        // data and the connection, so the same mode "live" appears once with true and once with
        // false and gives different texts.
        QTest::addColumn<bool>("connected");
        QTest::newRow("demo") << "demo"
                              << "демо"
                              << "amber" << false;
        QTest::newRow("live") << "live"
                              << "live"
                              << "green" << true;
        QTest::newRow("empty counts as live") << ""
                                              << "live"
                                              << "green" << true;
        // The comparison with "demo" is exact and case-sensitive. "Demo" with a capital letter and
        // the empty mode both fall on the live side.
        QTest::newRow("unknown counts as live") << "Demo"
                                                << "live"
                                                << "green" << true;
        // An earlier session's data at a start that has not connected does not pass for connected.
        QTest::newRow("live data, not connected") << "live"
                                                  << "Не подключено · данные прошлого сеанса"
                                                  << "amber" << false;
    }

    // The mode goes into the state before the screen is built, while goLive() is called after it.
    // The connected rows therefore also check that an existing badge changes along with the store.
    void modeBadge()
    {
        QFETCH(QString, mode);
        QFETCH(QString, text);
        QFETCH(QString, tint);
        QFETCH(bool, connected);
        AppState state = accountState();
        state.mode = mode;
        Screen screen(state);
        if (connected)
            screen.store.goLive();
        Badge* badge = screen.view->accountCard()->modeBadge();
        QCOMPARE(badge->text(), text);
        // Live data without a connection is not the demo either.
        const QString paragraph = screen.view->connectionCard()->modeLabel()->text();
        // Together the two checks separate three cases. Mode "demo" opens with the first phrase;
        // other data without a connection opens with the second; connected data opens with
        // neither. The badge and this paragraph have to agree on which case it is.
        QCOMPARE(paragraph.startsWith(QStringLiteral("Демо-режим")), mode == u"demo");
        QCOMPARE(paragraph.startsWith(QStringLiteral("Не подключено")), mode != u"demo" && !connected);
        QCOMPARE(badge->tint(), ThemeColor::named(tint));
        // Only the tint tells the cases apart; the badge stays unfilled in all of them.
        QVERIFY(!badge->filled());
    }

    // --- the key field ------------------------------------------------------------------------

    void prefill_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("nothing stored: the field stays empty") << false;
        QTest::newRow("a stored key fills the field, hidden") << true;
    }

    // Runs once with an empty keychain and once with kKey in it. The echo mode and the names are
    // the same in both rows: the key is hidden from the start, not just after it has been filled
    // in.
    void prefill()
    {
        QFETCH(bool, stored);
        Screen screen(accountState(), stored);
        SettingsTextField* field = screen.connection()->keyField();
        // This pass of the event loop serves the empty row as well: text that arrived late would
        // have its chance to appear before the comparison.
        QCoreApplication::processEvents();  // the in-memory store answers at once
        QCOMPARE(field->text(), stored ? kKey : QString());
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        QCOMPARE(field->accessibleName(), QStringLiteral("golden_key"));
        QCOMPARE(field->placeholderText(), QStringLiteral("golden_key"));
    }

    // Follows one card through a prefill, an edit and a hide and show, and then a fresh view on
    // the same store. What the user typed has to survive the first part, and nothing of it may
    // reach the second.
    void prefillNeverReplacesWhatTheUserTyped()
    {
        Screen screen(accountState(), true);
        SettingsTextField* field = screen.connection()->keyField();
        // Waits for the first prefill before clearing it. That proves the key can be read, so the
        // later check cannot pass merely because reading never worked.
        QVERIFY(StoreTestLive::spinUntil([&] { return field->text() == kKey; }));
        field->clear();
        QTest::keyClicks(field, QStringLiteral("typed"));
        // Hiding and showing the same card runs its show handling again without building a new
        // field, so "typed" is still in place when the card decides whether to read the key.
        screen.connection()->hide();
        screen.connection()->show();  // shown again: the field is not empty, so nothing is read
        QCoreApplication::processEvents();
        QCOMPARE(field->text(), QStringLiteral("typed"));

        // A new visit starts empty and hidden, and is prefilled again.
        screen.connection()->setRevealKey(true);
        // Builds a new view on the same keychain. The old card was left with its key revealed, so
        // the hidden echo mode checked below shows that revealing belongs to one visit and is not
        // carried over.
        screen.show();
        // The field has to be fetched again: show() destroyed the earlier view, and with it the
        // widget that the first pointer refers to.
        SettingsTextField* fresh = screen.connection()->keyField();
        QCOMPARE(fresh->echoMode(), QLineEdit::Password);
        QVERIFY(StoreTestLive::spinUntil([&] { return fresh->text() == kKey; }));
    }

    // Goes there and back by two routes: the mouse reveals the key and the keyboard hides it
    // again. The symbol shows what a click would do, so it is "eye" while the key is hidden and
    // "eye.slash" while it can be read.
    void revealToggles()
    {
        Screen screen(accountState(), true);
        SettingsConnectionCard* card = screen.connection();
        QCOMPARE(card->revealButton()->symbol(), QStringLiteral("eye"));
        QTest::mouseClick(card->revealButton(), Qt::LeftButton);
        QVERIFY(card->revealKey());
        QCOMPARE(card->keyField()->echoMode(), QLineEdit::Normal);
        QCOMPARE(card->revealButton()->symbol(), QStringLiteral("eye.slash"));
        QVERIFY(!card->revealButton()->accessibleName().isEmpty());
        card->revealButton()->setFocus(Qt::TabFocusReason);
        // A button reacts to Space when the key is released. keyClick() sends both the press and
        // the release, so this counts as one complete click.
        QTest::keyClick(card->revealButton(), Qt::Key_Space);
        QCOMPARE(card->keyField()->echoMode(), QLineEdit::Password);
    }

    void paste_data()
    {
        // A clipboard without text and a clipboard with empty text are different states, which the
        // text column alone could not express. Both have to leave the field as it was; "kept" is
        // what paste() writes there first.
        QTest::addColumn<bool>("hasText");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("expected");

        // The leading spaces and the closing newline belong to the check. The button must put the
        // whole line in the field, without trimming it or picking the key out of it.
        const QString line = QStringLiteral("  Cookie: golden_key=abc123; PHPSESSID=x\n");
        QTest::newRow("text is taken unchanged") << true << line << line;
        QTest::newRow("no text on the clipboard: nothing happens") << false << QString() << "kept";
        QTest::newRow("empty text: nothing happens") << true << QString() << "kept";
    }

    void paste()
    {
        QFETCH(bool, hasText);
        QFETCH(QString, clipboard);
        QFETCH(QString, expected);
        Screen screen;
        SettingsConnectionCard* card = screen.connection();
        card->keyField()->setText(QStringLiteral("kept"));
        // Has no parent and is never deleted here, because setClipboard() hands it over to the
        // clipboard.
        auto* data = new QMimeData;
        // Without text the data holds just an image type, so the clipboard is not empty and still
        // offers nothing to paste.
        if (hasText)
            data->setText(clipboard);
        else
            data->setData(QStringLiteral("image/png"), QByteArray("\x89PNG"));
        setClipboard(data);
        QTest::mouseClick(card->pasteButton(), Qt::LeftButton);
        QCOMPARE(card->keyField()->text(), expected);
    }

    // Checks the hint twice: as the card shows it for the store's own origin, and as keyHint()
    // builds it for a given one. The first shows that the origin really comes from the store, the
    // second fixes the whole wording.
    void keyHintNamesTheOriginInUse()
    {
        Screen screen;
        const QString hint = screen.connection()->hintLabel()->text();
        QVERIFY2(hint.contains(screen.store.marketplaceOrigin()), qPrintable(hint));
        QVERIFY(hint.endsWith(QStringLiteral("Хранится в системном хранилище паролей.")));
        QVERIFY(!hint.contains(QStringLiteral("Mac")));
        // The origin goes in as given, with its scheme and port, so someone working against a
        // local server is told to look at that server's cookies.
        QCOMPARE(SettingsConnectionCard::keyHint(QStringLiteral("http://127.0.0.1:8080")),
                 QStringLiteral("Ключ берётся из cookie http://127.0.0.1:8080 (DevTools → Application → Cookies → "
                                "golden_key). Хранится в системном хранилище паролей."));
    }

    // --- connection status ----------------------------------------------------------------------

    void connectionStatus_data()
    {
        // The kind travels as an int, which a QtTest column takes as it is; connectionStatus()
        // casts it back.
        QTest::addColumn<int>("mode");  // LiveMode::Kind
        QTest::addColumn<QString>("modeText");
        QTest::addColumn<bool>("failedLogin");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("tint");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("buttonEnabled");
        QTest::addColumn<bool>("spinner");
        QTest::addColumn<bool>("disconnect");

        // The same text that connectionStatus() gives to LoginState::failed(). In the demo row
        // after a failed sign-in the mode carries no text, so the message can come from the login
        // state alone.
        const QString fail = QStringLiteral("FunPay не узнал ключ — проверьте golden_key");
        QTest::newRow("demo") << int(LiveMode::Kind::Demo) << "" << false << ""
                              << "textMuted"
                              << "Войти и синхронизировать" << true << false << false;
        QTest::newRow("demo after a failed sign-in") << int(LiveMode::Kind::Demo) << "" << true << fail << "red"
                                                     << "Войти и синхронизировать" << true << false << false;
        // The one row with the button disabled and the spinner running: a second sign-in cannot be
        // started while the first is under way. The mode text is empty here, so the status text is
        // the card's own.
        QTest::newRow("connecting") << int(LiveMode::Kind::Connecting) << "" << false << "Читаю чаты, лоты и сделки…"
                                    << "textMuted"
                                    << "Войти и синхронизировать" << false << true << false;
        // The mode text is the seller's name, and the card puts "LIVE · " in front of it. This is
        // also the one row that offers a way to disconnect and names the button as a reconnection.
        QTest::newRow("live") << int(LiveMode::Kind::Live) << "TarvelloSeller" << false << "LIVE · TarvelloSeller"
                              << "green"
                              << "Переподключиться" << true << false << true;
        // Sets a failed login and an error mode together, with different texts. The text of the
        // mode has to win over that of the login.
        QTest::newRow("error") << int(LiveMode::Kind::Error) << "Нет соединения с FunPay" << true
                               << "Нет соединения с FunPay"
                               << "red"
                               << "Войти и синхронизировать" << true << false << false;
    }

    // Puts the store straight into each combination without any network. The card exists before
    // both setters are called, so each row also checks that it updates itself.
    void connectionStatus()
    {
        QFETCH(int, mode);
        QFETCH(QString, modeText);
        QFETCH(bool, failedLogin);
        QFETCH(QString, status);
        QFETCH(QString, tint);
        QFETCH(QString, button);
        QFETCH(bool, buttonEnabled);
        QFETCH(bool, spinner);
        QFETCH(bool, disconnect);
        Screen screen;
        if (failedLogin)
            screen.store.setLoginState(
                LoginState::failed(QStringLiteral("FunPay не узнал ключ — проверьте golden_key")));
        screen.store.setLiveMode(LiveMode{LiveMode::Kind(mode), modeText});
        SettingsConnectionCard* card = screen.connection();
        QCOMPARE(screen.status(), status);
        // With no status there is no visible text whose colour could matter, so the tint in the
        // plain demo row is not compared.
        if (!status.isEmpty())
            QCOMPARE(card->statusLabel()->tint(), ThemeColor::named(tint));
        QCOMPARE(card->connectButton()->text(), button);
        QCOMPARE(card->connectButton()->isEnabled(), buttonEnabled);
        QCOMPARE(card->spinner()->isVisibleTo(screen.view.get()), spinner);
        // Visible and spinning are checked apart: a spinner that was hidden but not stopped would
        // pass the line above and still keep its animation going.
        QCOMPARE(card->spinner()->isSpinning(), spinner);
        QCOMPARE(card->disconnectButton()->isVisibleTo(screen.view.get()), disconnect);
        // The paragraph opens with this phrase for the live kind alone. Connecting and failing do
        // not count as live yet.
        QCOMPARE(card->modeLabel()->text().startsWith(QStringLiteral("Живой режим")),
                 LiveMode::Kind(mode) == LiveMode::Kind::Live);
    }

    // --- a whole connection through the window --------------------------------------------------

    void wholeConnectionThroughTheWindow()
    {
        StoreTestLive live;
        // Chosen before the window is built, so the settings screen is the first one it creates.
        live.store.select(AppSection::Settings);
        RootView root(live.store);
        root.resize(1280, 860);
        root.show();
        QApplication::setActiveWindow(&root);
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        // The cast gives null if another screen is open. The check that follows then ends the test
        // before the pointer is used.
        auto* view = qobject_cast<SettingsView*>(root.screen());
        QVERIFY(view);
        SettingsConnectionCard* card = view->connectionCard();
        QCOMPARE(view->accountCard()->modeBadge()->text(), QStringLiteral("демо"));

        // Types the key character by character, as a user would. The next line makes sure the
        // whole key arrived, so a later sign-in failure cannot come from lost input.
        QTest::keyClicks(card->keyField(), live.seller.key);
        QCOMPARE(card->keyField()->text(), live.seller.key);
        QTest::mouseClick(card->connectButton(), Qt::LeftButton);
        // The sign-in finishes through the event loop, so the test has to keep the loop turning
        // until the store reports live. The lines below rely on the card being up to date at that
        // moment.
        QVERIFY(StoreTestLive::spinUntil([&] { return live.store.liveMode().isLive(); }));
        QCOMPARE(card->statusLabel()->text(), QStringLiteral("LIVE · TarvelloSeller"));
        QCOMPARE(card->connectButton()->text(), QStringLiteral("Переподключиться"));
        QVERIFY(card->disconnectButton()->isVisibleTo(view));
        QCOMPARE(view->accountCard()->modeBadge()->text(), QStringLiteral("live"));
        QCOMPARE(view->accountCard()->nameLabel()->text(), QStringLiteral("TarvelloSeller"));
        // Signing in also stores the key, under the same name from which a later visit prefills
        // the field.
        QCOMPARE(live.keychain.items.value(QStringLiteral("golden_key")), live.seller.key);
        // Lets pending answers arrive first. A late report that the key was not stored would
        // otherwise show its label only after the check.
        QCoreApplication::processEvents();
        QVERIFY(!card->keyNotStoredLabel()->isVisibleTo(view));

        // The chats screen shows the fake seller's dialogs.
        live.store.select(AppSection::Chats);
        // Changing the section changes what screen() returns, so the screen is fetched anew after
        // each select(). The earlier view and card are not touched again after this point.
        auto* chats = qobject_cast<ChatsView*>(root.screen());
        QVERIFY(chats);
        QStringList names;
        for (int row = 0; row < chats->listPane()->model()->rowCount(); ++row)
            names << chats->listPane()->model()->chatAt(row).name;
        QVERIFY2(names.contains(QStringLiteral("Kirill_PRO")), qPrintable(names.join(u',')));
        // Finding one known name would not be enough: the sizes also have to match, which shows
        // that the seller's dialogs were not simply added to the demo chats.
        QCOMPARE(names.size(), live.seller.dialogs.size());

        // Back on the settings screen, going back to the demo restores it.
        live.store.select(AppSection::Settings);
        view = qobject_cast<SettingsView*>(root.screen());
        QVERIFY(view);
        // Disconnecting takes effect within the click, so the lines below compare at once without
        // turning the event loop.
        QTest::mouseClick(view->connectionCard()->disconnectButton(), Qt::LeftButton);
        QCOMPARE(live.store.liveMode(), LiveMode::demo());
        QCOMPARE(live.store.state().mode, QStringLiteral("demo"));
        QCOMPARE(view->accountCard()->modeBadge()->text(), QStringLiteral("демо"));
        QVERIFY(!view->connectionCard()->disconnectButton()->isVisibleTo(view));
        QCOMPARE(view->connectionCard()->connectButton()->text(), QStringLiteral("Войти и синхронизировать"));
        // Looks at the state itself, because the settings screen is open and no chat list is on
        // display.
        for (const Chat& chat : live.store.state().chats)
            QVERIFY(chat.name != u"Kirill_PRO");
    }

    void wrongKeyShowsTheFailureInRed()
    {
        // Needs neither an active window nor an exposed one: the text is set directly and the
        // click is sent straight to the button, so nothing depends on keyboard focus.
        StoreTestLive live;
        SettingsView view(live.store);
        view.show();
        SettingsConnectionCard* card = view.connectionCard();
        card->keyField()->setText(QStringLiteral("wrongkey"));
        QTest::mouseClick(card->connectButton(), Qt::LeftButton);
        // The refusal comes as an answer from the fake marketplace, so the error appears some
        // turns of the event loop after the click.
        QVERIFY(StoreTestLive::spinUntil([&] { return live.store.liveMode().kind == LiveMode::Kind::Error; }));
        QCOMPARE(card->statusLabel()->text(), QStringLiteral("FunPay не узнал ключ — проверьте golden_key"));
        QCOMPARE(card->statusLabel()->tint(), ThemeColor(Palette::Role::red));
        // The button has to be usable again after a failure, so that the user can correct the key
        // and retry.
        QVERIFY(card->connectButton()->isEnabled());
        // A key that was refused must not be stored, or the next visit would prefill the field
        // with it.
        QVERIFY(live.keychain.items.isEmpty());
    }

    void connectingWithoutASecretServiceSaysTheKeyIsNotKept()
    {
        StoreTestLive live;
        // Set before the sign-in, so that storing the key fails while the connection itself
        // succeeds.
        live.keychain.failing = true;
        SettingsView view(live.store);
        view.show();
        SettingsConnectionCard* card = view.connectionCard();
        card->keyField()->setText(live.seller.key);
        QTest::mouseClick(card->connectButton(), Qt::LeftButton);
        QVERIFY(StoreTestLive::spinUntil([&] { return live.store.liveMode().isLive(); }));
        // A second wait, because the failure to store the key is reported separately from the
        // connection and may come after it. The status stays live meanwhile: a key that cannot be
        // kept does not undo the sign-in.
        QVERIFY(StoreTestLive::spinUntil([&] { return card->keyNotStoredLabel()->isVisibleTo(&view); }));
        QCOMPARE(card->statusLabel()->text(), QStringLiteral("LIVE · TarvelloSeller"));
        // The notice concerns the key of the current connection, so it has to disappear along with
        // that connection.
        live.store.disconnectLive();
        QVERIFY(!card->keyNotStoredLabel()->isVisibleTo(&view));
    }

    // --- appearance -----------------------------------------------------------------------------

    void themeAndAccentAreSavedAtOnce()
    {
        Screen screen;
        SettingsAppearanceCard* card = screen.view->appearanceCard();
        QCOMPARE(card->themePicker()->value(), QStringLiteral("light"));  // no theme stored yet
        QTest::mouseClick(card->themePicker()->segment(QStringLiteral("dark")), Qt::LeftButton);
        // The store has to know the choice right after the click, before any time has passed. The
        // next line then moves the clock and checks that the same value reached the file.
        QCOMPARE(screen.store.state().settings.theme, std::optional<QString>(QStringLiteral("dark")));
        QCOMPARE(screen.savedSettings().theme, std::optional<QString>(QStringLiteral("dark")));
        // The third choice follows the desktop (TestSystemColorScheme); it is stored like the others.
        QCOMPARE(card->themePicker()->segment(QStringLiteral("system"))->text(), QStringLiteral("Как в системе"));
        QTest::mouseClick(card->themePicker()->segment(QStringLiteral("system")), Qt::LeftButton);
        QCOMPARE(screen.savedSettings().theme, std::optional<QString>(QStringLiteral("system")));

        // The swatch is found by its id and not by its position, so a different order in the row
        // does not break the test. The null check before the click covers an id that is gone.
        SettingsAccentSwatch* rose = nullptr;
        for (SettingsAccentSwatch* swatch : card->swatches())
            if (swatch->accentId() == u"rose")
                rose = swatch;
        QVERIFY(rose);
        QTest::mouseClick(rose, Qt::LeftButton);
        QCOMPARE(screen.store.state().settings.accent, QStringLiteral("rose"));
        QCOMPARE(screen.savedSettings().accent, QStringLiteral("rose"));
        QCOMPARE(card->accentName()->text(), QStringLiteral("Розовый"));
        // Exactly the clicked swatch may be marked. This catches both a previous one that stayed
        // checked and a click that marked nothing.
        for (SettingsAccentSwatch* swatch : card->swatches())
            QCOMPARE(swatch->isChecked(), swatch == rose);
        // Choosing the chosen accent again keeps it marked.
        QTest::mouseClick(rose, Qt::LeftButton);
        // A checkable button on its own would switch off at the second click, leaving no swatch
        // marked although the accent is still in force.
        QVERIFY(rose->isChecked());
    }

    void densityAndThresholdAreSavedToo()
    {
        Screen screen;
        SettingsAppearanceCard* appearance = screen.view->appearanceCard();
        QCOMPARE(appearance->densityPicker()->value(), QStringLiteral("comfortable"));
        QTest::mouseClick(appearance->densityPicker()->segment(QStringLiteral("compact")), Qt::LeftButton);
        QCOMPARE(screen.savedSettings().density, QStringLiteral("compact"));

        SettingsTextField* field = screen.view->notificationsCard()->thresholdField();
        QCOMPARE(field->text(), QStringLiteral("1000"));
        field->setFocus();
        // The selection makes the typing replace the old value. Without it the digits would be
        // added to it, for example as "10002500.5".
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("2500.5"));
        // Return is what commits the text; the store is compared only after it.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(screen.store.state().settings.budgetAlert, 2500.5);
        QCOMPARE(screen.savedSettings().budgetAlert, 2500.5);

        // Text that is no number changes nothing and shows the threshold in force.
        field->selectAll();
        // The field holds 2500.5 at this point. The rejected text must neither reach the store nor
        // stay visible, or the screen would show a threshold that does not apply.
        QTest::keyClicks(field, QStringLiteral("lots"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(screen.store.state().settings.budgetAlert, 2500.5);
        QCOMPARE(field->text(), QStringLiteral("2500.5"));
    }

    // Starts from stored values for which the card has no choice. The card has to show that
    // nothing is chosen, and not mark some default the settings do not contain.
    void unknownAccentMarksNoSwatch()
    {
        AppState state = accountState();
        state.settings.accent = QStringLiteral("violet");
        state.settings.theme = QStringLiteral("sepia");
        Screen screen(state);
        SettingsAppearanceCard* card = screen.view->appearanceCard();
        // The number is checked first, because the loop below would also pass on an empty list.
        QCOMPARE(card->swatches().size(), 5);
        for (SettingsAccentSwatch* swatch : card->swatches())
            QVERIFY(!swatch->isChecked());
        QCOMPARE(card->accentName()->text(), QString());
        QCOMPARE(card->themePicker()->value(), QString());
    }

    // Moving with the arrow key also chooses: Right goes from "light" to "dark" and stores it at
    // once, with no extra key to confirm.
    void themePickerFromTheKeyboard()
    {
        Screen screen;
        SegmentedChoice* picker = screen.view->appearanceCard()->themePicker();
        StyledButton* light = picker->segment(QStringLiteral("light"));
        light->setFocus(Qt::TabFocusReason);
        QTest::keyClick(light, Qt::Key_Right);
        QCOMPARE(screen.store.state().settings.theme, std::optional<QString>(QStringLiteral("dark")));
        QVERIFY(picker->segment(QStringLiteral("dark"))->isChecked());
    }

    // --- notifications and data -----------------------------------------------------------------

    void switchesFlipAndSave_data()
    {
        // Holds the object name under which switchesFlipAndSave() finds the switch in the view.
        // Renaming the widget makes findChild() return null and the test stop there.
        QTest::addColumn<QString>("name");
        QTest::newRow("order notifications") << "settingsOrderNotifications";
        QTest::newRow("message sound") << "settingsSound";
    }

    void switchesFlipAndSave()
    {
        QFETCH(QString, name);
        Screen screen;
        auto* toggle = screen.view->findChild<MiniSwitch*>(name);
        QVERIFY(toggle);
        // Both switches start on, so one click has to turn them off. Without this check the saved
        // value below would not prove a change.
        QVERIFY(toggle->isOn());
        QVERIFY(!toggle->accessibleName().isEmpty());
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(!toggle->isOn());
        const Settings saved = screen.savedSettings();
        // Picks the flipped setting first and the untouched one second. For "settingsSound" that
        // means sound is false and notifications is still true, which catches a switch wired to
        // the wrong setting.
        QCOMPARE(name == u"settingsSound" ? saved.sound : saved.notifications, false);
        QCOMPARE(name == u"settingsSound" ? saved.notifications : saved.sound, true);
    }

    // One path through export, cancelled reset, confirmed reset, refused import and accepted
    // import. The steps build on each other: the exported file is the one read back at the end,
    // and the state from before the reset is what it has to restore.
    void dataCard()
    {
        Screen screen;
        SettingsDataCard* card = screen.view->dataCard();
        QCOMPARE(card->pathLabel()->text(), QStringLiteral("Состояние хранится локально: ") + Storage::stateFilePath());

        const QString backup = screen.home.path() + QStringLiteral("/backup.json");
        QString suggested;
        // Takes the place of the file dialog: it records the proposed name and answers with a path
        // in the temporary folder. It captures local variables by reference, so it may be called
        // only while this test is running.
        screen.store.setSavePathChooser([&](const QString& name) {
            suggested = name;
            return backup;
        });
        QTest::mouseClick(card->exportButton(), Qt::LeftButton);
        QCOMPARE(suggested, QStringLiteral("tarvello-backup.json"));
        QVERIFY(QFile::exists(backup));
        QCOMPARE(screen.store.toast(), std::optional<QString>(QStringLiteral("Резервная копия сохранена")));

        // A reset asks first; cancelled, it changes nothing.
        const AppState before = screen.store.state();
        QTest::mouseClick(card->resetButton(), Qt::LeftButton);
        // The click returns while the question is still open, so the test can look the box up and
        // press its buttons. A box that blocked inside the click would never let it get here.
        auto* question = card->findChild<QMessageBox*>(QStringLiteral("confirmQuestion"));
        QVERIFY(question != nullptr);
        QCOMPARE(question->text(), QStringLiteral("Сбросить демо?"));
        QVERIFY(question->informativeText().startsWith(
            QStringLiteral("Правила, шаблоны, ключи и настройки вернутся к демо-данным")));
        // Cancel is the default button, so pressing Enter without reading does not discard the
        // user's data.
        QCOMPARE(question->defaultButton()->text(), QStringLiteral("Отмена"));
        QTest::mouseClick(question->findChild<QPushButton*>(QStringLiteral("confirmCancel")), Qt::LeftButton);
        QCOMPARE(screen.store.state(), before);
        // The box disappears only after the event loop has run, hence the repeated check. Without
        // the wait, the next lookup could return the box that was just closed.
        QTRY_VERIFY(card->findChild<QMessageBox*>(QStringLiteral("confirmQuestion")) == nullptr);

        QTest::mouseClick(card->resetButton(), Qt::LeftButton);
        question = card->findChild<QMessageBox*>(QStringLiteral("confirmQuestion"));
        QVERIFY(question != nullptr);
        QPushButton* accept = question->findChild<QPushButton*>(QStringLiteral("confirmAccept"));
        QCOMPARE(accept->text(), QStringLiteral("Сбросить"));
        QTest::mouseClick(accept, Qt::LeftButton);
        QTRY_VERIFY(card->findChild<QMessageBox*>(QStringLiteral("confirmQuestion")) == nullptr);
        QCOMPARE(screen.store.toast(), std::optional<QString>(QStringLiteral("Демо-данные сброшены")));
        QCOMPARE(screen.view->accountCard()->modeBadge()->text(), QStringLiteral("демо"));
        // The reset keeps the old state file under a name whose ending varies, so it is found by a
        // pattern. Exactly one is expected: the cancelled attempt must not have left a copy as
        // well.
        const QStringList kept = QDir(Storage::dir()).entryList({QStringLiteral("state.json.before-reset-*")});
        QCOMPARE(kept.size(), 1);
        // Decodes the kept copy and compares all of it with the state before the reset, so a copy
        // that was cut short or written too late would be noticed.
        QCOMPARE(*AppState::decode([&] {
            QFile file(Storage::dir() + u'/' + kept.constFirst());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }()),
                 before);

        // Reading the backup back asks too; a file that is no backup is told and changes nothing.
        const AppState demo = screen.store.state();
        const QString broken = screen.home.path() + QStringLiteral("/broken.json");
        QFile brokenFile(broken);
        QVERIFY(brokenFile.open(QIODevice::WriteOnly));
        // Valid JSON with a version but no data. The import has to look at the content; being able
        // to parse the file is not enough.
        brokenFile.write("{\"version\": 1}");
        // Closing writes the buffered bytes to disk. The import opens the file on its own and
        // could otherwise find it empty.
        brokenFile.close();
        QString chosen = broken;
        // Returns the variable by reference to its current value, so assigning the path of the
        // good backup further down is enough to change the next answer.
        screen.store.setOpenPathChooser([&] { return chosen; });
        QTest::mouseClick(card->importButton(), Qt::LeftButton);
        // The file is examined before anything is asked: the user is not invited to replace the
        // data with something that cannot be read.
        QVERIFY(card->findChild<QMessageBox*>(QStringLiteral("confirmQuestion")) == nullptr);
        QVERIFY(screen.store.toast().value_or(QString()).contains(QStringLiteral("не резервная копия Tarvello")));
        QCOMPARE(screen.store.state(), demo);

        chosen = backup;
        QTest::mouseClick(card->importButton(), Qt::LeftButton);
        question = card->findChild<QMessageBox*>(QStringLiteral("confirmQuestion"));
        QVERIFY(question != nullptr);
        QCOMPARE(question->text(), QStringLiteral("Заменить данные резервной копией?"));
        QTest::mouseClick(question->findChild<QPushButton*>(QStringLiteral("confirmAccept")), Qt::LeftButton);
        // After the demo reset, the backup brings back the very state that was exported, field by
        // field.
        QCOMPARE(screen.store.state(), before);
        QCOMPARE(screen.store.toast(),
                 std::optional<QString>(QStringLiteral("Данные восстановлены из резервной копии")));
    }

    void dataFolderOpensTheStateFolder()
    {
        Screen screen;
        // Has to exist before the click, so that the request to open a folder ends up here and not
        // on the desktop. Comparing the whole list also shows that a single folder was requested.
        UrlCatcher catcher(QStringLiteral("file"));
        QTest::mouseClick(screen.view->dataCard()->folderButton(), Qt::LeftButton);
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(Storage::dir())});
    }

    // Reads the text as a static constant, so no store or view is needed.
    void aboutCardSpeaksOfLinux()
    {
        QVERIFY(SettingsAboutCard::kDescription.contains(QStringLiteral("Linux")));
        QVERIFY(SettingsAboutCard::kDescription.contains(QStringLiteral("системном хранилище паролей")));
        QVERIFY(!SettingsAboutCard::kDescription.contains(QStringLiteral("Mac")));
    }

    void everyControlHasAName()
    {
        // The searches below go through all levels of the view, so a control added to a card later
        // is checked too. For buttons and fields the object name is printed on failure, because
        // the missing name itself could not identify them.
        Screen screen;
        for (QAbstractButton* button : screen.view->findChildren<QAbstractButton*>())
            QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->objectName()));
        for (QLineEdit* field : screen.view->findChildren<QLineEdit*>())
            QVERIFY2(!field->accessibleName().isEmpty(), qPrintable(field->objectName()));
        for (MiniSwitch* toggle : screen.view->findChildren<MiniSwitch*>())
            QVERIFY(!toggle->accessibleName().isEmpty());
    }
};

// Supplies main() with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSettingsView)
#include "TestSettingsView.moc"
