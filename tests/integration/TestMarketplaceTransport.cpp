// The HTTP session against a real loopback server: headers as sent on the wire, the hand-kept
// cookie jar, redirects, and how statuses and bodies turn into errors.
#include "FakeMarketplace.h"
#include "FakeMarketplaceTasks.h"
#include "marketplace/FunPayLiveAPI.h"

#include <QRandomGenerator>
#include <QTcpServer>
#include <QTest>

using namespace FakeMarketplaceTasks;

namespace {

// The attribute holds HTML-escaped JSON, so the client has to unescape it before it can read the
// user id and token. The value tok comes back as csrf_token in runnerPostsItsThreeFieldsInOrder,
// so changing it here changes the body expected there.
const QString kSignedInPage = QStringLiteral(
    "<html><body data-app-data=\"{&quot;userId&quot;:7401337,&quot;csrf-token&quot;:&quot;tok&quot;}\">"
    "<div class=\"user-link-name\">Seller</div></body></html>");

}  // namespace

class TestMarketplaceTransport : public QObject {
    Q_OBJECT

private:
    FakeMarketplace* m_server = nullptr;
    FunPayLiveAPI* m_api = nullptr;

    // Stays outside the slots section, otherwise QTest would run it as a test. It leaves a client
    // with a key, a csrf token and the given cookies in its jar. It also sets the "/" route and
    // adds its own traffic to the server's record.
    void signIn(const QString& key, const QStringList& setCookies)
    {
        FakeResponse page = FakeResponse::html(kSignedInPage);
        for (const QString& line : setCookies)
            page.setCookie(line);
        // Sign-in is answered from this route, so the Set-Cookie lines go through the client's
        // normal response handling instead of being put into the jar directly.
        m_server->setRoute("GET", QStringLiteral("/"), page);
        const auto outcome = run(m_api->signIn(key));
        QVERIFY2(outcome.value, qPrintable(outcome.message()));
    }

private Q_SLOTS:
    void init()
    {
        m_server = new FakeMarketplace(this);
        m_api = new FunPayLiveAPI(this);
        // Has to come before the first request, since this is what points the client at the
        // loopback port chosen for this run.
        m_api->setOrigin(m_server->origin());
    }

    void cleanup()
    {
        // The client goes first, while the server it talks to still exists. Deleting a QObject
        // also takes it off its parent's child list, so the parent given in init does not delete
        // it a second time.
        delete m_api;
        delete m_server;
    }

    // atSignIn holds the Set-Cookie lines of the sign-in page and later those of one further
    // response, so a row can show how a second answer changes what the first one left. expected is
    // the whole header, with its order and separators.
    void cookieHeader_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("atSignIn");
        QTest::addColumn<QStringList>("later");
        QTest::addColumn<QString>("expected");

        QTest::newRow("empty jar") << "abc123" << QStringList() << QStringList()
                                   << "golden_key=abc123; cookie_prefs=1";
        // The order is by character code, not by arrival: b, a and A come in, and A (65), a (97),
        // b (98) go out. The key and the preference stay in front, outside this sorting.
        QTest::newRow("others in name order, upper case first")
            << "k" << QStringList{"b=2; path=/", "a=3", "A=1; HttpOnly"} << QStringList()
            << "golden_key=k; cookie_prefs=1; A=1; a=3; b=2";
        // The first two pairs of the header come from the client itself. Values the server sets
        // under those names must neither replace them nor show up again among the sorted cookies;
        // only x gets through.
        QTest::newRow("captured key and prefs never sent twice")
            << "k" << QStringList{"golden_key=stolen", "cookie_prefs=0", "x=1"} << QStringList()
            << "golden_key=k; cookie_prefs=1; x=1";
        // x is stored at sign-in and taken out by the later line with nothing after the equals
        // sign, while PHPSESSID, which that line does not name, stays.
        QTest::newRow("empty value removes") << "k" << QStringList{"PHPSESSID=s1", "x=1"}
                                             << QStringList{"x=; expires=Thu, 01 Jan 1970 00:00:00 GMT"}
                                             << "golden_key=k; cookie_prefs=1; PHPSESSID=s1";
        QTest::newRow("new value replaces") << "k" << QStringList{"PHPSESSID=s1"} << QStringList{"PHPSESSID=s2"}
                                            << "golden_key=k; cookie_prefs=1; PHPSESSID=s2";
        // The pair before the first semicolon is all that counts. The cookie goes out to /probe
        // although its Path is /other and its Domain is not the server's, so the jar does no
        // matching by path or domain.
        QTest::newRow("attributes ignored, domain of another site kept")
            << "k" << QStringList{"y=9; Domain=.example.org; Path=/other; Secure; Max-Age=5"} << QStringList()
            << "golden_key=k; cookie_prefs=1; y=9";
    }

    void cookieHeader()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, atSignIn);
        QFETCH(QStringList, later);
        QFETCH(QString, expected);

        signIn(key, atSignIn);
        FakeResponse next = FakeResponse::html(QStringLiteral("<p>ok</p>"));
        for (const QString& line : later)
            next.setCookie(line);
        m_server->setRoute("GET", QStringLiteral("/next"), next);
        QVERIFY(run(m_api->get(QStringLiteral("/next"))).value);
        // A second request is needed because the Cookie header of /next left before the Set-Cookie
        // lines of its answer arrived. /probe is the first request that can show their effect.
        m_server->setRoute("GET", QStringLiteral("/probe"), FakeResponse::html(QStringLiteral("<p>ok</p>")));
        QVERIFY(run(m_api->get(QStringLiteral("/probe"))).value);

        // The expectation is checked twice, against the bytes the server received and against the
        // client's own accessor, so the two cannot drift apart unnoticed.
        QCOMPARE(QString::fromUtf8(m_server->requestsTo(QStringLiteral("/probe")).last().header("Cookie")), expected);
        QCOMPARE(m_api->cookieHeader(), expected);
    }

    void emptyKeyStillLeadsTheHeader()
    {
        // No sign-in has happened, so the key is empty, yet its pair is still written and still
        // comes first. The headers test relies on this same string.
        QCOMPARE(m_api->cookieHeader(), QStringLiteral("golden_key=; cookie_prefs=1"));
        m_server->setRoute("GET", QStringLiteral("/probe"), FakeResponse::html(QStringLiteral("ok")));
        QVERIFY(run(m_api->get(QStringLiteral("/probe"))).value);
        QCOMPARE(m_server->requests().last().header("Cookie"), QByteArray("golden_key=; cookie_prefs=1"));
    }

    // Each hop sets or removes a cookie and uses another form of Location, so a client that read
    // cookies from the last answer alone would end up with an empty jar here.
    void redirectChainKeepsEveryHopsCookies()
    {
        m_server->setRoute("GET", QStringLiteral("/start"),
            FakeResponse::redirect(QStringLiteral("/hop/two"), 302).setCookie(QStringLiteral("first=1; path=/")));
        // "three" has no leading slash and resolves against the current address: /hop/two becomes
        // /hop/three. Resolving it against the site root would give /three, which has no route.
        m_server->setRoute("GET", QStringLiteral("/hop/two"),
            FakeResponse::redirect(QStringLiteral("three"), 301).setCookie(QStringLiteral("second=2")));
        // An absolute Location on the same origin. This hop also empties the cookie set by /start,
        // so the jar must apply the answers in the order they come.
        m_server->setRoute("GET", QStringLiteral("/hop/three"),
            FakeResponse::redirect(m_server->origin() + QStringLiteral("/final"), 307)
                .setCookie(QStringLiteral("third=3"))
                .setCookie(QStringLiteral("first=; Max-Age=0")));
        m_server->setRoute("GET", QStringLiteral("/final"), FakeResponse::html(QStringLiteral("arrived")));

        const auto outcome = run(m_api->get(QStringLiteral("/start")));
        QCOMPARE(outcome.value.value_or(QString()), QStringLiteral("arrived"));
        // first is gone because the third hop removed it after the first had set it; second and
        // third remain.
        QCOMPARE(m_api->cookies(), (QMap<QString, QString>{{"second", "2"}, {"third", "3"}}));
        QStringList paths;
        for (const FakeRequest& r : m_server->requests())
            paths.append(r.path);
        // The recorded paths prove that every hop was requested once and in order, which the final
        // body alone would not show.
        QCOMPARE(paths, (QStringList{"/start", "/hop/two", "/hop/three", "/final"}));
    }

    void redirectLoopEndsAsNetworkError()
    {
        m_server->setRoute("GET", QStringLiteral("/loop"), FakeResponse::redirect(QStringLiteral("/loop")));
        const auto outcome = run(m_api->get(QStringLiteral("/loop")));
        QVERIFY(!outcome.value);
        QCOMPARE(outcome.error->kind(), FunPayError::Kind::Network);
        // Pins the limit by count: ten requests reach the server, the first one included, and the
        // tenth redirect ends the chain with an error instead of an eleventh request.
        QCOMPARE(m_server->requests().size(), 10);
    }

    void postRedirectContinuesAsGet()
    {
        m_server->setRoute("POST", QStringLiteral("/form"), FakeResponse::redirect(QStringLiteral("/done"), 302));
        m_server->setRoute("GET", QStringLiteral("/done"), FakeResponse::html(QStringLiteral("saved")));
        QCOMPARE(run(m_api->postForm(QStringLiteral("/form"), QStringLiteral("a=1"))).value.value_or(QString()),
            QStringLiteral("saved"));
        QCOMPARE(m_server->requests().last().method, QByteArray("GET"));
        // The form must be dropped along with the method; a GET that still carried a=1 would fail
        // here.
        QVERIFY(m_server->requests().last().body.isEmpty());
    }

    // The rows fall into two groups. Followed hops have an empty error and name the method and
    // body expected at /done; refused ones give the error text and leave both of those empty.
    void redirects_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("error");  // "" when the hop is followed
        QTest::addColumn<QByteArray>("nextMethod");
        QTest::addColumn<QByteArray>("nextBody");

        QTest::newRow("303 after a post continues as GET") << QByteArray("POST") << 303 << "/done"
                                                           << "" << QByteArray("GET") << QByteArray();
        QTest::newRow("302 after a post continues as GET") << QByteArray("POST") << 302 << "/done"
                                                           << "" << QByteArray("GET") << QByteArray();
        // Unlike 302 and 303, this status repeats the request as it was. The percent-encoded
        // %D0%96 in the body would reveal any decoding or second encoding on the way.
        QTest::newRow("307 keeps the post and its body") << QByteArray("POST") << 307 << "/done"
                                                         << "" << QByteArray("POST") << QByteArray("a=1&b=%D0%96");
        QTest::newRow("308 keeps the post and its body") << QByteArray("POST") << 308 << "/done"
                                                         << "" << QByteArray("POST") << QByteArray("a=1&b=%D0%96");
        QTest::newRow("303 after a get stays GET") << QByteArray("GET") << 303 << "/done"
                                                   << "" << QByteArray("GET") << QByteArray();
        // These targets are not web addresses. The rows mix GET and POST and several statuses, as
        // the refusal depends on the scheme of the target and not on how the hop was reached.
        const QString refused = QStringLiteral("Сеть: неверное перенаправление");
        QTest::newRow("file scheme refused")
            << QByteArray("GET") << 302 << "file:///etc/passwd" << refused << QByteArray() << QByteArray();
        QTest::newRow("ftp scheme refused")
            << QByteArray("POST") << 307 << "ftp://127.0.0.1/x" << refused << QByteArray() << QByteArray();
        QTest::newRow("javascript refused")
            << QByteArray("GET") << 301 << "javascript:alert(1)" << refused << QByteArray() << QByteArray();
    }

    void redirects()
    {
        QFETCH(QByteArray, method);
        QFETCH(int, status);
        QFETCH(QString, location);
        QFETCH(QString, error);
        QFETCH(QByteArray, nextMethod);
        QFETCH(QByteArray, nextBody);
        m_server->setRoute(method, QStringLiteral("/start"), FakeResponse::redirect(location, status));
        // Refused rows have no next method, so GET stands in to keep the route valid. The route
        // exists even for them, though nothing should ask for it.
        m_server->setRoute(nextMethod.isEmpty() ? QByteArray("GET") : nextMethod, QStringLiteral("/done"),
                           FakeResponse::html(QStringLiteral("done")));
        const auto outcome = method == "POST"
                                 ? run(m_api->postForm(QStringLiteral("/start"), QStringLiteral("a=1&b=%D0%96")))
                                 : run(m_api->get(QStringLiteral("/start")));
        QCOMPARE(outcome.message(), error);
        if (!error.isEmpty()) {
            // The one request is the one that received the redirect, so the client stopped there
            // and did not try again.
            QCOMPARE(m_server->requests().size(), 1);
            return;
        }
        QCOMPARE(outcome.value.value_or(QString()), QStringLiteral("done"));
        const FakeRequest next = m_server->requests().last();
        QCOMPARE(next.path, QStringLiteral("/done"));
        QCOMPARE(next.method, nextMethod);
        QCOMPARE(next.body, nextBody);
        // The header has to follow the body: present when 307 or 308 repeats the form, absent once
        // the hop has turned into a GET.
        QCOMPARE(next.hasHeader("Content-Type"), !nextBody.isEmpty());
    }

    // A page may come by way of another site, but nothing of the key, the session or the page's
    // own headers goes there, and what that site sets is not kept.
    void crossOriginHopCarriesNoKey()
    {
        signIn(QStringLiteral("secretkey"), {QStringLiteral("PHPSESSID=s1")});
        m_server->clearRequests();
        FakeMarketplace other;  // another origin: the same machine, another port
        m_server->setRoute("GET", QStringLiteral("/orders/trade"),
                           FakeResponse::redirect(other.origin() + QStringLiteral("/landing"), 307));
        other.setRoute("GET", QStringLiteral("/landing"),
                       FakeResponse::redirect(m_server->origin() + QStringLiteral("/back"), 307)
                           .setCookie(QStringLiteral("PHPSESSID=planted"))
                           .setCookie(QStringLiteral("tracker=1")));
        m_server->setRoute("GET", QStringLiteral("/back"), FakeResponse::html(QStringLiteral("back")));

        QCOMPARE(run(m_api->get(QStringLiteral("/orders/trade"))).value, std::optional<QString>("back"));
        QCOMPARE(other.requests().size(), 1);
        const FakeRequest away = other.requests().first();
        for (const QByteArray name : {"Cookie", "Origin", "Referer", "X-Requested-With"})
            QVERIFY2(!away.hasHeader(name), name.constData());
        QVERIFY(!away.header("User-Agent").isEmpty());
        // Back at the marketplace the session goes on as before, and the foreign cookies never landed.
        const FakeRequest back = m_server->requests().last();
        QCOMPARE(back.path, QStringLiteral("/back"));
        QCOMPARE(back.header("Cookie"), QByteArray("golden_key=secretkey; cookie_prefs=1; PHPSESSID=s1"));
        QCOMPARE(back.header("X-Requested-With"), QByteArray("XMLHttpRequest"));
        QCOMPARE(m_api->cookies(), (QMap<QString, QString>{{"PHPSESSID", "s1"}}));
    }

    // A form never leaves the marketplace: not its CSRF token, not the message being sent. Any
    // redirect of a post to another site is refused before anything goes there, whatever its status.
    void postIsNeverRedirectedToAnotherSite_data()
    {
        QTest::addColumn<int>("status");
        for (const int status : {301, 302, 303, 307, 308})
            QTest::newRow(qPrintable(QString::number(status))) << status;
    }
    void postIsNeverRedirectedToAnotherSite()
    {
        QFETCH(int, status);
        signIn(QStringLiteral("secretkey"), {});
        FakeMarketplace other;
        m_server->setRoute("POST", QStringLiteral("/runner/"),
                           FakeResponse::redirect(other.origin() + QStringLiteral("/collect"), status));
        other.setRoute("POST", QStringLiteral("/collect"), FakeResponse::json(QByteArray("{\"error\":0}")));
        other.setRoute("GET", QStringLiteral("/collect"), FakeResponse::json(QByteArray("{\"error\":0}")));

        const auto outcome = run(m_api->runner(QStringLiteral("[]"), QStringLiteral("{\"text\":\"тайное\"}")));

        QCOMPARE(outcome.message(), QStringLiteral("Сеть: перенаправление формы на другой сайт"));
        QVERIFY(other.requests().isEmpty());
    }

    // Tests the decision alone, on parsed addresses and without any request. That makes https
    // cases possible, which the plain http loopback server could not serve.
    void redirectSchemes_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("followed");
        QTest::newRow("https to https") << "https://funpay.com/a"
                                        << "https://funpay.com/b" << true;
        // Moving from http up to https is allowed, even to another host. The rule looks at
        // schemes; withholding the session from other origins is a separate matter, covered by
        // crossOriginHopCarriesNoKey.
        QTest::newRow("http to https") << "http://127.0.0.1:5/a"
                                       << "https://funpay.com/b" << true;
        QTest::newRow("http to http") << "http://127.0.0.1:5/a"
                                      << "http://127.0.0.1:6/b" << true;
        // The host is the same and only the scheme drops, which is enough to refuse: after an
        // https address the next one must be https too.
        QTest::newRow("https down to http") << "https://funpay.com/a"
                                            << "http://funpay.com/b" << false;
        QTest::newRow("not a web address") << "https://funpay.com/a"
                                           << "mailto:x@y.z" << false;
        QTest::newRow("data address") << "http://127.0.0.1:5/a"
                                      << "data:text/html,hi" << false;
    }

    void redirectSchemes()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, followed);
        QCOMPARE(FunPayLiveAPI::mayFollow(QUrl(from), QUrl(to)), followed);
    }

    // Three of the paths count as background calls. /chat/ does not while /chat/history does, so a
    // plain prefix test on /chat/ would be wrong, and /orders/trade must be recognised with and
    // without a query.
    void headers_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("xhr");
        QTest::newRow("front page") << "/" << false;
        QTest::newRow("chat list") << "/chat/" << false;
        QTest::newRow("profile") << "/users/7401337/" << false;
        QTest::newRow("offer edit") << "/lots/offerEdit?offer=5&setlocale=ru" << false;
        QTest::newRow("history") << "/chat/history?node=9&last_message=99999999999999" << true;
        QTest::newRow("trade") << "/orders/trade" << true;
        QTest::newRow("paid trade") << "/orders/trade?state=paid" << true;
    }

    void headers()
    {
        QFETCH(QString, path);
        QFETCH(bool, xhr);
        // Routes are matched on the path without its query. section() returns the whole string
        // when there is no question mark, so the same line serves both kinds of row.
        const QString bare = path.section(u'?', 0, 0);
        m_server->setRoute("GET", bare, FakeResponse::html(QStringLiteral("ok")));
        QVERIFY(run(m_api->get(path)).value);

        const FakeRequest r = m_server->requests().last();
        // target keeps the query, so this shows that it reaches the server unchanged, including
        // the long last_message number.
        QCOMPARE(r.target, path);
        QCOMPARE(r.header("User-Agent"), m_api->ua().toUtf8());
        QCOMPARE(r.header("Accept-Language"), QByteArray("ru-RU,ru;q=0.9,en;q=0.8"));
        QCOMPARE(r.header("Cookie"), QByteArray("golden_key=; cookie_prefs=1"));
        // The three headers come and go together; a page request that carried just one of them
        // would fail.
        QCOMPARE(r.hasHeader("X-Requested-With"), xhr);
        QCOMPARE(r.hasHeader("Origin"), xhr);
        QCOMPARE(r.hasHeader("Referer"), xhr);
        if (xhr) {
            QCOMPARE(r.header("X-Requested-With"), QByteArray("XMLHttpRequest"));
            QCOMPARE(r.header("Accept"), QByteArray("application/json, text/javascript, */*; q=0.01"));
            // The Referer is the chat page for all the background rows, the /orders/trade ones
            // included, and is not derived from the path requested.
            QCOMPARE(r.header("Referer"), (m_server->origin() + "/chat/").toUtf8());
            QCOMPARE(r.header("Origin"), m_server->origin().toUtf8());
        } else {
            QVERIFY(r.header("Accept") != "application/json, text/javascript, */*; q=0.01");
        }
    }

    // /lots/raise is not among the background paths of the GET table, so here the XHR headers come
    // from the request being a form post.
    void postCarriesFormAndXhrHeaders()
    {
        m_server->setRoute("POST", QStringLiteral("/lots/raise"), FakeResponse::json(QByteArray("{}")));
        QVERIFY(run(m_api->postForm(QStringLiteral("/lots/raise"), QStringLiteral("game_id=41&node_id=%D0%96"))).value);
        const FakeRequest r = m_server->requests().last();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.body, QByteArray("game_id=41&node_id=%D0%96"));
        QCOMPARE(r.header("Content-Type"), QByteArray("application/x-www-form-urlencoded; charset=UTF-8"));
        QCOMPARE(r.header("X-Requested-With"), QByteArray("XMLHttpRequest"));
        QCOMPARE(r.header("Referer"), (m_server->origin() + "/chat/").toUtf8());
    }

    // The rows cover the order of the checks on a GET: the status first, then the page content and
    // encoding. A body is returned only when none of them objects.
    void getOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");  // "" when the body comes back

        QTest::newRow("ok") << 200 << QByteArray("<p>Привет</p>") << "";
        // Without a Location there is nowhere to go, so the answer counts as an ordinary page and
        // its body comes back.
        QTest::newRow("redirect status without location") << 302 << QByteArray("moved") << "";
        // The upper edge of what is accepted: 399 still returns its body, while the statuses from
        // 400 up in this table are errors.
        QTest::newRow("399 accepted") << 399 << QByteArray("odd") << "";
        // This status gets its own text and is reported as an unreadable answer, not in the
        // general "HTTP n" form used for 404 or 503.
        QTest::newRow("sign-in required")
            << 428 << QByteArray("") << "Не удалось разобрать ответ FunPay: FunPay требует повторный вход (428)";
        QTest::newRow("not found") << 404 << QByteArray("<p>нет</p>") << "FunPay ответил HTTP 404";
        QTest::newRow("forbidden") << 403 << QByteArray("") << "FunPay ответил HTTP 403";
        QTest::newRow("server error") << 500 << QByteArray("oops") << "FunPay ответил HTTP 500";
        QTest::newRow("unavailable") << 503 << QByteArray("") << "FunPay ответил HTTP 503";
        QTest::newRow("browser check") << 200 << QByteArray("<div id=\"cf-browser-verification\"></div>")
                                       << "Не удалось разобрать ответ FunPay: Cloudflare challenge";
        QTest::newRow("challenge script alone") << 200 << QByteArray("<script src=\"/cdn-cgi/challenge-platform/x\">")
                                                << "Не удалось разобрать ответ FunPay: Cloudflare challenge";
        // The script address alone means a challenge only if the page has no data-app-data. A real
        // page may embed the same script, and rejecting it would make a working session look
        // blocked. The next row shows that the verification marker gets no such exception.
        QTest::newRow("challenge script on a real page")
            << 200 << QByteArray("<body data-app-data=\"{}\"><script src=\"/cdn-cgi/challenge-platform/x\"></body>") << "";
        QTest::newRow("browser check even on a real page")
            << 200 << QByteArray("<body data-app-data=\"{}\" class=\"cf-browser-verification\">")
            << "Не удалось разобрать ответ FunPay: Cloudflare challenge";
        // CF opens a two-byte UTF-8 sequence and needs a byte from 80 to BF after it, but F0
        // follows. The client must report this instead of returning replacement characters.
        QTest::newRow("not utf-8") << 200 << QByteArray("<p>\xCF\xF0\xE8\xE2\xE5\xF2</p>")
                                   << "Не удалось разобрать ответ FunPay: не UTF-8";
        QTest::newRow("status wins over cloudflare")
            << 503 << QByteArray("cf-browser-verification") << "FunPay ответил HTTP 503";
    }

    void getOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        m_server->setRoute("GET", QStringLiteral("/page"), FakeResponse::bytes(body, "text/html", status));
        const auto outcome = run(m_api->get(QStringLiteral("/page")));
        QCOMPARE(outcome.message(), error);
        // Only the sign-in answer ends the session; the live session tells it by this alone.
        QCOMPARE(outcome.error && RequestBudget::endsSession(*outcome.error), status == 428);
        if (error.isEmpty())
            QCOMPARE(outcome.value.value_or(QString()), QString::fromUtf8(body));
    }

    // Posts share the status rules with GET but are lenient about content: bytes that are not
    // UTF-8 give an empty text without an error, and a challenge marker passes through as plain
    // text.
    void postOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("text");

        QTest::newRow("ok") << 200 << QByteArray("{\"error\":0}") << "" << "{\"error\":0}";
        QTest::newRow("not utf-8 reads as empty") << 200 << QByteArray("\xFF\xFE{") << "" << "";
        QTest::newRow("no cloudflare check on posts") << 200 << QByteArray("cf-browser-verification") << ""
                                                      << "cf-browser-verification";
        QTest::newRow("sign-in required") << 428 << QByteArray("{}")
                                          << "Не удалось разобрать ответ FunPay: FunPay требует повторный вход (428)" << "";
        QTest::newRow("bad request") << 400 << QByteArray("{}") << "FunPay ответил HTTP 400" << "";
    }

    void postOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        QFETCH(QString, text);
        m_server->setRoute("POST", QStringLiteral("/x"), FakeResponse::bytes(body, "application/json", status));
        const auto outcome = run(m_api->postForm(QStringLiteral("/x"), QStringLiteral("a=1")));
        QCOMPARE(outcome.message(), error);
        // An empty text is a valid result here, so the value is read directly. Falling back to an
        // empty string would let a missing value pass in the row that expects one.
        if (error.isEmpty())
            QCOMPARE(*outcome.value, text);
    }

    // The rule under test is that a value containing a byte below 20 hex, or 7F, costs the whole
    // cookie; it is not stored in a shortened or cleaned form. Spaces and quotes are allowed.
    void controlBytesInCookiesAreDropped_data()
    {
        QTest::addColumn<QByteArray>("setCookie");
        QTest::addColumn<bool>("kept");
        QTest::newRow("plain") << QByteArray("sid=abc123") << true;
        QTest::newRow("quoted with spaces") << QByteArray("sid=\"a b\"") << true;
        // The length is given because the constructor would otherwise stop at the NUL: 7 bytes of
        // sid=abc, the NUL and 3 bytes of def make 11. The literal is split since d, e and f are
        // hex digits and would be read as part of the escape.
        QTest::newRow("NUL") << QByteArray("sid=abc\x00"
                                           "def",
                                           11)
                             << false;
        QTest::newRow("start of heading") << QByteArray("sid=abc\x01"
                                                        "def")
                                          << false;
        QTest::newRow("escape") << QByteArray("sid=\x1b[31mred") << false;
        QTest::newRow("delete") << QByteArray("sid=abc\x7f") << false;
        QTest::newRow("tab") << QByteArray("sid=a\tb") << false;
        // A lone carriage return followed by what looks like a header line. Sent back in a Cookie
        // header, it could be taken for the start of a new line.
        QTest::newRow("bare carriage return") << QByteArray("sid=a\rInjected: 1") << false;
    }

    void controlBytesInCookiesAreDropped()
    {
        QFETCH(QByteArray, setCookie);
        QFETCH(bool, kept);
        // The second cookie shows that a bad one is dropped by itself and does not take the rest
        // of the jar with it.
        signIn(QStringLiteral("k"), {QStringLiteral("keep=1")});
        m_server->setRoute("GET", QStringLiteral("/c"),
                           FakeResponse::html(QStringLiteral("ok")).header("Set-Cookie", setCookie));
        QVERIFY(run(m_api->get(QStringLiteral("/c"))).value);
        QCOMPARE(m_api->cookies().contains(QStringLiteral("sid")), kept);
        QCOMPARE(m_api->cookies().value(QStringLiteral("keep")), QStringLiteral("1"));
        // Looks at the whole outgoing header, so a control byte would be caught even if it had
        // been stored under a name other than sid.
        for (const QChar c : m_api->cookieHeader())
            QVERIFY(c.unicode() >= 0x20 && c.unicode() != 0x7F);
    }

    // shape is a set of words that bodies() looks for one by one, so "gzip chunked" applies both.
    // A new row can combine existing words without any change to the test.
    void bodies_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QString>("error");  // "" when the whole body comes back
        const QString broken = QStringLiteral("Сеть: ответ сервера повреждён или оборван");
        const QString tooLarge = QStringLiteral("Сеть: ответ сервера слишком большой");
        QTest::newRow("gzip") << "gzip"
                              << "";
        QTest::newRow("chunked") << "chunked"
                                 << "";
        QTest::newRow("gzip and chunked") << "gzip chunked"
                                          << "";
        QTest::newRow("slow pieces within the limits") << "trickle"
                                                       << "";
        QTest::newRow("gzip that does not decompress") << "broken gzip" << broken;
        QTest::newRow("connection cut mid-body") << "cut" << broken;
        QTest::newRow("chunked and cut mid-body") << "chunked cut" << broken;
        QTest::newRow("announced above 32 MiB") << "announced huge" << tooLarge;
        QTest::newRow("chunked beyond 32 MiB") << "chunked huge" << tooLarge;
        QTest::newRow("gzip that inflates beyond the bound") << "gzip beyond a smaller bound" << tooLarge;
    }

    void bodies()
    {
        QFETCH(QString, shape);
        QFETCH(QString, error);
        // Cyrillic text takes two bytes a letter, so a line is 28 bytes and the page 112026. That
        // is long enough for the cut at 3000 to fall inside the body and for the trickled page to
        // arrive in many pieces.
        const QString page = QStringLiteral("<html><body>") + QStringLiteral("<p>Привет, мир</p>\n").repeated(4000) +
                             QStringLiteral("</body></html>");
        FakeResponse response = FakeResponse::html(page);
        // One byte over the limit, the smallest body that must be refused. Taking the client's
        // constant keeps this row at the edge if the limit changes.
        if (shape.contains(u"huge"))
            response = FakeResponse::bytes(QByteArray(FunPayLiveAPI::kMaxBodyBytes + 1, 'a'), "text/html");
        if (shape.contains(u"smaller bound")) {
            // Text that compresses as pages do (Qt itself refuses far higher ratios): the bound
            // applies to what it inflates to.
            m_api->setMaxBodyBytes(1024 * 1024);
            // The bytes start out undefined and the loop below fills each of them. The fixed seed
            // gives the same text on every run.
            QByteArray text(2 * 1024 * 1024, Qt::Uninitialized);
            QRandomGenerator random(42);
            for (char& c : text)
                c = char('a' + random.bounded(26));
            response = FakeResponse::bytes(text, "text/html");
        }
        // "broken" has to be tested first: the shape "broken gzip" also contains "gzip" and would
        // otherwise get a valid stream.
        if (shape.contains(u"broken"))
            response.brokenGzip();
        else if (shape.contains(u"gzip"))
            response.gzipped();
        if (shape.contains(u"chunked"))
            response.chunkedTransfer();
        if (shape.contains(u"trickle"))
            response.trickle(8000, 5);
        if (shape.contains(u"cut"))
            response.cutOff(3000);
        m_server->setRoute("GET", QStringLiteral("/body"), response);
        const auto outcome = run(m_api->get(QStringLiteral("/body")));
        QCOMPARE(outcome.message(), error);
        if (error.isEmpty())
            QCOMPARE(outcome.value.value_or(QString()), page);
    }

    void cloudflareChallenge_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        // As served in front of the site: the status speaks first.
        QTest::newRow("as served") << 403 << "FunPay ответил HTTP 403";
        QTest::newRow("the same page with 200") << 200 << "Не удалось разобрать ответ FunPay: Cloudflare challenge";
    }

    void cloudflareChallenge()
    {
        QFETCH(int, status);
        QFETCH(QString, error);
        FakeResponse challenge = FakeResponse::cloudflare();
        // Only the status differs between the two rows, so the change in error text comes from the
        // order of the checks and not from the page.
        challenge.status = status;
        m_server->setRoute("GET", QStringLiteral("/"), challenge);
        QCOMPARE(run(m_api->get(QStringLiteral("/"))).message(), error);
    }

    // Cookies are taken from an answer whatever its status, so a session id that arrives with an
    // error page is not lost.
    void cookiesOfAFailedAnswerAreKept()
    {
        m_server->setRoute("GET", QStringLiteral("/gone"),
            FakeResponse::html(QStringLiteral("no"), 404).setCookie(QStringLiteral("PHPSESSID=kept")));
        QCOMPARE(run(m_api->get(QStringLiteral("/gone"))).message(), QStringLiteral("FunPay ответил HTTP 404"));
        QCOMPARE(m_api->cookies().value(QStringLiteral("PHPSESSID")), QStringLiteral("kept"));
    }

    void refusedConnectionIsANetworkError()
    {
        // Listening and closing again yields a port that was free a moment ago and now has no
        // listener, so the connection is refused at once and no timeout is involved.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        m_api->setOrigin(QStringLiteral("http://127.0.0.1:%1").arg(port));
        const auto outcome = run(m_api->get(QStringLiteral("/")));
        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->kind(), FunPayError::Kind::Network);
        // Only the shared prefix is compared, which leaves the wording after it open.
        QVERIFY(outcome.message().startsWith(QStringLiteral("Сеть: ")));
    }

    void idleTimeoutReadsInRussian()
    {
        // The first limit is for silence, the second for the whole transfer. The answer comes
        // after 2000 ms, beyond 100 but well inside 10000, so only the idle limit can have ended
        // the request.
        m_api->setTimeouts(std::chrono::milliseconds(100), std::chrono::milliseconds(10000));
        m_server->setRoute("GET", QStringLiteral("/silent"), FakeResponse::html(QStringLiteral("late")).delayed(2000));
        QCOMPARE(run(m_api->get(QStringLiteral("/silent"))).message(),
                 QStringLiteral("Сеть: сервер не ответил вовремя"));
    }

    void slowBodyIsCutOffByTheTransferLimit()
    {
        // Every piece comes well within the idle limit, but the whole would take seconds.
        m_api->setTimeouts(std::chrono::milliseconds(5000), std::chrono::milliseconds(300));
        // 4000 characters in pieces of 20 make 200 pieces; at 20 ms apart they need about 4
        // seconds against a limit of 300 ms. The message is the same as for an idle timeout.
        m_server->setRoute("GET", QStringLiteral("/drip"), FakeResponse::html(QString(4000, u'x')).trickle(20, 20));
        QCOMPARE(run(m_api->get(QStringLiteral("/drip"))).message(), QStringLiteral("Сеть: сервер не ответил вовремя"));
    }

    void slowAnswerIsCutOffByTheTransferLimit()
    {
        // Here nothing arrives at all, and the idle limit of 5000 ms is longer than the 3000 ms
        // delay. The transfer limit must therefore also cover the wait for the first byte.
        m_api->setTimeouts(std::chrono::milliseconds(5000), std::chrono::milliseconds(150));
        m_server->setRoute("GET", QStringLiteral("/slow"), FakeResponse::html(QStringLiteral("late")).delayed(3000));
        const auto outcome = run(m_api->get(QStringLiteral("/slow")));
        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->kind(), FunPayError::Kind::Network);
    }

    void runnerPostsItsThreeFieldsInOrder()
    {
        // Needed for the csrf token, which the runner call takes from the signed-in page and not
        // from its arguments.
        signIn(QStringLiteral("k"), {});
        m_server->setRoute("POST", QStringLiteral("/runner/"), FakeResponse::json(QByteArray("{\"objects\":[]}")));
        const auto outcome = run(m_api->runner(QStringLiteral("[{\"a\":1}]"), QStringLiteral("false")));
        QVERIFY(outcome.value);
        // The JSON is percent-encoded down to its brackets, quotes and colon, so [{"a":1}] becomes
        // %5B%7B%22a%22%3A1%7D%5D. Comparing the whole body also fixes the order of the fields.
        QCOMPARE(m_server->requests().last().body,
            QByteArray("objects=%5B%7B%22a%22%3A1%7D%5D&request=false&csrf_token=tok"));
    }

    // Every answer comes with the same route setup, so the verdict rests on the body. Zero, false,
    // the text "0" and a missing error member mean success; the other values tried, null among
    // them, are failures.
    void runnerAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("error");
        QTest::newRow("error 0") << QByteArray(R"({"error":0,"objects":[]})") << "";
        QTest::newRow("error false") << QByteArray(R"({"error":false})") << "";
        QTest::newRow("error text 0") << QByteArray(R"({"error":"0"})") << "";
        QTest::newRow("no error member") << QByteArray(R"({"objects":[]})") << "";
        // msg is used as the error text only when it is a string. Without it, or with a number as
        // in the row with 5, the fixed fallback text appears.
        QTest::newRow("error with message") << QByteArray(R"({"error":1,"msg":"Слишком часто"})")
                                            << "Не удалось разобрать ответ FunPay: Слишком часто";
        QTest::newRow("error true without message") << QByteArray(R"({"error":true})")
                                                    << "Не удалось разобрать ответ FunPay: ошибка runner";
        QTest::newRow("message not a text") << QByteArray(R"({"error":2,"msg":5})")
                                            << "Не удалось разобрать ответ FunPay: ошибка runner";
        QTest::newRow("error null") << QByteArray(R"({"error":null})")
                                    << "Не удалось разобрать ответ FunPay: ошибка runner";
        QTest::newRow("not json") << QByteArray("<html>oops</html>") << "Не удалось разобрать ответ FunPay: runner не JSON";
        // This is valid JSON, but the answer has to be an object, so a list is reported just like
        // text that does not parse.
        QTest::newRow("json list") << QByteArray("[1,2]") << "Не удалось разобрать ответ FunPay: runner не JSON";
        // This page is not JSON either, so the blocked-account marker has to be looked for before
        // the JSON error is given; otherwise it would read like the "not json" row.
        QTest::newRow("blocked account") << QByteArray("<div class=\"account-blocked-box\">Заблокирован</div>")
                                         << "Аккаунт заблокирован: ответ runner";
    }

    void runnerAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, error);
        m_server->setRoute("POST", QStringLiteral("/runner/"), FakeResponse::json(answer));
        QCOMPARE(run(m_api->runner(QStringLiteral("[]"), QStringLiteral("false"))).message(), error);
    }
};

// Starts a QCoreApplication, which provides the event loop that sockets and timers need without
// requiring a display. The moc include after it is needed because the Q_OBJECT class is defined in
// a source file and not in a header.
QTEST_GUILESS_MAIN(TestMarketplaceTransport)
#include "TestMarketplaceTransport.moc"
