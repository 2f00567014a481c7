// One window per state file, with the real binary: a second start asks the running window to come
// forward and leaves with status 0; the command-line modes run beside an open window; the lock and
// socket left by a run that was killed do not block the next start.

#include "StateFixtures.h"
#include "TestPaths.h"

#include "app/SingleInstance.h"
#include "app/WindowActivation.h"
#include "storage/Storage.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

Q_DECLARE_METATYPE(SingleInstance::Request)

namespace {

constexpr int kChildMs = 30000;

// A private runtime, data and config folder for this process and its children, so the test
// never meets a Tarvello the developer has open.
class Folders {
public:
    Folders()
    {
        QDir(m_root.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString runtime() const { return m_root.filePath(QStringLiteral("runtime")); }
    QString config() const { return m_root.filePath(QStringLiteral("config")); }
    QString statePath() const { return Storage::stateFilePath(); }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_data.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config());
        env.insert(QStringLiteral("HOME"), m_root.path());
        env.insert(QStringLiteral("TARVELLO_ORIGIN"), QStringLiteral("http://127.0.0.1:9"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return env;
    }

    // The same names as the children derive from the same data folder.
    std::unique_ptr<SingleInstance> instance() const
    {
        return std::make_unique<SingleInstance>(runtime(), statePath());
    }

private:
    QTemporaryDir m_root;
    TemporaryDataHome m_data;
};

struct Finished {
    bool done = false;
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString output;
};

// Starts the binary and turns this process's event loop until it ends, so a window living here
// can answer it.
Finished runToEnd(const Folders& folders, const QStringList& arguments, const QProcessEnvironment& extra = {})
{
    QProcess process;
    QProcessEnvironment env = folders.environment();
    for (const QString& name : extra.keys())
        env.insert(name, extra.value(name));
    process.setProcessEnvironment(env);
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(QStringLiteral(TARVELLO_BINARY), arguments);
    Finished result;
    if (!process.waitForStarted(kChildMs))
        return result;
    if (!finished.wait(kChildMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.done = true;
    result.exitCode = process.exitCode();
    result.status = process.exitStatus();
    result.output = QString::fromUtf8(process.readAllStandardOutput());
    return result;
}

// A first, interactive start, running until the test ends it; ready once it answers on its socket.
std::unique_ptr<QProcess> startWindow(const Folders& folders)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(folders.environment());
    process->start(QStringLiteral(TARVELLO_BINARY), {QStringLiteral("--demo")});
    return process;
}

bool answers(const QString& socketPath)
{
    QLocalSocket probe;
    probe.connectToServer(socketPath);
    const bool connected = probe.waitForConnected(1000);
    probe.abort();
    return connected;
}

}  // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qRegisterMetaType<SingleInstance::Request>(); }

    // A later start hands over its arguments and the launcher's startup id and activation token,
    // read from its environment, then leaves; the window here is the running one.
    void secondStartHandsOverWhatItWasStartedWith()
    {
        Folders folders;
        const std::unique_ptr<SingleInstance> instance = folders.instance();
        SingleInstance& here = *instance;
        QCOMPARE(here.claim(), SingleInstance::Claim::Primary);
        QSignalSpy activations(&here, &SingleInstance::activationRequested);

        QProcessEnvironment launcher;
        launcher.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QStringLiteral("launcher-1_TIME4242"));
        launcher.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QStringLiteral("token-7"));
        const Finished second = runToEnd(folders, {QStringLiteral("--section"), QStringLiteral("lots")}, launcher);
        QVERIFY(second.done);
        QCOMPARE(second.exitCode, 0);
        QCOMPARE(activations.size(), 1);
        const auto request = activations.first().first().value<SingleInstance::Request>();
        QCOMPARE(request.arguments.mid(1), (QStringList{"--section", "lots"}));
        QCOMPARE(request.startupId, QStringLiteral("launcher-1_TIME4242"));
        QCOMPARE(request.activationToken, QStringLiteral("token-7"));
    }

    void requestsRoundTripWithinTheirLimits()
    {
        const SingleInstance::Request request{{"tarvello", "--section", "orders", "текст с пробелами\nи строкой"},
                                              QStringLiteral("id_TIME1"), QStringLiteral("tok")};
        const QByteArray line = request.encode();
        QVERIFY(line.endsWith('\n'));
        QCOMPARE(line.count('\n'), 1);
        QCOMPARE(SingleInstance::Request::decode(line), std::optional(request));
        // What the running window would refuse is left out, not the whole request.
        SingleInstance::Request big{{"tarvello", QString(SingleInstance::kMaxTextLength + 1, u'x'), "--demo"}, {}, {}};
        QCOMPARE(SingleInstance::Request::decode(big.encode())->arguments, (QStringList{"tarvello", "--demo"}));
        for (int i = 0; i < 100; ++i)
            big.arguments.append(QStringLiteral("a"));
        QCOMPARE(SingleInstance::Request::decode(big.encode())->arguments.size(), SingleInstance::kMaxArguments);
    }

    void secondStartRaisesTheRunningWindowAndLeaves()
    {
        Folders folders;
        std::unique_ptr<QProcess> first = startWindow(folders);
        QVERIFY(first->waitForStarted(kChildMs));
        const QString socketPath = folders.instance()->socketPath();
        QTRY_VERIFY_WITH_TIMEOUT(answers(socketPath), kChildMs);

        const Finished second =
            runToEnd(folders, {QStringLiteral("--demo"), QStringLiteral("--section"), QStringLiteral("lots")});
        QVERIFY(second.done);
        QCOMPARE(second.status, QProcess::NormalExit);
        QCOMPARE(second.exitCode, 0);
        QCOMPARE(first->state(), QProcess::Running);

        first->kill();
        first->waitForFinished();
    }

    void commandLineModesRunBesideAnOpenWindow()
    {
        Folders folders;
        std::unique_ptr<QProcess> first = startWindow(folders);
        QVERIFY(first->waitForStarted(kChildMs));
        QTRY_VERIFY_WITH_TIMEOUT(answers(folders.instance()->socketPath()), kChildMs);

        const Finished selftest =
            runToEnd(folders, {QStringLiteral("--selftest"), QStringLiteral(TEST_DATA_DIR "/selftest")});
        QVERIFY(selftest.done);
        QCOMPARE(selftest.exitCode, 0);
        QVERIFY2(selftest.output.startsWith(QStringLiteral("SELFTEST history=")), qPrintable(selftest.output));

        QTemporaryDir pictures;
        const QString path = pictures.filePath(QStringLiteral("beside.png"));
        const Finished shot = runToEnd(folders, {QStringLiteral("--demo"), QStringLiteral("--shot"), path});
        QVERIFY(shot.done);
        QCOMPARE(shot.exitCode, 0);
        QCOMPARE(QImage(path).size(), QSize(1440, 900));

        const Finished key = runToEnd(folders, {QStringLiteral("--check-key"), QStringLiteral("x")});
        QVERIFY(key.done);
        QCOMPARE(key.exitCode, 1);  // the marketplace is unreachable here; the point is that it ran
        QVERIFY2(key.output.startsWith(QStringLiteral("KEY_ERR ")), qPrintable(key.output));

        QCOMPARE(first->state(), QProcess::Running);
        first->kill();
        first->waitForFinished();
    }

    // A killed run leaves its lock and socket behind. The next start takes over, and a start
    // after that finds it and brings its (minimised) window forward.
    void filesOfAKilledRunDoNotBlockTheNextStart()
    {
        Folders folders;
        std::unique_ptr<QProcess> crashed = startWindow(folders);
        QVERIFY(crashed->waitForStarted(kChildMs));
        const std::unique_ptr<SingleInstance> instance = folders.instance();
        SingleInstance& here = *instance;
        QTRY_VERIFY_WITH_TIMEOUT(answers(here.socketPath()), kChildMs);
        crashed->kill();
        QVERIFY(crashed->waitForFinished(kChildMs));
        QVERIFY(QFileInfo::exists(here.lockPath()));
        QVERIFY(QFileInfo::exists(here.socketPath()));
        QVERIFY(!answers(here.socketPath()));

        QCOMPARE(here.claim(), SingleInstance::Claim::Primary);
        QWidget window;
        window.show();
        window.setWindowState(Qt::WindowMinimized);
        QVERIFY(window.isMinimized());
        connect(&here, &SingleInstance::activationRequested, &window,
                [&window] { WindowActivation::bringToFront(window); });
        QSignalSpy activations(&here, &SingleInstance::activationRequested);

        const Finished next = runToEnd(folders, {});
        QVERIFY(next.done);
        QCOMPARE(next.exitCode, 0);
        QCOMPARE(activations.size(), 1);
        QVERIFY(!window.isMinimized());
        QVERIFY(window.isVisible());
    }

    void onlyTheActivationRequestIsHeard_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<bool>("heard");
        const auto encoded = [](const QByteArray& json) { return QByteArray("activate ") + json.toBase64() + '\n'; };
        QTest::newRow("activation") << QByteArray("activate\n") << true;
        QTest::newRow("with a request") << SingleInstance::Request{{"tarvello"}, {}, {}}.encode() << true;
        QTest::newRow("something else") << QByteArray("quit\n") << false;
        QTest::newRow("an endless line") << QByteArray(SingleInstance::kMaxRequest + 10, 'a') << false;
        QTest::newRow("not base64") << QByteArray("activate %%%\n") << false;
        QTest::newRow("not an object") << encoded("[1, 2]") << false;
        QTest::newRow("an argument that is no text")
            << encoded(R"({"arguments": [1], "startupId": "", "activationToken": ""})") << false;
        QTest::newRow("a token that is no text")
            << encoded(R"({"arguments": [], "startupId": 5, "activationToken": ""})") << false;
    }

    void onlyTheActivationRequestIsHeard()
    {
        QFETCH(QByteArray, request);
        QFETCH(bool, heard);
        Folders folders;
        const std::unique_ptr<SingleInstance> instance = folders.instance();
        SingleInstance& here = *instance;
        QCOMPARE(here.claim(), SingleInstance::Claim::Primary);
        QSignalSpy activations(&here, &SingleInstance::activationRequested);

        QLocalSocket peer;
        peer.connectToServer(here.socketPath());
        QVERIFY(peer.waitForConnected(1000));
        QSignalSpy closed(&peer, &QLocalSocket::disconnected);
        peer.write(request);
        QVERIFY(closed.wait(kChildMs));
        QCOMPARE(activations.size(), heard ? 1 : 0);
    }

    // With no usable runtime folder there is nothing to coordinate with: the start goes on alone
    // rather than refusing to open.
    void unusableRuntimeFolderStartsAlone()
    {
        QTemporaryDir root;
        SingleInstance lonely(root.filePath(QStringLiteral("missing/runtime")),
                              root.filePath(QStringLiteral("state.json")));
        QCOMPARE(lonely.claim(), SingleInstance::Claim::Primary);
        SingleInstance none(QString(), root.filePath(QStringLiteral("state.json")));
        QCOMPARE(none.claim(), SingleInstance::Claim::Primary);
    }
};

QTEST_MAIN(TestSingleInstance)
#include "TestSingleInstance.moc"
