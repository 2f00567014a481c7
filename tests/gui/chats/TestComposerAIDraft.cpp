// The composer's AI draft on real widgets, against a model server on loopback: both providers'
// streams written into the field as they come, the typed text rewritten, stopping (Escape, the
// button, the seller's own keys), the failures' toasts, the button only with the assistant on, and
// the note said once before a conversation leaves this computer.

#include "FakeAIServer.h"
#include "InMemoryKeychain.h"
#include "ManualClock.h"
#include "StateFixtures.h"
#include "StoreTestHarness.h"
#include "StoreTestLive.h"

#include "channels/AIDrafts.h"
#include "channels/OutsideChannels.h"
#include "live/LiveSession.h"
#include "screens/chats/ChatPane.h"
#include "screens/chats/ChatsView.h"
#include "screens/chats/Composer.h"
#include "screens/chats/ComposerEdit.h"
#include "theme/StyledButton.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QShortcut>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString kNode = QStringLiteral("501");
// The pieces are joined with no separator, so the spaces and the comma travel inside them. The
// finished draft reads correctly only if every piece is appended exactly as it came, without
// trimming.
const QStringList kPieces{QStringLiteral("Здравствуйте"), QStringLiteral(", Кирилл!"), QStringLiteral(" Ключ"),
                          QStringLiteral(" придёт"), QStringLiteral(" через минуту.")};
const QString kDraft = kPieces.join(QString());

// Builds a state with a single chat holding a single message from the buyer, and the assistant
// switched on. Only the server's URL and the provider vary, so tests can compare whole texts and
// counts against fixed values.
AppState draftState(const QString& url, const QString& provider)
{
    AppState state = AppState::empty();
    state.account.username = QStringLiteral("NightShop");
    Chat chat;
    chat.node = kNode;
    chat.name = QStringLiteral("Kirill_PRO");
    chat.color = QStringLiteral("#4384D0");
    state.chats = {chat};
    state.messages.insert(kNode, {Message{1, 2, QStringLiteral("Kirill_PRO"), QStringLiteral("Когда будет ключ?"),
                                          QStringLiteral("2026-03-01T11:59:00Z"), false, QStringLiteral("text")}});
    // This key lies in stock only so that a test can search the outgoing request for it. It must
    // stay plain ASCII, since the search runs over the raw JSON bytes.
    state.stock.insert(QStringLiteral("k1"), Stock{0, {QStringLiteral("SECRET-KEY-0001")}});
    state.settings.ai.enabled = true;
    state.settings.ai.url = url;
    state.settings.ai.provider = provider;
    state.settings.ai.model = QStringLiteral("llama3.2");
    return state;
}

// The chats screen in an active window over a store with its outside channels, and virtual time.
struct Screen {
    // With withChannels false, channels stays null: a draft can still be asked for in the store,
    // but no OutsideChannels object is there to carry it to a server.
    explicit Screen(AppState state, bool withChannels = true) : store(std::move(state))
    {
        if (withChannels)
            channels = std::make_unique<OutsideChannels>(store, session);
        view.resize(1100, 700);
        view.show();
        view.activateWindow();
        // press() sends keys to the application's focus widget, which is null while no window is
        // active, so activation has to be complete before the edit field is given focus.
        QVERIFY2(QTest::qWaitForWindowActive(&view), "the screen's window never became active");
        composer().edit()->setFocus();
    }
    // Left to member order, the view would be destroyed before the channels, as it is declared
    // after them. The explicit reset takes the channels down first, while view, session and store
    // all still exist.
    ~Screen() { channels.reset(); }

    Composer& composer() { return *view.chatPane()->composer(); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    void askForDraft() { press(Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier); }
    // Runs the event loop until the store no longer reports a running draft. It is also satisfied
    // at once if none was ever started, so a test that cares about the start checks running
    // beforehand.
    bool finished()
    {
        return StoreTestLive::spinUntil([&] { return !store.aiDraft().running; });
    }

    // Order matters here: members are built from top to bottom, and both session and view are
    // constructed from store, so store must come before them. The clock, the home directory and
    // the keychain are in place before the store is built.
    ManualClock clock;
    TemporaryDataHome home;
    InMemoryKeychain keychain;
    StoreTestHarness store;
    LiveSession session{store};
    std::unique_ptr<OutsideChannels> channels;
    ChatsView view{store};
};

QJsonObject bodyOf(const FakeRequest& request)
{
    // A body that is not a JSON object yields an empty object here, so a malformed request shows
    // up as a failed comparison in the test and not as a crash.
    return QJsonDocument::fromJson(request.body).object();
}

// Takes the content of the final entry in messages, whatever its role. Missing fields or an empty
// array give an empty string.
QString lastUserTurn(const FakeRequest& request)
{
    return bodyOf(request)
        .value(QStringLiteral("messages"))
        .toArray()
        .last()
        .toObject()
        .value(QStringLiteral("content"))
        .toString();
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot with the _data suffix supplies the rows for
// its namesake. Tests that need a server or a screen build their own, so no draft, toast or
// setting carries over from one row to the next.
class TestComposerAIDraft : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Ctrl+Shift+Space in an empty composer: the answer grows in the field piece by piece, read from
    // the provider's own wire format, and stays there unsent.
    void bothProvidersStreamIntoTheComposer_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("authorization");
        QTest::newRow("Ollama, NDJSON lines") << "ollama"
                                              << "/api/chat" << QByteArray();
        // Qt Test stores bare literals as QString, which suits the first two columns. The
        // authorization column is declared as QByteArray, so its value has to be wrapped
        // explicitly or the types would not match.
        QTest::newRow("OpenAI-compatible, server-sent events")
            << "openai"
            << "/v1/chat/completions" << QByteArray("Bearer sk-local-test");
    }
    void bothProvidersStreamIntoTheComposer()
    {
        QFETCH(QString, provider);
        QFETCH(QString, path);
        QFETCH(QByteArray, authorization);
        FakeAIServer server;
        server.streamReply(kPieces, 16, 15);
        // The slash added to the address checks that the request path still comes out exactly as
        // in the row, with no doubled slash.
        Screen s(draftState(server.address() + u'/', provider));
        // The key is put in the keychain for both providers, yet the Ollama row expects an empty
        // Authorization value: having a key stored must not be enough to send it.
        s.keychain.items.insert(QStringLiteral("ai_api_key"), QStringLiteral("sk-local-test"));
        QVERIFY(s.composer().aiButton()->isVisible());
        QStringList seen;
        // Keeps every text the store passes through, since the final text alone could not show
        // whether the draft grew or arrived whole.
        connect(&s.store, &AppStore::composerChanged, this, [&] { seen.append(s.store.composer()); });

        s.askForDraft();
        // Checked straight after the key press, before the event loop runs again: the draft counts
        // as running from the press itself, not from the first bytes of the answer.
        QVERIFY(s.store.aiDraft().running);
        QCOMPARE(s.composer().aiButton()->text(), QStringLiteral("Остановить"));
        QVERIFY(s.composer().aiButton()->isChecked());
        QVERIFY(s.finished());

        QCOMPARE(s.composer().edit()->toPlainText(), kDraft);
        QCOMPARE(s.store.composer(), kDraft);
        // It came as it was written: several growing texts, each the start of the next.
        seen.removeDuplicates();
        // There are five pieces, but the network may deliver several together, so the test asks
        // for at least three distinct texts and not one per piece. A draft inserted in one go
        // would leave a single entry and fail.
        QVERIFY2(seen.size() >= 3, qPrintable(seen.join(u'|')));
        for (qsizetype i = 1; i < seen.size(); ++i)
            QVERIFY(seen.at(i).startsWith(seen.at(i - 1)));
        QCOMPARE(s.store.toast(), std::nullopt);
        QCOMPARE(s.composer().aiButton()->text(), QStringLiteral("Черновик ИИ"));
        // Never sent by itself.
        QCOMPARE(s.store.state().messages.value(kNode).size(), 1);

        QCOMPARE(server.chatRequests().size(), 1);
        const FakeRequest request = server.chatRequests().constFirst();
        QCOMPARE(request.path, path);
        QCOMPARE(request.header("Authorization"), authorization);
        QCOMPARE(bodyOf(request).value(QStringLiteral("model")).toString(), QStringLiteral("llama3.2"));
        QCOMPARE(bodyOf(request).value(QStringLiteral("stream")).toBool(), true);
        QVERIFY(lastUserTurn(request).contains(QStringLiteral("Покупатель Kirill_PRO: Когда будет ключ?")));
        // The whole raw body is searched, not just the last message, so the stock key would be
        // found in any field of the request.
        QVERIFY(!request.body.contains("SECRET-KEY-0001"));
    }

    // With text typed, the button asks for that text rewritten; the draft takes its place, and one
    // Ctrl+Z brings the seller's own words back.
    void rewriteSendsTheTypedText()
    {
        FakeAIServer server;
        server.streamReply(kPieces, 16, 5);
        Screen s(draftState(server.address(), QStringLiteral("ollama")));
        // Text in the field is what turns the request from a reply to the buyer into a rewrite.
        QTest::keyClicks(s.composer().edit(), QStringLiteral("klyuch scas skinu"));
        QTest::mouseClick(s.composer().aiButton(), Qt::LeftButton);
        QVERIFY(s.finished());
        QCOMPARE(s.composer().edit()->toPlainText(), kDraft);
        // The seller's words must close the prompt, unchanged and on their own line after the
        // instruction.
        QVERIFY(lastUserTurn(server.chatRequests().constFirst())
                    .endsWith(QStringLiteral("сохранив смысл:\nklyuch scas skinu")));
        // The button was just clicked, and press() goes to whichever widget has focus, so the
        // field is focused again to make sure the undo reaches it.
        s.composer().edit()->setFocus();
        // The draft comes in several pieces, yet a single undo must remove all of it and bring
        // back the typed text. That holds only if the streamed insertions form one undo step
        // together with the replacement.
        s.press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(s.composer().edit()->toPlainText(), QStringLiteral("klyuch scas skinu"));
        QCOMPARE(s.store.composer(), QStringLiteral("klyuch scas skinu"));
    }

    // However it is stopped, the request is hung up and the field keeps what had come.
    void stoppingHangsUp_data()
    {
        // The number picks the way of stopping in the test body: 0 presses Escape, 1 clicks the
        // button, and anything else types into the field.
        QTest::addColumn<int>("how");
        QTest::newRow("Escape") << 0;
        QTest::newRow("the button again") << 1;
        QTest::newRow("the seller types") << 2;
    }
    void stoppingHangsUp()
    {
        QFETCH(int, how);
        FakeAIServer server;
        QStringList slow;
        for (int i = 0; i < 60; ++i)
            slow.append(QStringLiteral(" слово"));
        // Sixty pieces of six characters make 360 in all, sent slowly enough that the answer is
        // still under way when the test stops it.
        server.streamReply(slow, 8, 40);
        Screen s(draftState(server.address(), QStringLiteral("ollama")));
        s.askForDraft();
        // Stopping has to happen in the middle of the stream, so the test first waits for some
        // text to arrive.
        QVERIFY(StoreTestLive::spinUntil([&] { return !s.store.composer().isEmpty(); }));
        if (how == 0)
            s.press(Qt::Key_Escape);
        else if (how == 1)
            QTest::mouseClick(s.composer().aiButton(), Qt::LeftButton);
        else
            QTest::keyClicks(s.composer().edit(), QStringLiteral("!"));
        // The store and the channels must have stopped by the time the key or click returns, so
        // neither is waited for. The server learns of the closed connection only through the event
        // loop, hence the wait for abandoned().
        QVERIFY(!s.store.aiDraft().running);
        QVERIFY(!s.channels->aiDrafts().writing());
        QVERIFY(StoreTestLive::spinUntil([&] { return server.abandoned() == 1; }));
        const QString kept = s.store.composer();
        // Gives pieces already on their way time to arrive, so that one appended after the stop
        // would change the text and fail the next check.
        QTest::qWait(150);
        QCOMPARE(s.store.composer(), kept);
        // Fewer than 360 characters shows that the answer really was cut short. Stopping is the
        // seller's choice and not a failure, so no toast may appear either.
        QVERIFY(kept.size() < slow.join(QString()).size());
        QCOMPARE(s.store.toast(), std::nullopt);
        QCOMPARE(s.composer().aiButton()->text(), QStringLiteral("Черновик ИИ"));
    }

    // A model that runs on fills the composer to what it takes, and no further: the draft ends there.
    void aDraftStopsAtTheComposersLimit()
    {
        FakeAIServer server;
        QStringList endless;
        // Three hundred pieces of 100 letters offer 30,000 characters. The total must stay above
        // kComposerMaxLength, otherwise the answer would end by itself and nothing would be cut.
        for (int i = 0; i < 300; ++i)
            endless.append(QString(100, u'ж'));
        server.streamReply(endless, 4096, 1);
        Screen s(draftState(server.address(), QStringLiteral("ollama")));
        s.askForDraft();
        QVERIFY(StoreTestLive::spinUntil([&] { return !s.store.aiDraft().running; }));
        // Store and widget must both hold exactly the limit: the piece that crosses it is cut to
        // fit, neither dropped whole nor let through.
        QCOMPARE(s.store.composer().size(), AppStore::kComposerMaxLength);
        QCOMPARE(s.composer().edit()->toPlainText().size(), AppStore::kComposerMaxLength);
        QVERIFY(StoreTestLive::spinUntil([&] { return server.abandoned() == 1; }));
        QCOMPARE(s.store.toast(), std::nullopt);
    }

    void failuresGiveAToast_data()
    {
        // Only 404 is an HTTP status here. Zero stands for a server that accepts the request and
        // stays silent, and -1 for a port where nothing listens.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("toast");
        QTest::newRow("model not found") << 404 << "ИИ: сервер ответил 404 — проверьте модель";
        QTest::newRow("a server that says nothing for 60 s") << 0 << "ИИ: нет связи — сервер молчит 60 с";
        QTest::newRow("no server there") << -1 << "ИИ: нет связи — сервер отклонил соединение";
    }
    void failuresGiveAToast()
    {
        QFETCH(int, status);
        QFETCH(QString, toast);
        FakeAIServer server;
        QString url = server.address();
        if (status == 404)
            server.answerChat(404, "{\"error\":\"model 'llama3.2' not found, try pulling it first\"}");
        if (status == 0)
            server.holdChat();
        if (status < 0) {
            // Listening on port 0 makes the system pick a free port. The probe closes at the end
            // of this block, so the URL points to a port that was just released and the connection
            // is refused.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            url = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
        }
        Screen s(draftState(url, QStringLiteral("ollama")));
        QTest::keyClicks(s.composer().edit(), QStringLiteral("draft"));
        s.askForDraft();
        if (status == 0) {
            // The request must have reached the server before virtual time moves, so that the 60
            // seconds are spent waiting for its answer.
            QVERIFY(StoreTestLive::spinUntil([&] { return server.chatRequests().size() == 1; }));
            s.clock.advance(59s);
            // Lets anything due after 59 seconds run, so the next check would notice a timeout
            // that fires early. One more second reaches the 60 named in the toast, and no real
            // time is spent waiting.
            QCoreApplication::processEvents();
            QVERIFY(s.store.aiDraft().running);
            s.clock.advance(1s);
        }
        QVERIFY(s.finished());
        QCOMPARE(s.store.toast(), std::optional<QString>(toast));
        QCOMPARE(s.store.composer(), QStringLiteral("draft"));  // the seller's text stays
        if (status == 0)
            QVERIFY(StoreTestLive::spinUntil([&] { return server.abandoned() == 1; }));
    }

    void theButtonOnlyWithTheAssistantOn()
    {
        FakeAIServer server;
        AppState state = draftState(server.address(), QStringLiteral("ollama"));
        state.settings.ai.enabled = false;
        Screen s(state);
        QVERIFY(!s.composer().aiButton()->isVisible());
        QVERIFY(!s.composer().aiShortcut()->isEnabled());
        // With the assistant off the shortcut is disabled, so the same keys that normally ask for
        // a draft must start nothing.
        s.askForDraft();
        QVERIFY(!s.store.aiDraft().running);
        // The setting is changed on the live store, and the button and shortcut must follow
        // without the screen being rebuilt.
        s.store.editSettings([](Settings& settings) { settings.ai.enabled = true; });
        QVERIFY(s.composer().aiButton()->isVisible());
        QVERIFY(s.composer().aiShortcut()->isEnabled());
        QCOMPARE(s.composer().aiButton()->accessibleName(), QStringLiteral("Черновик ИИ"));
        QVERIFY(s.composer().aiButton()->toolTip().contains(
            s.composer().aiShortcut()->key().toString(QKeySequence::NativeText)));
        // Neither the ignored key press nor switching the assistant on may send a chat request.
        QCOMPARE(server.chatRequests().size(), 0);
    }

    // A server outside this computer: the first press only says where the conversation would go,
    // the next one asks, and that server is not mentioned again, even after a restart.
    void aRemoteServerIsToldOnce()
    {
        // Built without channels, so nothing is sent to the named host. The store's
        // aiDraftRequested signal shows whether a request would have gone out.
        Screen s(draftState(QStringLiteral("https://ai.example.com"), QStringLiteral("openai")), false);
        QSignalSpy asked(&s.store, &AppStore::aiDraftRequested);
        s.askForDraft();
        QVERIFY(asked.isEmpty());
        QVERIFY(s.composer().isAINotice());
        QVERIFY(s.store.aiDraft().notice.contains(QStringLiteral("ai.example.com")));
        // Just the host is remembered, in the settings, and later presses are compared with it.
        QCOMPARE(s.store.state().settings.ai.notedRemoteHost, std::optional<QString>(QStringLiteral("ai.example.com")));
        s.askForDraft();
        QCOMPARE(asked.size(), 1);
        QVERIFY(!s.composer().isAINotice());
        // Nothing answers in this test, so the draft would keep running. Escape ends it, and the
        // next press then asks again at once, with no second notice.
        s.press(Qt::Key_Escape);
        QVERIFY(!s.store.aiDraft().running);
        s.askForDraft();
        QCOMPARE(asked.size(), 2);
        s.press(Qt::Key_Escape);

        // Another server outside is another matter.
        s.store.editSettings([](Settings& settings) { settings.ai.url = QStringLiteral("http://10.1.2.3:8080"); });
        s.askForDraft();
        // The count stays at 2 because the host differs from the remembered one, so this press
        // shows the notice again. An address on a private network counts as outside too.
        QCOMPARE(asked.size(), 2);
        QVERIFY(s.composer().isAINotice());
    }

    void whatCountsAsThisComputer_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("remote");
        QTest::newRow("loopback") << "http://127.0.0.1:11434"
                                  << "";
        QTest::newRow("another loopback address") << "http://127.3.2.1:11434/"
                                                  << "";
        QTest::newRow("IPv6 loopback") << "http://[::1]:11434"
                                       << "";
        QTest::newRow("localhost") << "http://LocalHost:1234/v1"
                                   << "";
        QTest::newRow("a name under localhost") << "http://ollama.localhost"
                                                << "";
        QTest::newRow("a machine on the network") << "http://192.168.1.20:11434"
                                                  << "192.168.1.20";
        // The host is expected in lower case, so different spellings of one server compare as
        // equal.
        QTest::newRow("a cloud service") << "https://API.Example.com/v1"
                                         << "api.example.com";
        QTest::newRow("no host at all") << ""
                                        << "";
    }
    void whatCountsAsThisComputer()
    {
        QFETCH(QString, url);
        QFETCH(QString, remote);
        QCOMPARE(AppStore::remoteAIHost(url), remote.isEmpty() ? std::nullopt : std::optional<QString>(remote));
    }

    // An empty endpoint column means that the URL must be refused.
    void endpoints_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("endpoint");
        QTest::newRow("ollama") << "http://127.0.0.1:11434"
                                << "ollama"
                                << "http://127.0.0.1:11434/api/chat";
        QTest::newRow("ollama, trailing slash") << "http://127.0.0.1:11434/"
                                                << "ollama"
                                                << "http://127.0.0.1:11434/api/chat";
        QTest::newRow("openai") << "http://127.0.0.1:8080"
                                << "openai"
                                << "http://127.0.0.1:8080/v1/chat/completions";
        // A base URL that already ends in /v1 must not get it twice, with or without the trailing
        // slash.
        QTest::newRow("openai, given with /v1") << "https://api.example.com/v1/"
                                                << "openai"
                                                << "https://api.example.com/v1/chat/completions";
        // An address without a scheme gives no endpoint; http is not assumed for it.
        QTest::newRow("no scheme") << "127.0.0.1:11434"
                                   << "ollama"
                                   << "";
        QTest::newRow("empty") << ""
                               << "openai"
                               << "";
    }
    void endpoints()
    {
        QFETCH(QString, url);
        QFETCH(QString, provider);
        QFETCH(QString, endpoint);
        const std::optional<QUrl> got = AIDrafts::endpoint(url, provider);
        // A missing endpoint is turned into an empty string, so refused URLs can share one
        // comparison with the accepted ones.
        QCOMPARE(got ? got->toString() : QString(), endpoint);
    }
};

// Supplies main() with the application object the widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestComposerAIDraft)
#include "TestComposerAIDraft.moc"
