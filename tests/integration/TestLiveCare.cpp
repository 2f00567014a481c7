// How the live session treats the seller's account, against the fake marketplace in virtual time:
// it backs off from a marketplace that does not answer, stops at once when the session ends, reads
// less when nobody is at the window, and never lets more requests out than the budget allows.

#include "ScriptedRandom.h"
#include "StoreTestLive.h"

#include "marketplace/FunPayLiveAPI.h"
#include "marketplace/RequestBudget.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString kSessionEnded = QStringLiteral("Сессия FunPay завершилась — вставьте новый golden_key");

AppState withoutRaising()
{
    AppState state = StoreTestLive::localState();
    state.settings.autobump.enabled = false;  // its draws would take the back-off's
    return state;
}

// The most requests the fake saw in any span of `spanMs` that begins at one of them.
int busiest(const QList<FakeRequest>& requests, qint64 spanMs)
{
    int most = 0;
    for (const FakeRequest& from : requests) {
        const int inside = int(std::count_if(requests.cbegin(), requests.cend(), [&](const FakeRequest& r) {
            return r.at >= from.at && from.at.msecsTo(r.at) < spanMs;
        }));
        most = std::max(most, inside);
    }
    return most;
}

FakeResponse scripted(const QString& answer)
{
    if (answer == u"cloudflare")
        return FakeResponse::cloudflare();
    if (answer == u"broken")
        return FakeResponse::json(QByteArray(R"({"objects":[]})")).cutOff(5);
    return FakeResponse::empty(answer.toInt());
}

int requestsTo(const QList<FakeRequest>& requests, const QString& path)
{
    return int(std::count_if(requests.cbegin(), requests.cend(), [&](const FakeRequest& r) { return r.path == path; }));
}

}  // namespace

class TestLiveCare : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each pass's poll gets the next answer; the wait the loop chose after each pass follows.
    void backoff_data()
    {
        QTest::addColumn<QStringList>("answers");  // "200": the marketplace as it is
        QTest::addColumn<QList<qint64>>("draws");  // what the random source answers, before clamping
        QTest::addColumn<QList<qint64>>("waits");  // ms
        QTest::newRow("503, 503, 503, 200")
            << QStringList{"503", "503", "503", "200", "200"} << QList<qint64>{5000, 10000, 20000}
            << QList<qint64>{5000, 10000, 20000, 5000, 5000};
        QTest::newRow("at most 120 s") << QStringList{"502", "502", "502", "502", "502", "502", "502"}
                                       << QList<qint64>{5000, 10000, 20000, 40000, 80000, 120000, 120000}
                                       << QList<qint64>{5000, 10000, 20000, 40000, 80000, 120000, 120000};
        QTest::newRow("jitter within a fifth")
            << QStringList{"503", "503", "200"} << QList<qint64>{1, 999999} << QList<qint64>{4000, 12000, 5000};
        QTest::newRow("a Cloudflare page")
            << QStringList{"cloudflare", "200"} << QList<qint64>{5000} << QList<qint64>{5000, 5000};
        QTest::newRow("rate refused") << QStringList{"429", "429", "200"} << QList<qint64>{5000, 10000}
                                      << QList<qint64>{5000, 10000, 5000};
        QTest::newRow("a broken answer") << QStringList{"broken", "200"} << QList<qint64>{5000}
                                         << QList<qint64>{5000, 5000};
        QTest::newRow("a success resets the wait")
            << QStringList{"503", "503", "200", "503", "200"} << QList<qint64>{5000, 10000, 5000}
            << QList<qint64>{5000, 10000, 5000, 5000, 5000};
        QTest::newRow("a refusal that is not an outage")
            << QStringList{"404", "200"} << QList<qint64>{} << QList<qint64>{5000, 5000};
    }
    void backoff()
    {
        QFETCH(QStringList, answers);
        QFETCH(QList<qint64>, draws);
        QFETCH(QList<qint64>, waits);
        ScriptedRandom random(draws);
        StoreTestLive live(withoutRaising());
        QVERIFY(live.connect());
        QList<qint64> chosen;
        QObject::connect(&live.session, &LiveSession::asleep,
                         [&] { chosen << live.manual.now().msecsTo(*live.session.wakeAt()); });
        QSignalSpy unreachable(&live.session.events(), &LiveEvents::unreachable);
        QSignalSpy reachable(&live.session.events(), &LiveEvents::reachable);
        QStringList pending = answers;
        QString answering;
        live.server.setGate([&](const FakeRequest& request) -> std::optional<FakeResponse> {
            if (request.path != u"/runner/")
                return std::nullopt;
            answering = pending.isEmpty() ? QStringLiteral("200") : pending.takeFirst();
            return answering == u"200" ? std::nullopt : std::optional<FakeResponse>(scripted(answering));
        });

        QStringList notices;
        for (qsizetype i = 0; i < answers.size(); ++i) {
            const int listsBefore = live.requestCount("/chat/");
            QVERIFY(live.nextPass());
            notices << live.store.liveHealth().notice(live.manual.now());
            // After the site's guard refused, the next pass reads the list before anything else.
            if (i > 0 && answers.at(i - 1) == u"cloudflare")
                QCOMPARE(live.server.requests().at(live.server.requests().size() - 2).path, QStringLiteral("/chat/"));
            else if (i % 3 != 2)
                QCOMPARE(live.requestCount("/chat/"), listsBefore);
        }

        QCOMPARE(chosen, waits);
        int failures = 0;
        int recoveries = 0;
        for (qsizetype i = 0; i < answers.size(); ++i) {
            const bool outage = answers.at(i) != u"200" && answers.at(i) != u"404";
            if (outage) {
                ++failures;
                QCOMPARE(notices.at(i),
                         QStringLiteral("Нет связи с FunPay — повтор через %1 с").arg(waits.at(i) / 1000));
            } else {
                QCOMPARE(notices.at(i), QString());
                if (i > 0 && answers.at(i - 1) != u"200" && answers.at(i - 1) != u"404")
                    ++recoveries;
            }
        }
        QCOMPARE(unreachable.size(), failures);
        QCOMPARE(reachable.size(), recoveries);
        // A pass that failed made one request and went no further.
        QCOMPARE(live.session.failures(),
                 answers.constLast() == u"200" || answers.constLast() == u"404" ? 0 : failures);
    }

    // While backing off, what the seller does by hand still goes out at once.
    void manualActionsGoOutDuringTheBackoff()
    {
        StoreTestLive live(withoutRaising());
        QVERIFY(live.connect());
        live.advance(3s);
        live.server.setDown(true);
        QVERIFY(live.nextPass());
        QVERIFY(live.nextPass());
        QCOMPARE(live.session.failures(), 2);
        const QDateTime wake = *live.session.wakeAt();

        live.server.setDown(false);
        live.store.raiseAll();
        QVERIFY(live.settle());

        QVERIFY(live.requestCount("/lots/raise") > 0);
        QVERIFY(live.server.requestsTo("/lots/raise").constFirst().at < wake);
        QCOMPARE(live.session.failures(), 2);
    }

    // The session ends at the first sign: a 428, or the sign-in page instead of the dialog list.
    void sessionEnd_data()
    {
        QTest::addColumn<bool>("signInPage");  // else 428
        QTest::newRow("428") << false;
        QTest::newRow("a sign-in page") << true;
    }
    void sessionEnd()
    {
        QFETCH(bool, signInPage);
        StoreTestLive live;
        QVERIFY(live.connect());
        QVERIFY(live.runFor(20s));
        QSignalSpy ended(&live.session.events(), &LiveEvents::sessionEnded);
        // What had reached the marketplace, or was on its way, when the session's end was known.
        qsizetype knownAt = -1;
        QObject::connect(&live.session.events(), &LiveEvents::sessionEnded, [&] {
            knownAt = live.server.requests().size() + FunPayLiveAPI::shared().budget().inFlight();
        });
        QStringList toasts;
        QObject::connect(&live.store, &AppStore::toastChanged, [&] {
            if (live.store.toast())
                toasts << *live.store.toast() + u'|' + live.store.toastTint();
        });
        // Lot saves queued behind the budget when the session ends never leave. Those already on
        // their way are answered first.
        const RequestBudget& budget = FunPayLiveAPI::shared().budget();
        for (const Lot& lot : live.store.state().lots)
            live.store.setAmount(lot.id, 3);
        QVERIFY(StoreTestLive::spinUntil([&] { return budget.inFlight() == 0; }));
        QVERIFY(budget.waiting() > 0);
        const qsizetype before = live.server.requests().size();

        if (signInPage)
            live.seller.key = QStringLiteral("someoneelse0000000000000000000000");  // the old key opens nothing
        else
            live.seller.endSession();
        QVERIFY(live.runFor(10min));

        QVERIFY(!live.session.isRunning());
        QCOMPARE(live.store.liveMode(), LiveMode::error(kSessionEnded));
        QCOMPARE(live.store.loginState(), LoginState::failed(kSessionEnded));
        QVERIFY(toasts.contains(kSessionEnded + QStringLiteral("|red")));
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.at(0).at(0).toString(), kSessionEnded);
        const QList<FakeRequest> after = live.server.requests().mid(before);
        if (signInPage) {
            // The queued saves went while nobody knew yet; the dialog list showed the sign-in page.
            QVERIFY(
                std::any_of(after.cbegin(), after.cend(), [](const FakeRequest& r) { return r.path == u"/chat/"; }));
        } else {
            QCOMPARE(after.size(), 1);  // the first 428, and nothing after it
        }
        QVERIFY(knownAt >= 0);
        QVERIFY(live.server.requests().size() <= knownAt);
        const qsizetype atTheEnd = live.server.requests().size();
        // Actions go on locally; nothing reaches the marketplace with the ended key.
        live.store.toggleLot(live.store.state().lots.constFirst().id);
        live.store.setComposer(QStringLiteral("Алло?"));
        live.store.send();
        QVERIFY(live.runFor(5min));
        QCOMPARE(live.server.requests().size(), atTheEnd);
        QCOMPARE(live.store.state().messages.value(*live.store.selectedChat()).constLast().text,
                 QStringLiteral("Алло?"));

        // A new key: connected again, the loop polls again.
        live.seller.key = QStringLiteral("f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff");
        QVERIFY(live.connect());
        QVERIFY(live.session.isRunning());
        const int polls = live.requestCount("/runner/");
        QVERIFY(live.nextPass());
        QCOMPARE(live.requestCount("/runner/"), polls + 1);
        QVERIFY(live.store.liveHealth().notice(live.manual.now()).isEmpty());
    }

    // Nobody at the window: the open dialog every 30 s, the list and the orders every minute.
    void unattendedRhythm_data()
    {
        QTest::addColumn<bool>("minimised");  // else ten idle minutes
        QTest::newRow("after ten idle minutes") << false;
        QTest::newRow("window minimised") << true;
    }
    void unattendedRhythm()
    {
        QFETCH(bool, minimised);
        StoreTestLive live(withoutRaising());
        QVERIFY(live.connect());
        const qsizetype connected = live.server.requests().size();
        if (minimised) {
            live.session.setWindowShown(false);
            QVERIFY(live.runFor(10s));  // the quick wait under way runs out
        } else {
            // The quick rhythm while the last key press is recent: at most 18 a minute.
            QVERIFY(live.runFor(9min + 30s));
            const QList<FakeRequest> inUse = live.server.requests().mid(connected);
            QVERIFY2(inUse.size() <= 171, qPrintable(QString::number(inUse.size())));
            QCOMPARE(requestsTo(inUse, "/runner/"), 114);
            QCOMPARE(requestsTo(inUse, "/chat/"), 38);
            QCOMPARE(requestsTo(inUse, "/orders/trade"), 4);
            QVERIFY(live.store.liveHealth().attended);
            QVERIFY(live.runFor(40s));  // ten minutes without a key or a mouse event
        }
        const qsizetype from = live.server.requests().size();

        QVERIFY(live.runFor(10min));

        const QList<FakeRequest> quiet = live.server.requests().mid(from);
        QVERIFY(!live.store.liveHealth().attended);
        QVERIFY2(quiet.size() <= 60, qPrintable(QString::number(quiet.size())));
        QCOMPARE(requestsTo(quiet, "/runner/"), 20);
        QCOMPARE(requestsTo(quiet, "/chat/"), 10);
        QCOMPARE(requestsTo(quiet, "/orders/trade"), 10);
        QVERIFY(busiest(quiet, 60000) <= 6);

        // Back at the window: the quick rhythm at once, not after the quiet wait.
        if (minimised)
            live.session.setWindowShown(true);
        else
            live.session.noteActivity();
        const QDateTime back = live.manual.now();
        const int polls = live.requestCount("/runner/");
        QVERIFY(live.runFor(5s));
        QCOMPARE(live.requestCount("/runner/"), polls + 1);
        QVERIFY(live.server.requestsTo("/runner/").constLast().at <= back.addSecs(5));
        QVERIFY(live.store.liveHealth().attended);
    }

    // Fifty price saves at once, as a bulk change makes them: all of them leave, in the order they
    // came, at no more than twenty requests a minute, whoever made them; the loop's reads share
    // the budget.
    void fiftyBulkSavesKeepToTheBudget()
    {
        StoreTestLive live(withoutRaising());
        for (int i = 0; i < 46; ++i)
            live.seller.lots.append({QString::number(50000000 + i), QStringLiteral("1142"), QStringLiteral("Steam"),
                                     QStringLiteral("77"), QStringLiteral("Ключи"),
                                     QStringLiteral("Ключ Steam №%1").arg(i), 100 + i, 5, true, false});
        QVERIFY(live.connect());
        QCOMPARE(live.store.state().lots.size(), 50);
        QStringList queued;
        for (const Lot& lot : live.store.state().lots) {
            live.store.setPrice(lot.id, lot.price + 10);
            queued << lot.id;
        }

        QVERIFY(live.runFor(8min));

        // The forms were asked for in the order the saves came (those let go at one moment travel
        // side by side); each is posted once it is back, and every lot is saved.
        const QList<FakeRequest> forms = live.server.requestsTo("/lots/offerEdit");
        QCOMPARE(forms.size(), 50);
        qsizetype latestBefore = -1;  // the last place in the queue let go at an earlier moment
        qsizetype latest = -1;
        QDateTime moment;
        for (const FakeRequest& form : forms) {
            if (form.at != moment) {
                latestBefore = latest;
                moment = form.at;
            }
            const qsizetype place = queued.indexOf(form.queryValue("offer"));
            QVERIFY(place > latestBefore);
            latest = std::max(latest, place);
        }
        QCOMPARE(live.seller.offerSaves.size(), 50);
        QStringList saved;
        for (const auto& form : live.seller.offerSaves) {
            for (const auto& [name, value] : form)
                if (name == u"offer_id")
                    saved << value;
        }
        saved.sort();
        queued.sort();
        QCOMPARE(saved, queued);
        for (const FakeMarketplaceSeller::Lot& lot : live.seller.lots)
            QVERIFY(lot.price >= 109);
        const QList<FakeRequest> all = live.server.requests();
        QVERIFY2(busiest(all, 60000) <= 20, qPrintable(QString::number(busiest(all, 60000))));
        QVERIFY(busiest(all, 3000) <= 6);
        // The loop kept polling meanwhile, behind the saves.
        QVERIFY(live.requestCount("/runner/") > 0);
        QVERIFY(live.store.requestsInLastMinute() <= 20);
    }
};

QTEST_GUILESS_MAIN(TestLiveCare)
#include "TestLiveCare.moc"
