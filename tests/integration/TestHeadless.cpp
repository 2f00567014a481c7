// "--headless", run as the real binary on a machine without a display (no DISPLAY,
// WAYLAND_DISPLAY or QT_QPA_PLATFORM, no session bus), against the fake marketplace in this
// process: where the key comes from, the lines it prints, its exit statuses, SIGTERM and SIGINT
// with the state saved, and the one-instance claim it shares with the window.

#include "FakeMarketplace.h"
#include "FakeMarketplaceSeller.h"
#include "TestPaths.h"

#include "app/HeadlessRunner.h"
#include "marketplace/FunPayError.h"
#include "model/AppState.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>

namespace {

constexpr int kStartMs = 20000;
// The live loop polls the open dialog every 5 s, and every 30 s where nobody is at a window.
constexpr int kPollMs = 70000;

// A private home for the service: runtime folder (for the one-instance lock), data and config.
class Folders {
public:
    Folders()
    {
        QDir root(m_root.path());
        root.mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        root.mkpath(QStringLiteral("credentials"));
    }
    QString runtime() const { return m_root.filePath(QStringLiteral("runtime")); }
    QString credentials() const { return m_root.filePath(QStringLiteral("credentials")); }
    QString stateFile() const { return m_root.filePath(QStringLiteral("data/Tarvello/state.json")); }

    QProcessEnvironment environment(const QString& origin) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS",
                                 "CREDENTIALS_DIRECTORY", "JOURNAL_STREAM"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("HOME"), m_root.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_root.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("TARVELLO_ORIGIN"), origin);
        return env;
    }

private:
    QTemporaryDir m_root;
};

// One run of the binary, read line by line while this process's event loop turns (the fake
// marketplace lives here).
class Run {
public:
    Run(const Folders& folders, const QString& origin, const QStringList& arguments,
        const QByteArray& input = QByteArray(), const QProcessEnvironment& extra = {})
    {
        QProcessEnvironment env = folders.environment(origin);
        for (const QString& name : extra.keys())
            env.insert(name, extra.value(name));
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(TARVELLO_BINARY), arguments);
        if (m_process.waitForStarted(kStartMs)) {
            if (!input.isNull())
                m_process.write(input);
            m_process.closeWriteChannel();
        }
    }
    ~Run()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // The event lines so far, each without its time stamp; a line without a well-formed stamp
    // stays whole, so that it fails any comparison.
    QStringList events()
    {
        static const QRegularExpression stamp(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ )"));
        m_out += m_process.readAllStandardOutput();
        QStringList lines = QString::fromUtf8(m_out).split(u'\n');
        lines.removeLast();  // what follows the last line feed is not a whole line yet
        for (QString& line : lines) {
            const QRegularExpressionMatch match = stamp.match(line);
            if (match.hasMatch())
                line.remove(0, match.capturedLength());
        }
        return lines;
    }
    QByteArray output() const { return m_out; }

    bool waitFor(const std::function<bool(const QStringList&)>& seen, int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (!seen(events())) {
            if (timer.elapsed() > timeoutMs || m_process.state() == QProcess::NotRunning)
                return seen(events());
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        }
        return true;
    }
    bool waitForLine(const QString& line, int timeoutMs = kStartMs)
    {
        return waitFor([&](const QStringList& lines) { return lines.contains(line); }, timeoutMs);
    }
    bool waitForLineStarting(const QString& start, int timeoutMs)
    {
        return waitFor(
            [&](const QStringList& lines) {
                return std::any_of(lines.cbegin(), lines.cend(), [&](const QString& l) { return l.startsWith(start); });
            },
            timeoutMs);
    }

    // Waits for the end; false when it did not end in time.
    bool finish(int timeoutMs = kStartMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (m_process.state() != QProcess::NotRunning) {
            if (timer.elapsed() > timeoutMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
            m_process.waitForFinished(10);
        }
        events();
        m_errors += m_process.readAllStandardError();
        return true;
    }
    void signal(int number) { ::kill(pid_t(m_process.processId()), number); }

    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    QString errors() const { return QString::fromUtf8(m_errors); }

private:
    QProcess m_process;
    QByteArray m_out;
    QByteArray m_errors;
};

QString connectedLine(const FakeMarketplaceSeller& seller)
{
    return QStringLiteral("CONNECTED %1 id=%2 dialogs=%3 lots=%4 orders=%5")
        .arg(seller.userName, QString::number(seller.userId), QString::number(seller.dialogs.size()),
             QString::number(seller.lots.size()), QString::number(seller.orders.size()));
}

std::optional<AppState> readState(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return AppState::decode(file.readAll());
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

class TestHeadless : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // From standard input, with "--key -": connects, tells a buyer's message as one line, and on
    // SIGTERM stops with the state saved. Nothing of the key is printed.
    void runsOnTheKeyFromStandardInput()
    {
        Folders folders;
        FakeMarketplace server;
        FakeMarketplaceSeller seller(server);
        Run run(folders, server.origin(), {"--headless", "--key", "-"}, seller.key.toUtf8() + '\n');
        QVERIFY2(run.waitForLine(connectedLine(seller)), run.output().constData());
        QCOMPARE(run.events().mid(0, 2),
                 (QStringList{QStringLiteral("STARTING key_from=standard-input"), connectedLine(seller)}));

        // The connection ends with its notice, once the open dialog's history is read. The open
        // dialog is the first one; its buyer then writes two lines.
        QVERIFY(run.waitForLineStarting(QStringLiteral("NOTICE Подключено"), kStartMs));
        FakeMarketplaceSeller::Dialog& dialog = seller.dialogs[0];
        // Dated now, on the marketplace's clock: the live session tells only what is news.
        const QString now = QDateTime::currentDateTimeUtc()
                                .toTimeZone(QTimeZone("Europe/Moscow"))
                                .toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        dialog.messages.append({4020, dialog.buyerId, dialog.name, QStringLiteral("Добрый вечер!\nКлюч ещё есть?"), now});
        const QString message = QStringLiteral("MESSAGE node=%1 from=%2 text=").arg(dialog.node, dialog.name);
        QVERIFY2(run.waitForLineStarting(message, kPollMs), run.output().constData());
        const QStringList lines = run.events();
        const auto told = std::find_if(lines.cbegin(), lines.cend(), [&](const QString& l) { return l.startsWith(message); });
        QVERIFY2(told->endsWith(QStringLiteral("Добрый вечер! Ключ ещё есть?")), qPrintable(*told));

        run.signal(SIGTERM);
        QVERIFY(run.finish());
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(run.events().constLast(), QStringLiteral("STOPPED state saved"));
        const std::optional<AppState> saved = readState(folders.stateFile());
        QVERIFY(saved);
        QCOMPARE(saved->mode, QStringLiteral("live"));
        QCOMPARE(saved->account.id, seller.userId);
        const QList<Message> kept = saved->messages.value(dialog.node);
        QVERIFY(std::any_of(kept.cbegin(), kept.cend(), [](const Message& m) { return m.id == 4020; }));
        QVERIFY(!run.output().contains(seller.key.toUtf8()));
        QVERIFY(!run.errors().contains(seller.key));
    }

    // systemd's LoadCredential= hands the key over as a file; SIGINT stops as SIGTERM does.
    void runsOnTheKeyFromSystemdCredentials()
    {
        Folders folders;
        FakeMarketplace server;
        FakeMarketplaceSeller seller(server);
        writeFile(folders.credentials() + QStringLiteral("/golden_key"), seller.key.toUtf8() + '\n');
        QProcessEnvironment extra;
        extra.insert(QStringLiteral("CREDENTIALS_DIRECTORY"), folders.credentials());
        // Standard input is not read while another source has the key.
        Run run(folders, server.origin(), {"--headless", "--key", "-"}, QByteArray("not the key\n"), extra);
        QVERIFY2(run.waitForLine(connectedLine(seller)), run.output().constData());
        QCOMPARE(run.events().constFirst(), QStringLiteral("STARTING key_from=credentials"));
        QCOMPARE(server.requestsTo(QStringLiteral("/")).constFirst().cookie(QStringLiteral("golden_key")), seller.key);

        run.signal(SIGINT);
        QVERIFY(run.finish());
        QCOMPARE(run.exitCode(), 0);
        QVERIFY(readState(folders.stateFile()));
    }

    void withoutAKey_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("credential");  // null: no credentials folder
        QTest::newRow("nothing anywhere") << QStringList{"--headless"} << QByteArray() << QByteArray();
        QTest::newRow("standard input not asked for")
            << QStringList{"--headless"} << QByteArray("a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d6\n") << QByteArray();
        QTest::newRow("a blank line on standard input")
            << QStringList{"--headless", "--key", "-"} << QByteArray("\n") << QByteArray();
        QTest::newRow("an empty credential") << QStringList{"--headless"} << QByteArray() << QByteArray(" \n");
    }
    void withoutAKey()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, credential);
        Folders folders;
        FakeMarketplace server;
        FakeMarketplaceSeller seller(server);
        QProcessEnvironment extra;
        if (!credential.isNull()) {
            writeFile(folders.credentials() + QStringLiteral("/golden_key"), credential);
            extra.insert(QStringLiteral("CREDENTIALS_DIRECTORY"), folders.credentials());
        }
        Run run(folders, server.origin(), arguments, input, extra);
        QVERIFY(run.finish());
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), HeadlessRunner::kNoKey);
        QCOMPARE(run.errors(), HeadlessRunner::noKeyText() + u'\n');
        QVERIFY(run.events().isEmpty());
        QVERIFY(server.requests().isEmpty());
    }

    // A key written on the command line is seen by every user in the process list: refused before
    // it is used, and never repeated.
    void aKeyInTheArgumentsIsRefused()
    {
        Folders folders;
        FakeMarketplace server;
        FakeMarketplaceSeller seller(server);
        Run run(folders, server.origin(), {"--headless", "--key", seller.key});
        QVERIFY(run.finish());
        QCOMPARE(run.exitCode(), HeadlessRunner::kNoKey);
        QCOMPARE(run.errors(), HeadlessRunner::keyInArgumentText() + u'\n');
        QVERIFY(run.output().isEmpty());
        QVERIFY(server.requests().isEmpty());
    }

    // A refused key ends the run with 1 and the marketplace's reason; a marketplace that does not
    // answer, with 75, which the systemd unit starts again later.
    void aConnectionThatFails_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a guest page: the key is not known") << "guest" << HeadlessRunner::kFailed
                                                            << FunPayError::invalidKey().description();
        QTest::newRow("sign-in asked again (428)")
            << "428" << HeadlessRunner::kFailed
            << FunPayError::parse(QStringLiteral("FunPay требует повторный вход (428)")).description();
        QTest::newRow("down for maintenance (503)") << "503" << HeadlessRunner::kUnreachable
                                                    << FunPayError::badStatus(503).description();
        QTest::newRow("too many requests (429)") << "429" << HeadlessRunner::kUnreachable
                                                 << FunPayError::badStatus(429).description();
    }
    void aConnectionThatFails()
    {
        QFETCH(QString, answer);
        QFETCH(int, status);
        QFETCH(QString, reason);
        Folders folders;
        FakeMarketplace server;
        FakeMarketplaceSeller seller(server);
        if (answer == u"guest")
            seller.key = QStringLiteral("0000deadbeef0000deadbeef0000dead");
        else
            server.setRoute("GET", QStringLiteral("/"), FakeResponse::html(QStringLiteral("нет"), answer.toInt()));
        Run run(folders, server.origin(), {"--headless", "--key", "-"}, "a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d6\n");
        QVERIFY(run.finish());
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), status);
        QCOMPARE(run.errors(), reason + u'\n');
        QCOMPARE(run.events(), QStringList{QStringLiteral("STARTING key_from=standard-input")});
    }

    void aMarketplaceOutOfReach()
    {
        quint16 port = 0;
        {
            FakeMarketplace probe;  // nothing listens on this port once it has gone
            port = probe.port();
        }
        Folders folders;
        Run run(folders, QStringLiteral("http://127.0.0.1:%1").arg(port), {"--headless", "--key", "-"},
                "a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d6\n");
        QVERIFY(run.finish());
        QCOMPARE(run.exitCode(), HeadlessRunner::kUnreachable);
        QVERIFY2(run.errors().startsWith(FunPayError::network(QString()).description()), qPrintable(run.errors()));
    }

    // The service and the window hold one claim: whichever comes second says so and leaves with 1,
    // and the first goes on.
    void oneProcessForOneStateFile_data()
    {
        QTest::addColumn<bool>("firstHeadless");
        QTest::addColumn<bool>("secondHeadless");
        QTest::addColumn<QString>("said");
        QTest::newRow("service, then service") << true << true << HeadlessRunner::alreadyRunningText();
        QTest::newRow("service, then window") << true << false << "Tarvello уже запущен без окна (--headless)";
        QTest::newRow("window, then service") << false << true << HeadlessRunner::alreadyRunningText();
    }
    void oneProcessForOneStateFile()
    {
        QFETCH(bool, firstHeadless);
        QFETCH(bool, secondHeadless);
        QFETCH(QString, said);
        Folders folders;
        FakeMarketplace server;
        FakeMarketplaceSeller seller(server);
        // A window needs a platform; offscreen stands in for a display.
        QProcessEnvironment offscreen;
        offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QByteArray key = seller.key.toUtf8() + '\n';
        std::unique_ptr<Run> first = firstHeadless
                                         ? std::make_unique<Run>(folders, server.origin(),
                                                                 QStringList{"--headless", "--key", "-"}, key)
                                         : std::make_unique<Run>(folders, server.origin(), QStringList{"--demo"},
                                                                 QByteArray(), offscreen);
        if (firstHeadless) {
            QVERIFY(first->waitForLine(connectedLine(seller)));
        } else {
            // The window holds its claim once it listens beside its lock.
            QTRY_VERIFY_WITH_TIMEOUT(QDir(folders.runtime()).entryList({"tarvello-*.socket"}, QDir::System).size() == 1,
                                     kStartMs);
        }
        const qsizetype signIns = server.requestsTo(QStringLiteral("/")).size();

        Run second(folders, server.origin(),
                   secondHeadless ? QStringList{"--headless", "--key", "-"} : QStringList{"--demo"}, key,
                   secondHeadless ? QProcessEnvironment() : offscreen);
        QVERIFY(second.finish());
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 1);
        QCOMPARE(second.errors(), said + u'\n');
        QVERIFY(second.output().isEmpty());
        QCOMPARE(server.requestsTo(QStringLiteral("/")).size(), signIns);  // the second never signed in

        QVERIFY(first->finish(200) == false);  // still running
        first->signal(SIGTERM);
        QVERIFY(first->finish());
        QCOMPARE(first->exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestHeadless)
#include "TestHeadless.moc"
