// The AI server check against a model server on loopback: the URL it asks for, the four outcomes
// and their texts, overlapping checks, and a check that outlives its owner.

#include "FakeAIServer.h"

#include "channels/AIConnectionCheck.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <memory>

namespace {

// Runs one check and waits for the line that ends it.
QString checkOnce(AIConnectionCheck& check, const QString& address)
{
    QSignalSpy changed(&check, &AIConnectionCheck::statusChanged);
    check.checkAI(address);
    if (check.status() == AIConnectionCheck::kChecking && !changed.wait(10'000))
        return QStringLiteral("(no answer)");
    return check.status();
}

}  // namespace

class TestCheckAI : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answers_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        const QString noModels = AIConnectionCheck::kNoModels;
        QTest::newRow("three models") << "" << 200 << FakeAIServer::models(3) << "OK, доступно моделей: 3";
        QTest::newRow("trailing slash") << "/" << 200 << FakeAIServer::models(1) << "OK, доступно моделей: 1";
        QTest::newRow("empty list") << "" << 200 << FakeAIServer::models(0) << noModels;
        QTest::newRow("no models key") << "/" << 200 << QByteArray(R"({"status":"ok"})") << noModels;
        QTest::newRow("models not a list") << "" << 200 << QByteArray(R"({"models":"llama"})") << noModels;
        QTest::newRow("list of names, not objects") << "" << 200 << QByteArray(R"({"models":["a","b"]})") << noModels;
        QTest::newRow("top level is a list") << "" << 200 << QByteArray(R"([{"name":"a"}])") << noModels;
        QTest::newRow("not found") << "" << 404 << QByteArray("404 page not found") << "Сервер ответил ошибкой";
        QTest::newRow("server error with a model list")
            << "" << 500 << FakeAIServer::models(2) << "Сервер ответил ошибкой";
        QTest::newRow("created is not 200") << "" << 201 << FakeAIServer::models(2) << "Сервер ответил ошибкой";
    }
    void answers()
    {
        QFETCH(QString, suffix);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        FakeAIServer server;
        server.answer(status, body);
        AIConnectionCheck check;
        QCOMPARE(checkOnce(check, server.address() + suffix), expected);
        // With or without the slash, one request for the model list and nothing else.
        QCOMPARE(server.paths(), QStringList{QStringLiteral("/api/tags")});
        QCOMPARE(AIConnectionCheck::isSuccess(check.status()), status == 200);
    }

    void aBodyThatIsNotJsonIsNoConnection()
    {
        FakeAIServer server;
        server.answer(200, "<html>Ollama is running</html>", "text/html");
        AIConnectionCheck check;
        const QString status = checkOnce(check, server.address());
        QVERIFY2(status.startsWith(QStringLiteral("Нет связи: ")), qPrintable(status));
        QVERIFY(status.size() > QStringLiteral("Нет связи: ").size());
    }

    // The check sends nothing of the seller's: no cookie, no key, no body.
    void sendsAPlainRequest()
    {
        FakeAIServer server;
        server.answer(200, FakeAIServer::models(1));
        AIConnectionCheck check;
        checkOnce(check, server.address());
        for (const QString& header : server.lastHeaders()) {
            QVERIFY2(!header.startsWith(QStringLiteral("cookie"), Qt::CaseInsensitive), qPrintable(header));
            QVERIFY2(!header.startsWith(QStringLiteral("authorization"), Qt::CaseInsensitive), qPrintable(header));
        }
    }

    void addressesThatSendNothing_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("prefix");
        // An empty address is the relative reference "/api/tags": well formed, but it names no server.
        QTest::newRow("empty") << ""
                               << "Нет связи: ";
        QTest::newRow("host taken for a scheme") << "localhost:11434"
                                                 << "Нет связи: ";
        // A first segment with a colon that cannot be a scheme is no URL reference at all.
        QTest::newRow("no scheme") << "127.0.0.1:11434"
                                   << "Некорректный URL";
        QTest::newRow("space inside") << "http://127.0.0.1:11434 "
                                      << "Некорректный URL";
        QTest::newRow("port out of range") << "http://127.0.0.1:99999"
                                           << "Некорректный URL";
        QTest::newRow("quote in the path") << "http://127.0.0.1/\"x\""
                                           << "Некорректный URL";
    }
    void addressesThatSendNothing()
    {
        QFETCH(QString, address);
        QFETCH(QString, prefix);
        AIConnectionCheck check;
        const QString status = checkOnce(check, address);
        QVERIFY2(status.startsWith(prefix), qPrintable(status));
        if (prefix == AIConnectionCheck::kBadUrl)
            QCOMPARE(status, AIConnectionCheck::kBadUrl);
        else
            QVERIFY(status.size() > prefix.size());
    }

    void aRefusedConnectionIsNoConnection()
    {
        // A port that was free a moment ago and has no listener now.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close();
        AIConnectionCheck check;
        const QString status = checkOnce(check, QStringLiteral("http://127.0.0.1:%1").arg(port));
        QVERIFY2(status.startsWith(QStringLiteral("Нет связи: ")), qPrintable(status));
    }

    // Two checks in flight: the one that finishes last sets the line, whichever started first.
    void theLastToFinishWins_data()
    {
        QTest::addColumn<int>("releasedFirst");
        QTest::addColumn<QString>("expected");
        QTest::newRow("older answer comes last") << 1 << "Сервер ответил ошибкой";
        QTest::newRow("newer answer comes last") << 0 << "OK, доступно моделей: 2";
    }
    void theLastToFinishWins()
    {
        QFETCH(int, releasedFirst);
        QFETCH(QString, expected);
        FakeAIServer server;
        server.setHolding(true);
        AIConnectionCheck check;
        QSignalSpy changed(&check, &AIConnectionCheck::statusChanged);
        check.checkAI(server.address());
        check.checkAI(server.address() + QStringLiteral("/"));
        QTRY_COMPARE(server.heldCount(), 2);
        QCOMPARE(check.status(), AIConnectionCheck::kChecking);
        // Held in arrival order: the first check's request, then the second's.
        const auto answerOf = [](int index) { return index == 0 ? 404 : 200; };
        const int releasedLast = 1 - releasedFirst;
        server.release(releasedFirst, answerOf(releasedFirst), FakeAIServer::models(2));
        QTRY_COMPARE(changed.size(), 3);
        server.release(0, answerOf(releasedLast), FakeAIServer::models(2));
        QTRY_COMPARE(changed.size(), 4);
        QCOMPARE(check.status(), expected);
    }

    // Once its owner is gone, a check still waiting for its answer changes nothing and is dropped.
    void aCheckOutlivedByItsAnswerChangesNothing()
    {
        FakeAIServer server;
        server.setHolding(true);
        auto check = std::make_unique<AIConnectionCheck>();
        QString seen;
        connect(check.get(), &AIConnectionCheck::statusChanged, this,
                [&seen](const QString& status) { seen = status; });
        check->checkAI(server.address());
        QTRY_COMPARE(server.heldCount(), 1);
        check.reset();
        QTest::qWait(0);
        QCOMPARE(seen, AIConnectionCheck::kChecking);
    }
};

QTEST_GUILESS_MAIN(TestCheckAI)
#include "TestCheckAI.moc"
