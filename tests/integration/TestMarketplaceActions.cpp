// Sign-in, dialogs, offers, raising and orders against the fake marketplace over loopback: the
// exact requests the client sends and how the answers come back.
#include "FakeMarketplace.h"
#include "FakeMarketplaceSeller.h"
#include "FakeMarketplaceTasks.h"
#include "ManualClock.h"
#include "StoreTestLive.h"
#include "marketplace/FunPayLiveAPI.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

using namespace FakeMarketplaceTasks;

namespace {

// The two placeholders are the stock amount and either " checked" or nothing. The hidden field and
// the checkbox share the name active, as in a browser form, so a ticked box posts active= and then
// active=on. The token value old is there to be replaced by the session's own, and the expected
// bodies in offerSaveBodies_data leave out query and cc-option-1.
const QString kOfferForm = QStringLiteral(
    "<html><body><form class=\"form-offer-editor\" method=\"post\">"
    "<input type=\"hidden\" name=\"csrf_token\" value=\"old\">"
    "<input type=\"hidden\" name=\"offer_id\" value=\"555\">"
    "<input type=\"text\" name=\"price\" value=\"149\">"
    "<input type=\"text\" name=\"amount\" value=\"%1\">"
    "<input type=\"hidden\" name=\"active\" value=\"\">"
    "<input type=\"checkbox\" name=\"active\"%2>"
    "<input type=\"text\" name=\"query\" value=\"q\">"
    "<input type=\"hidden\" name=\"cc-option-1\" value=\"1\">"
    "</form></body></html>");

// The id goes in as raw JSON, so the caller picks its type: 7401337 makes a number,
// &quot;7401337&quot; makes a string once the attribute is unescaped. Whatever is passed as extra
// lands in the body next to the attribute.
QString signedInPage(const QString& idJson, const QString& extra = QString())
{
    // The JSON sits inside a double-quoted HTML attribute, so its own quotes have to be written as
    // &quot; or the attribute would end early. The two-argument arg() fills both places in one
    // pass, so a percent sign in extra is not taken for a placeholder.
    return QStringLiteral("<html><body data-app-data=\"{&quot;csrf-token&quot;:&quot;tok&quot;,&quot;userId&quot;:%1}\">%2"
                          "</body></html>")
        .arg(idJson, extra);
}

}  // namespace

// Tests share one pattern: set the routes on the fake server, drive a client call to its end with
// run() or failureOf(), then compare both the outcome and the recorded requests. Server, client
// and clock are new for each test function and data row, so cookies, the token and the learned
// raise categories do not pass from one to the next.
class TestMarketplaceActions : public QObject {
    Q_OBJECT

private:
    // Handed to run() and failureOf() where the client has to wait, as in raising or a long series
    // of requests, so that the waiting happens on this clock.
    ManualClock* m_clock = nullptr;
    FakeMarketplace* m_server = nullptr;
    FunPayLiveAPI* m_api = nullptr;

    // Leaves the client with the token tok and the user id 7401337, which later bodies and the own
    // flag of messages depend on. The request log is cleared at the end, so a test may count from
    // zero and take first() as the first request of its own.
    void signInPlain()
    {
        // This page stays as the answer for the front page until a test sets another, so a test
        // that needs a different front page must set it after calling this helper.
        m_server->setRoute("GET", QStringLiteral("/"), FakeResponse::html(signedInPage(QStringLiteral("7401337"))));
        const auto outcome = run(m_api->signIn(QStringLiteral("key1")));
        QVERIFY2(outcome.value, qPrintable(outcome.message()));
        m_server->clearRequests();
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row.
    void init()
    {
        // A fixed start makes absolute times comparable: raiseWithKnownGroupsMakesNoGet expects
        // exactly 09:00:02.400 at the end.
        m_clock = new ManualClock(QDateTime(QDate(2024, 5, 12), QTime(9, 0), Qt::UTC));
        m_server = new FakeMarketplace(this);
        m_api = new FunPayLiveAPI(this);
        // Without this the client would not talk to the loopback server, and no route set in a
        // test would have an effect.
        m_api->setOrigin(m_server->origin());
    }

    // Runs after failed tests too. The client goes before the server it talks to, and the clock
    // goes last. Server and client are also children of the test object; deleting them here takes
    // them off that list, so they are not deleted twice.
    void cleanup()
    {
        delete m_api;
        delete m_server;
        delete m_clock;
    }

    // ---- sign-in ----

    void signInOutcomes_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("result");  // "id|name|balance|rating" or the error message
        // Awkward on purpose: line breaks around the name, an escaped ampersand, a no-break space
        // between thousands, decimal commas and a currency sign. The first row expects them to
        // come out as "Продавец & Ко", 12450.75 and 4.9. The rating is found even under a class
        // name in mixed case, unlike the name and the balance in the case-sensitivity row.
        const QString header = QStringLiteral(
            "<div class=\"user-link-name\">\n  Продавец &amp; Ко\n</div><span class=\"badge badge-balance\">12&nbsp;450,75 ₽</span>"
            "<span class=\"Rating-Mini-Count\">4,9</span>");
        QTest::newRow("numeric id") << signedInPage("7401337", header) << "7401337|Продавец & Ко|12450.75|4.9";
        // An id given as a string counts as much as a number. With no header on the page the name
        // falls back to FunPay and balance and rating to 0, and the sign-in still succeeds.
        QTest::newRow("id as text") << signedInPage("&quot;7401337&quot;") << "7401337|FunPay|0|0";
        // Zero, a negative number, text that is no number and a missing id all mean the same
        // thing: the key was not recognised. Only a page without the data-app-data attribute is
        // reported as unreadable instead.
        QTest::newRow("guest page") << signedInPage("0") << "FunPay не узнал ключ — проверьте golden_key";
        QTest::newRow("negative id") << signedInPage("-5") << "FunPay не узнал ключ — проверьте golden_key";
        QTest::newRow("id text not a number") << signedInPage("&quot;abc&quot;")
                                              << "FunPay не узнал ключ — проверьте golden_key";
        QTest::newRow("no id") << QStringLiteral("<body data-app-data=\"{}\">")
                               << "FunPay не узнал ключ — проверьте golden_key";
        QTest::newRow("no app data") << "<html><body>FunPay</body></html>"
                                     << "Не удалось разобрать ответ FunPay: нет data-app-data";
        QTest::newRow("header names are case-sensitive")
            << signedInPage("1", "<div class=\"USER-LINK-NAME\">x</div><span class=\"Badge-Balance\">5 ₽</span>")
            << "1|FunPay|0|0";
        // A balance without digits becomes 0 and does not spoil the sign-in, since the id alone
        // decides whether it worked.
        QTest::newRow("balances-value and unreadable balance")
            << signedInPage("1", "<span class=\"balances-value\">много</span>") << "1|FunPay|0|0";
    }

    // One body serves both kinds of row: when the sign-in gives an account, result is compared
    // with its joined fields, otherwise with the error message. The request checks at the end hold
    // for both.
    void signInOutcomes()
    {
        QFETCH(QString, page);
        QFETCH(QString, result);
        m_server->setRoute("GET", QStringLiteral("/"), FakeResponse::html(page));
        // The key is given the way it might be copied from a cookie header, with blanks, its name
        // in front and another cookie behind. Only key1 may remain, as the Cookie check below
        // shows.
        const auto outcome = run(m_api->signIn(QStringLiteral("  golden_key=key1; x=y ")));
        if (outcome.value) {
            const Account& a = *outcome.value;
            // Twelve significant digits keep the balance whole. With the default of six, 12450.75
            // would lose its second decimal and the first row would fail.
            QCOMPARE(QStringLiteral("%1|%2|%3|%4").arg(a.id).arg(a.username).arg(a.balance, 0, 'g', 12).arg(a.rating), result);
            QCOMPARE(a.displayName, a.username);
            QCOMPARE(a.color, QStringLiteral("#4384D0"));
            QVERIFY(a.online);
            QCOMPARE(m_api->csrf(), QStringLiteral("tok"));
        } else {
            QCOMPARE(outcome.message(), result);
        }
        QCOMPARE(m_server->requests().size(), 1);
        const FakeRequest r = m_server->requests().first();
        QCOMPARE(r.header("Cookie"), QByteArray("golden_key=key1; cookie_prefs=1"));
        // The front page is asked for as ordinary navigation, without the header that marks the
        // history, runner and raise requests.
        QVERIFY(!r.hasHeader("X-Requested-With"));
    }

    void signInStartsAFreshJar()
    {
        // The first answer sets a session cookie, so there is something for the second sign-in to
        // drop.
        m_server->setRoute("GET", QStringLiteral("/"),
            FakeResponse::html(signedInPage("1")).setCookie(QStringLiteral("PHPSESSID=one")));
        QVERIFY(run(m_api->signIn(QStringLiteral("a"))).value);
        m_server->setRoute("GET", QStringLiteral("/"), FakeResponse::html(signedInPage("0")));
        QVERIFY(!run(m_api->signIn(QStringLiteral("b"))).value);
        // The failed attempt sent the new key alone, and kept the earlier identity.
        QCOMPARE(m_server->requests().last().header("Cookie"), QByteArray("golden_key=b; cookie_prefs=1"));
        QCOMPARE(m_api->goldenKey(), QStringLiteral("b"));
        QCOMPARE(m_api->userId(), 1);
        // PHPSESSID from the first session was dropped and the second answer set no cookie, so
        // nothing is left. The key itself is not counted among these cookies.
        QVERIFY(m_api->cookies().isEmpty());
    }

    // After trimming blanks, quotes and semicolons the first three keys have nothing left. The
    // last one has content, but a line break inside a Cookie value would end that header line and
    // start another, so the whole key is refused and not shortened.
    void unusableKeysNeverReachTheNetwork_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("empty") << "";
        QTest::newRow("blank") << " \t\n ";
        QTest::newRow("quotes only") << "'\"; ";
        QTest::newRow("line break inside") << "abc\r\nX-Injected: 1";
    }

    void unusableKeysNeverReachTheNetwork()
    {
        QFETCH(QString, key);
        // This page would sign anyone in as user 1. An error can therefore come only from the
        // check of the key itself, made before a request goes out.
        m_server->setRoute("GET", QStringLiteral("/"), FakeResponse::html(signedInPage("1")));
        QCOMPARE(run(m_api->signIn(key)).message(), QStringLiteral("FunPay не узнал ключ — проверьте golden_key"));
        QVERIFY(m_server->requests().isEmpty());
    }

    // ---- dialogs ----

    void historyRequestAndErrors_data()
    {
        // An empty error means success, because message() is empty when a value came back. The
        // chat object and its list of messages are both required here: a wrong shape is an error,
        // while poll() takes a missing dialog as nothing new.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("error");
        QTest::newRow("messages") << QByteArray("{\"chat\":{\"messages\":[{\"id\":5,\"author\":0,\"html\":\"\"}]}}") << "";
        QTest::newRow("no chat") << QByteArray("{\"messages\":[]}") << "Не удалось разобрать ответ FunPay: история чата";
        QTest::newRow("messages not a list") << QByteArray("{\"chat\":{\"messages\":\"x\"}}")
                                             << "Не удалось разобрать ответ FunPay: история чата";
        QTest::newRow("not json") << QByteArray("<html>") << "Не удалось разобрать ответ FunPay: история чата";
    }

    void historyRequestAndErrors()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, error);
        m_server->setRoute("GET", QStringLiteral("/chat/history"), FakeResponse::json(answer));
        QCOMPARE(run(m_api->history(QStringLiteral("90211873"))).message(), error);
        // With no second argument the client sends its own default for last_message; the call
        // below passes 4000 and sees exactly that in the query.
        QCOMPARE(m_server->requests().last().target, QStringLiteral("/chat/history?node=90211873&last_message=99999999999999"));
        // The ampersand and the equals sign must travel as %26 and %3D, or the server would read
        // the node as a, followed by a second parameter b.
        QCOMPARE(run(m_api->history(QStringLiteral("a&b=c"), 4000)).message(), error);
        QCOMPARE(m_server->requests().last().target, QStringLiteral("/chat/history?node=a%26b%3Dc&last_message=4000"));
        QCOMPARE(m_server->requests().last().header("X-Requested-With"), QByteArray("XMLHttpRequest"));
    }

    void pollSendsTheNodeObjectAndKeepsNewerMessages_data()
    {
        // lastId is what the caller has already seen and sentLast is what goes to the server. They
        // differ only for the first poll, where 0 is sent as -1. Both rows get the same answer, so
        // the shorter list in the second is the client's own filtering: of 499, 500 and 501 only
        // 501 is greater than 500.
        QTest::addColumn<qint64>("lastId");
        QTest::addColumn<qint64>("sentLast");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("first poll") << qint64(0) << qint64(-1) << QList<qint64>{499, 500, 501};
        QTest::newRow("after 500") << qint64(500) << qint64(500) << QList<qint64>{501};
    }

    void pollSendsTheNodeObjectAndKeepsNewerMessages()
    {
        QFETCH(qint64, lastId);
        QFETCH(qint64, sentLast);
        QFETCH(QList<qint64>, ids);
        signInPlain();
        // The counters object in front has to be skipped to reach the dialog. Message 501 has its
        // id as text and must still be read as a number.
        m_server->setRoute("POST", QStringLiteral("/runner/"),
            FakeResponse::json(QByteArray("{\"objects\":[{\"type\":\"orders_counters\",\"data\":{}},"
                                          "{\"type\":\"chat_node\",\"id\":\"77\",\"data\":{\"messages\":["
                                          "{\"id\":499,\"author\":1},{\"id\":500,\"author\":1},{\"id\":\"501\",\"author\":7401337}]}}],"
                                          "\"response\":false}")));
        const auto outcome = run(m_api->poll(QStringLiteral("77"), lastId));
        QVERIFY2(outcome.value, qPrintable(outcome.message()));
        QList<qint64> got;
        for (const Message& m : *outcome.value)
            got.append(m.id);
        QCOMPARE(got, ids);
        // Author 7401337 is the user signed in by signInPlain(), which is what makes message 501
        // own. Without that sign-in the client would have no id to compare with.
        QVERIFY(outcome.value->last().own);

        const FakeRequest r = m_server->requests().last();
        QCOMPARE(r.form().size(), 3);
        QCOMPARE(r.form()[0].first, QStringLiteral("objects"));
        QCOMPARE(r.formValue(QStringLiteral("request")), QStringLiteral("false"));
        QCOMPARE(r.formValue(QStringLiteral("csrf_token")), QStringLiteral("tok"));
        // The list of objects is JSON text inside one field of an ordinary form, so it is decoded
        // twice: first as a form value, then as JSON.
        const QJsonArray objects = QJsonDocument::fromJson(r.formValue(QStringLiteral("objects")).toUtf8()).array();
        QCOMPARE(objects.size(), 1);
        const QJsonObject node = objects.first().toObject();
        QCOMPARE(node.value("type").toString(), QStringLiteral("chat_node"));
        QCOMPARE(node.value("id").toString(), QStringLiteral("77"));
        QCOMPARE(node.value("tag").toString(), QStringLiteral("00000000"));
        const QJsonObject data = node.value("data").toObject();
        QCOMPARE(data.value("node").toString(), QStringLiteral("77"));
        // toInteger() gives 0 for a JSON string, so this also checks that last_message is sent as
        // a number, for -1 as well as 500.
        QCOMPARE(data.value("last_message").toInteger(), sentLast);
        QCOMPARE(data.value("content").toString(), QString());
    }

    // Each answer breaks the path objects, chat_node, data, messages at a different step. A poll
    // is repeated, so an answer without the dialog counts as no new messages and not as a failure.
    void pollWithoutTheDialogIsEmpty_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("no objects") << QByteArray("{}");
        QTest::newRow("objects not a list") << QByteArray("{\"objects\":{}}");
        QTest::newRow("no chat node") << QByteArray("{\"objects\":[{\"type\":\"x\"}]}");
        QTest::newRow("data not an object") << QByteArray("{\"objects\":[{\"type\":\"chat_node\",\"data\":[]}]}");
        QTest::newRow("messages missing") << QByteArray("{\"objects\":[{\"type\":\"chat_node\",\"data\":{}}]}");
    }

    void pollWithoutTheDialogIsEmpty()
    {
        QFETCH(QByteArray, answer);
        m_server->setRoute("POST", QStringLiteral("/runner/"), FakeResponse::json(answer));
        const auto outcome = run(m_api->poll(QStringLiteral("1"), 0));
        // The value must be present and empty. Checking emptiness alone would not tell a quiet
        // poll from a failed one.
        QVERIFY(outcome.value);
        QVERIFY(outcome.value->isEmpty());
    }

    void sendCarriesTheTextInsideJson()
    {
        signInPlain();
        m_server->setRoute("POST", QStringLiteral("/runner/"), FakeResponse::json(QByteArray("{\"response\":{\"error\":null}}")));
        // Quotes and a line break need escaping in JSON, the ampersand and the percent sign in a
        // form. The text passes through both encodings and must come back unchanged after both are
        // undone.
        const QString text = QStringLiteral("Привет, \"друг\"\nвторая строка & 100%");
        QCOMPARE(failureOf(m_api->send(QStringLiteral("77"), text)), QString());
        const FakeRequest r = m_server->requests().last();
        // Sending uses the same address as polling with the roles of the fields swapped: the
        // objects list is empty and request carries the action, whereas a poll fills objects and
        // sends request as false.
        QCOMPARE(r.formValue(QStringLiteral("objects")), QStringLiteral("[]"));
        const QJsonObject request = QJsonDocument::fromJson(r.formValue(QStringLiteral("request")).toUtf8()).object();
        QCOMPARE(request.value("action").toString(), QStringLiteral("chat_message"));
        QCOMPARE(request.value("data").toObject().value("content").toString(), text);
        QCOMPARE(request.value("data").toObject().value("node").toString(), QStringLiteral("77"));
        QCOMPARE(request.value("data").toObject().value("last_message").toInteger(), -1);
        // Cyrillic travels unescaped in the form body, everything else percent-encoded.
        QVERIFY(r.body.contains("Привет"));
        // The quote before the second word is a backslash and a quote inside JSON, which become
        // %5C%22 in the form body.
        QVERIFY(r.body.contains("%22%D0%B4") || r.body.contains("%5C%22"));
    }

    void sendFailures_data()
    {
        // A refusal can come in three shapes: an error text inside response, a top-level error
        // with msg beside it, or an HTML page saying that the account is blocked. The last is
        // recognised by its markup before the body is treated as broken JSON, so it gets a message
        // of its own.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("error");
        QTest::newRow("response error text") << QByteArray("{\"response\":{\"error\":\"Сообщение слишком длинное\"}}")
                                             << "Не удалось разобрать ответ FunPay: Сообщение слишком длинное";
        QTest::newRow("runner error") << QByteArray("{\"error\":1,\"msg\":\"Вы заблокированы в этом чате\"}")
                                      << "Не удалось разобрать ответ FunPay: Вы заблокированы в этом чате";
        QTest::newRow("blocked account") << QByteArray("<div class=\"account-blocked-box\"></div>")
                                         << "Аккаунт заблокирован: ответ runner";
    }

    void sendFailures()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, error);
        m_server->setRoute("POST", QStringLiteral("/runner/"), FakeResponse::json(answer));
        QCOMPARE(failureOf(m_api->send(QStringLiteral("1"), QStringLiteral("x"))), error);
    }

    // ---- offers ----

    void offerSaveBodies_data()
    {
        // The expected bodies are compared as whole strings, so the order of the fields counts as
        // well as their values. It follows the order of the inputs in kOfferForm.
        QTest::addColumn<QString>("formAmount");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("action");  // "on", "off", "price", "amount"
        QTest::addColumn<QString>("body");
        // The token is tok from the session and not old from the form.
        const QString head = QStringLiteral("csrf_token=tok&offer_id=555&");
        // An active lot needs something to sell, so switching on turns a stock of 0 into 1; a
        // stock of 5 is left alone in the next row.
        QTest::newRow("switch on with stock 0 puts up one")
            << "0" << false << "on" << head + "price=149&amount=1&active=&active=on";
        QTest::newRow("switch on keeps stock 5") << "5" << false << "on" << head + "price=149&amount=5&active=&active=on";
        // Switching off keeps the second active field and sends it empty. The stock stays 0, as
        // only switching on raises it.
        QTest::newRow("switch off") << "0" << true << "off" << head + "price=149&amount=0&active=&active=";
        // The test asks for 99.9 and 99 is sent: the fraction is cut, not rounded to 100. The
        // amount 7 comes from the form, because the call passes nullopt for it.
        QTest::newRow("price cut to whole roubles, own amount kept")
            << "7" << true << "price" << head + "price=99&amount=7&active=&active=on";
        QTest::newRow("amount only") << "7" << true << "amount" << head + "price=149&amount=12&active=&active=on";
    }

    void offerSaveBodies()
    {
        QFETCH(QString, formAmount);
        QFETCH(bool, checked);
        QFETCH(QString, action);
        QFETCH(QString, body);
        signInPlain();
        m_server->setRoute("GET", QStringLiteral("/lots/offerEdit"),
            FakeResponse::html(kOfferForm.arg(formAmount, checked ? QStringLiteral(" checked") : QString())));
        m_server->setRoute("POST", QStringLiteral("/lots/offerSave"), FakeResponse::json(QByteArray("{\"error\":false}")));

        // Nullopt for the price or the amount means that the value in the fetched form is sent
        // back as it is, which is how the last two rows change one field each.
        QCoro::Task<> task = action == u"on"      ? m_api->setActive(QStringLiteral("555"), true)
            : action == u"off"                    ? m_api->setActive(QStringLiteral("555"), false)
            : action == u"price"                  ? m_api->updateOffer(QStringLiteral("555"), 99.9, std::nullopt)
                                                  : m_api->updateOffer(QStringLiteral("555"), std::nullopt, 12);
        QCOMPARE(failureOf(std::move(task)), QString());
        // A save takes two requests: the current form is fetched first, then posted back with the
        // change. Fields that the caller never mentions survive only because of that first
        // request.
        QCOMPARE(m_server->requests().size(), 2);
        const FakeRequest edit = m_server->requests().first();
        QCOMPARE(edit.target, QStringLiteral("/lots/offerEdit?offer=555&setlocale=ru"));
        QVERIFY(!edit.hasHeader("X-Requested-With"));
        QCOMPARE(QString::fromUtf8(m_server->requests().last().body), body);
    }

    void offerIdIsAddedWhenTheFormLacksIt()
    {
        signInPlain();
        m_server->setRoute("GET", QStringLiteral("/lots/offerEdit"),
            FakeResponse::html(QStringLiteral("<form action=\"x\"><input type=\"hidden\" name=\"node_id\" value=\"9\">"
                                              "<input name=\"price\" value=\"5\"></form>")));
        m_server->setRoute("POST", QStringLiteral("/lots/offerSave"), FakeResponse::json(QByteArray("{\"error\":0}")));
        QCOMPARE(failureOf(m_api->updateOffer(QStringLiteral("a b"), 7, std::nullopt)), QString());
        // The blank in the id is written as %20 both in the address and in the form body, never as
        // a plus sign.
        QCOMPARE(m_server->requests().first().target, QStringLiteral("/lots/offerEdit?offer=a%20b&setlocale=ru"));
        QCOMPARE(m_server->requests().last().body, QByteArray("node_id=9&price=7&offer_id=a%20b"));
    }

    // A save counts only when the answer has an error member that is false or the number 0. A
    // missing member, null and the text "0" are all failures, so an answer of unknown shape is not
    // taken for a saved lot.
    void offerSaveFailures_data()
    {
        QTest::addColumn<QString>("editPage");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("error");
        const QString form = kOfferForm.arg("1", "");
        QTest::newRow("saved with error 0") << form << QByteArray("{\"error\":0}") << "";
        QTest::newRow("error true with message") << form << QByteArray("{\"error\":true,\"msg\":\"Цена слишком мала\"}")
                                                 << "Не удалось разобрать ответ FunPay: Цена слишком мала";
        QTest::newRow("no error member") << form << QByteArray("{\"done\":true}")
                                         << "Не удалось разобрать ответ FunPay: FunPay не сохранил лот";
        QTest::newRow("error as text 0") << form << QByteArray("{\"error\":\"0\"}")
                                         << "Не удалось разобрать ответ FunPay: FunPay не сохранил лот";
        QTest::newRow("error null") << form << QByteArray("{\"error\":null}")
                                    << "Не удалось разобрать ответ FunPay: FunPay не сохранил лот";
        QTest::newRow("not json") << form << QByteArray("<html>ok</html>") << "Не удалось разобрать ответ FunPay: ответ offerSave";
        // The failure comes from the edit page, before anything could be saved, so the answer
        // given in this row plays no part.
        QTest::newRow("no form") << QStringLiteral("<html><body>Войдите</body></html>") << QByteArray("{}")
                                 << "Не удалось разобрать ответ FunPay: форма лота не найдена";
    }

    void offerSaveFailures()
    {
        QFETCH(QString, editPage);
        QFETCH(QByteArray, answer);
        QFETCH(QString, error);
        m_server->setRoute("GET", QStringLiteral("/lots/offerEdit"), FakeResponse::html(editPage));
        m_server->setRoute("POST", QStringLiteral("/lots/offerSave"), FakeResponse::json(answer));
        QCOMPARE(failureOf(m_api->setActive(QStringLiteral("1"), false)), error);
    }

    // Prices are sent as whole roubles, and neither infinity nor 1e300 fits an integer type. The
    // wording of the error is left open; what matters is that there is one and that not even the
    // edit form is fetched.
    void impossiblePriceIsRefusedBeforeAnyRequest()
    {
        QVERIFY(!failureOf(m_api->updateOffer(QStringLiteral("1"), std::numeric_limits<double>::infinity(), std::nullopt))
                     .isEmpty());
        QVERIFY(!failureOf(m_api->updateOffer(QStringLiteral("1"), 1e300, std::nullopt)).isEmpty());
        QVERIFY(m_server->requests().isEmpty());
    }

    // ---- raising ----

    void raiseWithKnownGroupsMakesNoGet()
    {
        signInPlain();
        // Called for its side effect: the client remembers which categories belong to which game,
        // and raiseAll() works from that. Three titles with game 41 make one group of three
        // categories, game 9 makes a second group.
        m_api->parseLots(QStringLiteral(
            "<div class=\"offer-list-title-container\" data-game-id=\"41\"><h3><a href=\"/lots/1/\">G</a></h3></div>"
            "<div class=\"offer-list-title-container\" data-game-id=\"41\"><h3><a href=\"/lots/2/\">G</a></h3></div>"
            "<div class=\"offer-list-title-container\" data-game-id=\"41\"><h3><a href=\"/lots/3/\">G</a></h3></div>"
            "<div class=\"offer-list-title-container\" data-game-id=\"9\"><h3><a href=\"/lots/4/\">H</a></h3></div>"));
        // The answers are used in order, one per game. The second has an empty message, which is
        // left out of the result, so two posts give one line.
        m_server->setSequence("POST", QStringLiteral("/lots/raise"),
            {FakeResponse::json(QByteArray("{\"msg\":\"Предложения подняты.\"}")),
                FakeResponse::json(QByteArray("{\"msg\":\"\"}"))});
        const auto outcome = run(m_api->raiseAll(), m_clock);
        // The word failed stands in for a missing value, so a failed call cannot pass for an empty
        // or expected list.
        QCOMPARE(outcome.value.value_or(QStringList{"failed"}), QStringList{"Предложения подняты."});
        // The front page would be needed only to learn which game a category belongs to, and the
        // profile already said so. The GET made by the sign-in was cleared from the log.
        QCOMPARE(m_server->requestsTo(QStringLiteral("/"), "GET").size(), 0);
        const auto posts = m_server->requestsTo(QStringLiteral("/lots/raise"));
        QCOMPARE(posts.size(), 2);
        // node_id is the first category of the group, and node_ids[] then repeats it together with
        // the others. The brackets travel percent-encoded.
        QCOMPARE(posts[0].body, QByteArray("game_id=41&node_id=1&node_ids%5B%5D=1&node_ids%5B%5D=2&node_ids%5B%5D=3"));
        QCOMPARE(posts[1].body, QByteArray("game_id=9&node_id=4&node_ids%5B%5D=4"));
        QCOMPARE(posts[0].header("X-Requested-With"), QByteArray("XMLHttpRequest"));
        // The pauses of raising two groups add up to 2.4 s, and they passed on the test's clock.
        QCOMPARE(m_clock->now(), QDateTime(QDate(2024, 5, 12), QTime(9, 0, 2, 400), Qt::UTC));
    }

    void raiseAnswers_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");  // empty: no second post expected
        QTest::addColumn<QString>("secondBody");
        QTest::addColumn<QStringList>("messages");
        // When the answer holds a modal, the client collects the value of each input in it and
        // posts again with those ids. Ticked or not makes no difference: 10 is unticked, 11 is
        // ticked, and both are sent.
        QTest::newRow("modal with two categories")
            << QByteArray("{\"modal\":\"<label><input type=\\\"checkbox\\\" value=\\\"10\\\"></label><input value=\\\"11\\\" checked>\"}")
            << QByteArray("{\"msg\":\"Подняты \\u00ab2\\u00bb \\\"x\"}") << "game_id=41&node_id=10&node_ids%5B%5D=10&node_ids%5B%5D=11"
            << QStringList{"Подняты \\u00ab2\\u00bb \\"};  // raw: JSON escapes stay as written
        // The text of the first answer is kept even though a second post follows. The empty text
        // of the second answer is kept too, unlike an empty text in a first answer.
        QTest::newRow("message and modal") << QByteArray("{\"msg\":\"Выберите\",\"modal\":\"<input value=\\\"5\\\">\"}")
                                           << QByteArray("{\"msg\":\"\"}") << "game_id=41&node_id=5&node_ids%5B%5D=5"
                                           << QStringList{"Выберите", ""};
        // With no ids to choose from there is nothing to post again. Like the other rows with odd
        // answers below, it ends as a success without messages and not as an error.
        QTest::newRow("modal without ids") << QByteArray("{\"modal\":\"<p>Нечего поднимать</p>\"}") << QByteArray() << ""
                                           << QStringList{};
        QTest::newRow("modal not a text") << QByteArray("{\"modal\":true}") << QByteArray() << "" << QStringList{};
        QTest::newRow("second answer without msg") << QByteArray("{\"modal\":\"<input value=\\\"5\\\">\"}")
                                                   << QByteArray("<html>") << "game_id=41&node_id=5&node_ids%5B%5D=5"
                                                   << QStringList{};
        QTest::newRow("not json") << QByteArray("Подождите") << QByteArray() << "" << QStringList{};
        QTest::newRow("message not a text") << QByteArray("{\"msg\":5}") << QByteArray() << "" << QStringList{};
    }

    void raiseAnswers()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(QString, secondBody);
        QFETCH(QStringList, messages);
        signInPlain();
        m_api->parseLots(QStringLiteral(
            "<div class=\"offer-list-title-container\" data-game-id=\"41\"><h3><a href=\"/lots/1/\">G</a></h3></div>"));
        // A second answer is queued even where no second post is expected. An extra post would
        // then be answered normally and show up in the count below, not as some unrelated failure.
        m_server->setSequence("POST", QStringLiteral("/lots/raise"),
            {FakeResponse::json(first), FakeResponse::json(second.isEmpty() ? QByteArray("{}") : second)});
        const auto outcome = run(m_api->raiseAll(), m_clock);
        QVERIFY2(outcome.value, qPrintable(outcome.message()));
        QCOMPARE(*outcome.value, messages);
        const auto posts = m_server->requestsTo(QStringLiteral("/lots/raise"));
        QCOMPARE(posts.size(), second.isEmpty() ? 1 : 2);
        if (!second.isEmpty())
            QCOMPARE(QString::fromUtf8(posts[1].body), secondBody);
    }

    void raiseLearnsGroupsFromTheFrontPageWhenTheProfileHasNone()
    {
        signInPlain();
        // The titles here carry no game id, so the profile yields only category numbers, in the
        // order 697, 1142, 696, 5555.
        m_server->setRoute("GET", QStringLiteral("/users/7401337/"),
            FakeResponse::html(QStringLiteral(
                "<div class=\"offer-list-title-container\"><h3><a href=\"/lots/697/\">A</a></h3></div>"
                "<div class=\"offer-list-title-container\"><h3><a href=\"/lots/1142/\">B</a></h3></div>"
                "<div class=\"offer-list-title-container\"><h3><a href=\"/lots/696/\">A</a></h3></div>"
                "<div class=\"offer-list-title-container\"><h3><a href=\"/lots/5555/\">C</a></h3></div>")));
        // A category link belongs to the nearest game title before it: 696 and 697 to game 41,
        // 1142 to game 77. This replaces the sign-in page on the same address, so it has to come
        // after signInPlain().
        m_server->setRoute("GET", QStringLiteral("/"),
            FakeResponse::html(QStringLiteral("<div class=\"game-title\" data-id=\"41\"></div><a href=\"/lots/696/\"></a>"
                                              "<a href=\"/lots/697/\"></a><div class=\"game-title\" data-id=\"77\"></div>"
                                              "<a href=\"/lots/1142/\"></a>")));
        m_server->setRoute("POST", QStringLiteral("/lots/raise"), FakeResponse::json(QByteArray("{}")));
        const auto outcome = run(m_api->raiseAll(), m_clock);
        QVERIFY2(outcome.value, qPrintable(outcome.message()));
        // Inside a group the profile's order is kept: 697 comes before 696 although the front page
        // lists them the other way round. Category 5555 is missing from the front page, has no
        // known game and is left out.
        QCOMPARE(m_api->raiseGroups(), (QList<FunPayLiveAPI::RaiseGroup>{{"41", {"697", "696"}}, {"77", {"1142"}}}));
        const auto posts = m_server->requestsTo(QStringLiteral("/lots/raise"));
        QCOMPARE(posts.size(), 2);
        QCOMPARE(posts[0].body, QByteArray("game_id=41&node_id=697&node_ids%5B%5D=697&node_ids%5B%5D=696"));
    }

    // Having nothing to raise is a success with an empty list. Both pages are asked for groups and
    // neither has one, so no post is made.
    void raiseWithNoGroupsPostsNothing()
    {
        signInPlain();
        m_server->setRoute("GET", QStringLiteral("/users/7401337/"), FakeResponse::html(QStringLiteral("<p>пусто</p>")));
        m_server->setRoute("GET", QStringLiteral("/"), FakeResponse::html(QStringLiteral("<p>нет игр</p>")));
        const auto outcome = run(m_api->raiseAll(), m_clock);
        QCOMPARE(outcome.value.value_or(QStringList{"failed"}), QStringList());
        QVERIFY(m_server->requestsTo(QStringLiteral("/lots/raise")).isEmpty());
    }

    void raiseStopsAtTheFirstFailedPost()
    {
        signInPlain();
        m_api->parseLots(QStringLiteral(
            "<div class=\"offer-list-title-container\" data-game-id=\"1\"><h3><a href=\"/lots/1/\">G</a></h3></div>"
            "<div class=\"offer-list-title-container\" data-game-id=\"2\"><h3><a href=\"/lots/2/\">H</a></h3></div>"));
        // Every post gets status 428, so the group of game 2 would fail as well if it were tried.
        // A single recorded post shows that the first failure ended the run.
        m_server->setRoute("POST", QStringLiteral("/lots/raise"), FakeResponse::json(QByteArray("{}"), 428));
        QCOMPARE(run(m_api->raiseAll(), m_clock).message(),
            QStringLiteral("Не удалось разобрать ответ FunPay: FunPay требует повторный вход (428)"));
        QCOMPARE(m_server->requestsTo(QStringLiteral("/lots/raise")).size(), 1);
    }

    // ---- orders ----

    void ordersFallBackToThePaidPage()
    {
        // The handler looks at the query, because both pages share one path: the plain list is
        // empty and only state=paid has an order. The client must ask for them in that order, and
        // the result comes from the second.
        m_server->setRoute("GET", QStringLiteral("/orders/trade"), [](const FakeRequest& r) {
            if (r.queryValue(QStringLiteral("state")) == u"paid")
                return FakeResponse::html(QStringLiteral("<a href=\"/orders/PAID0001/\" class=\"tc-item info\"></a>"));
            return FakeResponse::html(QStringLiteral("<p>Продаж нет</p>"));
        });
        const auto outcome = run(m_api->fetchOrders());
        QCOMPARE(outcome.value.value_or(QList<Order>()).size(), 1);
        const auto gets = m_server->requestsTo(QStringLiteral("/orders/trade"));
        QCOMPARE(gets.size(), 2);
        QCOMPARE(gets[0].target, QStringLiteral("/orders/trade"));
        QCOMPARE(gets[1].target, QStringLiteral("/orders/trade?state=paid"));
        QCOMPARE(gets[0].header("X-Requested-With"), QByteArray("XMLHttpRequest"));
    }

    void orderActions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("error");
        QTest::newRow("complete") << "complete" << QByteArray("{\"error\":0}") << "";
        QTest::newRow("refund") << "refund" << QByteArray("{\"error\":false,\"msg\":\"ok\"}") << "";
        // Status 200 alone proves nothing for an order. A page of HTML, bytes that are not valid
        // UTF-8 and a JSON array all count as a refusal, even where the text error:0 can be seen
        // inside.
        QTest::newRow("html answer is no verdict") << "complete" << QByteArray("<html>Готово</html>")
                                                   << "Не удалось разобрать ответ FunPay: FunPay отклонил действие";
        QTest::newRow("not utf-8 is no verdict") << "refund" << QByteArray("\xFF\xFE{\"error\":0}")
                                                 << "Не удалось разобрать ответ FunPay: FunPay отклонил действие";
        QTest::newRow("json that is not an object")
            << "complete" << QByteArray("[0]") << "Не удалось разобрать ответ FunPay: FunPay отклонил действие";
        // Any JSON object without an error member is accepted here, which differs from saving an
        // offer, where the same gap means failure.
        QTest::newRow("no error member") << "refund" << QByteArray("{\"msg\":\"x\"}") << "";
        QTest::newRow("rejected with message") << "refund" << QByteArray("{\"error\":1,\"msg\":\"Заказ уже закрыт\"}")
                                               << "Не удалось разобрать ответ FunPay: Заказ уже закрыт";
        QTest::newRow("rejected without message") << "complete" << QByteArray("{\"error\":1}")
                                                  << "Не удалось разобрать ответ FunPay: FunPay отклонил действие";
    }

    void orderActions()
    {
        QFETCH(QString, action);
        QFETCH(QByteArray, answer);
        QFETCH(QString, error);
        signInPlain();
        // The action's name is also the last part of the address, so the route and the expected
        // path are both built from it.
        m_server->setRoute("POST", QStringLiteral("/orders/") + action, FakeResponse::json(answer));
        QCOMPARE(failureOf(m_api->orderAction(QStringLiteral("KD7QX2M4"), action)), error);
        const FakeRequest r = m_server->requests().last();
        QCOMPARE(r.path, QStringLiteral("/orders/") + action);
        QCOMPARE(r.body, QByteArray("csrf_token=tok&id=KD7QX2M4"));
    }

    void orderActionThatEndsOnTheSignInPageFails()
    {
        // The seller fixture installs its own routes and checks the key, so the session can be
        // ended from the marketplace's side between two requests.
        FakeMarketplaceSeller seller(*m_server);
        QVERIFY(run(m_api->signIn(seller.key)).value);
        seller.key = QStringLiteral("expired-meanwhile");  // the marketplace no longer knows the session
        // The client ends up on the sign-in page and gets HTML where a JSON verdict was due. That
        // gives the same error as the HTML row of orderActions_data, and the order must stay paid.
        QCOMPARE(failureOf(m_api->orderAction(QStringLiteral("KD7QX2M4"), QStringLiteral("complete"))),
                 QStringLiteral("Не удалось разобрать ответ FunPay: FunPay отклонил действие"));
        QCOMPARE(seller.orders[0].status, QStringLiteral("paid"));
        QCOMPARE(m_server->requests().last().path, QStringLiteral("/account/login"));
    }

    // ---- offers posted back as a browser would ----

    void untouchedFieldsGoBackUnchanged_data()
    {
        // Four lots times three actions make twelve rows, named for example "lot 2 off".
        QTest::addColumn<int>("lot");
        QTest::addColumn<QString>("action");
        for (int i = 0; i < 4; ++i) {
            QTest::addRow("lot %d price", i) << i << "price";
            QTest::addRow("lot %d on", i) << i << "on";
            QTest::addRow("lot %d off", i) << i << "off";
        }
    }

    void untouchedFieldsGoBackUnchanged()
    {
        QFETCH(int, lot);
        QFETCH(QString, action);
        FakeMarketplaceSeller seller(*m_server);
        QVERIFY(run(m_api->signIn(seller.key)).value);
        const QString id = seller.lots[lot].id;
        // A description with a leading line break of its own: only the one after the tag is dropped.
        if (lot == 3)
            seller.descriptions[id] = QStringLiteral("\n\nПервая строка\r\nвторая &amp; <тег> 'кавычки'");
        // The list is taken before the client acts, since a save changes the seller's lot and with
        // it the form. Only the fields the action should touch are then altered by hand.
        QList<QPair<QString, QString>> expected = seller.offerFormAsPosted(id);
        // Sets every field of that name and adds none, so the length and order of the expected
        // list stay as the form gave them.
        const auto change = [&expected](const QString& name, const QString& value) {
            for (auto& [n, v] : expected) {
                if (n == name)
                    v = value;
            }
        };
        QCoro::Task<> task = action == u"price" ? m_api->updateOffer(id, 777.9, std::nullopt)
                             : action == u"on"  ? m_api->setActive(id, true)
                                                : m_api->setActive(id, false);
        if (action == u"price") {
            change(QStringLiteral("price"), QStringLiteral("777"));
        } else {
            change(QStringLiteral("active"), action == u"on" ? QStringLiteral("on") : QString());
            // The same rule as in offerSaveBodies_data: switching on an empty lot puts up one
            // piece. Without this line the rows for lots with no stock would expect 0.
            if (action == u"on" && seller.lots[lot].amount == 0)
                change(QStringLiteral("amount"), QStringLiteral("1"));
        }
        QCOMPARE(failureOf(std::move(task)), QString());
        QCOMPARE(seller.offerSaves.size(), 1);
        // Names, values and order are compared together, so a field that was lost, moved or
        // changed in decoding and encoding fails the row.
        QCOMPARE(seller.offerSaves.last(), expected);
    }

    // ---- another account ----

    void anotherAccountForgetsTheRaiseCategories()
    {
        FakeMarketplaceSeller seller(*m_server, true);
        seller.lots = {{"1", "696", "Genshin Impact", "41", "Аккаунты", "Лот", 10, 1, true, false}};
        // Set after the seller fixture was built, so this page decides the identity: both sign-ins
        // with the key first are user 101, and the later one is user 202.
        m_server->setRoute("GET", QStringLiteral("/"), FakeResponse::html(signedInPage(QStringLiteral("101"))));
        QVERIFY(run(m_api->signIn(QStringLiteral("first"))).value);
        // Fills both the raise groups and the category list, the two things checked after each
        // later sign-in.
        m_api->parseLots(seller.profilePage());
        QCOMPARE(m_api->raiseGroups().size(), 1);

        // The same account again keeps what was learned...
        QVERIFY(run(m_api->signIn(QStringLiteral("first"))).value);
        QCOMPARE(m_api->raiseGroups().size(), 1);
        QCOMPARE(m_api->categoryNodes(), QStringList{"696"});

        // ...another one must not raise the first seller's categories.
        m_server->setRoute("GET", QStringLiteral("/"), FakeResponse::html(signedInPage(QStringLiteral("202"))));
        QVERIFY(run(m_api->signIn(QStringLiteral("second"))).value);
        QVERIFY(m_api->raiseGroups().isEmpty());
        QVERIFY(m_api->categoryNodes().isEmpty());
    }

    // ---- the key in the credential store ----

    void keyThatCouldNotBeStoredIsReported()
    {
        // Brings its own store, keychain and marketplace; the client and server made by init() are
        // not used here.
        StoreTestLive live;
        live.keychain.failing = true;
        // Connecting succeeds although the key could not be kept. The loss is told only through
        // the toast, which replaces the usual message about being connected.
        QVERIFY(live.connect());
        QVERIFY(live.keychain.items.isEmpty());
        QCOMPARE(live.store.toast(), std::optional<QString>(QStringLiteral(
                                         "Подключено, но ключ не сохранился в системном хранилище паролей")));
    }

    // ---- the ready-made seller account, end to end ----

    // More requests in a row than the request budget lets go at once: it spaces them out, on the
    // test's clock.
    void sellerAccountRoundTrip()
    {
        // The steps build on each other through the seller's state, so their order matters: the
        // message must be sent before the history is read, and the order completed before the
        // refund is tried.
        FakeMarketplaceSeller seller(*m_server);
        const auto account = run(m_api->signIn(seller.key), m_clock);
        QVERIFY2(account.value, qPrintable(account.message()));
        QCOMPARE(account.value->id, seller.userId);
        QCOMPARE(account.value->balance, 12450.75);

        const auto chatPage = run(m_api->get(QStringLiteral("/chat/")), m_clock);
        QVERIFY(chatPage.value);
        const auto chats = m_api->parseChats(*chatPage.value);
        QCOMPARE(chats.size(), seller.dialogs.size());

        QCOMPARE(failureOf(m_api->send(QStringLiteral("90211873"), QStringLiteral("Проверка связи")), m_clock),
                 QString());
        const auto history = run(m_api->history(QStringLiteral("90211873")), m_clock);
        QVERIFY(history.value);
        // The fake buyer answers the message at once, so the sent text is the last but one and the
        // reply comes after it.
        QCOMPARE(history.value->at(history.value->size() - 2).text, QStringLiteral("Проверка связи"));
        QVERIFY(history.value->at(history.value->size() - 2).own);
        QCOMPARE(history.value->last().text, QStringLiteral("Спасибо, посмотрю и отвечу!"));

        const auto profile = run(m_api->get(QStringLiteral("/users/7401337/")), m_clock);
        QVERIFY(profile.value);
        QCOMPARE(m_api->parseLots(*profile.value).size(), seller.lots.size());
        // 349.99 is cut to 349 on the way, as whole roubles are sent, and here both the price and
        // the amount change in one save.
        QCOMPARE(failureOf(m_api->updateOffer(QStringLiteral("31337002"), 349.99, 40), m_clock), QString());
        QCOMPARE(seller.lots[1].price, 349);
        QCOMPARE(seller.lots[1].amount, 40);
        QCOMPARE(failureOf(m_api->setActive(QStringLiteral("31337003"), true), m_clock), QString());
        QVERIFY(seller.lots[2].active);
        QCOMPARE(seller.lots[2].amount, 1);

        const auto raised = run(m_api->raiseAll(), m_clock);
        // One line per game: the active lots belong to two games, and each raise gives its own
        // message.
        QCOMPARE(raised.value.value_or(QStringList()), (QStringList{"Предложения подняты.", "Предложения подняты."}));

        const auto orders = run(m_api->fetchOrders(), m_clock);
        QCOMPARE(orders.value.value_or(QList<Order>()).size(), seller.orders.size());
        QCOMPARE(failureOf(m_api->orderAction(QStringLiteral("KD7QX2M4"), QStringLiteral("complete")), m_clock),
                 QString());
        QCOMPARE(seller.orders[0].status, QStringLiteral("completed"));
        // The order was completed just above, so the marketplace refuses the refund, and its own
        // wording reaches the caller behind the usual prefix.
        QCOMPARE(failureOf(m_api->orderAction(QStringLiteral("KD7QX2M4"), QStringLiteral("refund")), m_clock),
            QStringLiteral("Не удалось разобрать ответ FunPay: Заказ уже закрыт."));
    }
};

// Creates an application object without a GUI, which is enough for the event loop that the sockets
// and the coroutines need.
QTEST_GUILESS_MAIN(TestMarketplaceActions)
#include "TestMarketplaceActions.moc"
