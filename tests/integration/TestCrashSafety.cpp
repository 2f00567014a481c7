// The state file against sudden ends. A process killed at any moment of a save leaves a file that
// decodes, and nothing beside it that a later start could take for the state; a program ended by
// a signal of the session (logout, `kill`, Ctrl+C) writes its latest change first.
//
// The children are this same executable, started with an option of their own.

#include "StateFixtures.h"

#include "app/TarvelloApp.h"
#include "storage/Storage.h"
#include "store/AppStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

const char kSaveRapidly[] = "--save-rapidly";
const char kRunUntilSignalled[] = "--run-until-signalled";
const QString kLastChange = QStringLiteral("written on the way out");

void sayReady()
{
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
}

// Child: saves states of changing size, as fast as it can, until it is killed.
int saveRapidly()
{
    AppState state = sampleState();
    const Message message = state.messages.constBegin().value().constFirst();
    QList<Message> many;
    for (int i = 0; i < 1500; ++i) {
        Message copy = message;
        copy.id = i + 1;
        copy.text = QStringLiteral("Сообщение покупателя номер %1").arg(i);
        many.append(copy);
    }
    state.messages.insert(QStringLiteral("long"), many);
    for (qint64 round = 0;; ++round) {
        state.settings.afk.text = QString(int(round % 4000), u'ж');
        if (!Storage::save(state))
            return 2;
        if (round == 0)
            sayReady();
    }
}

// Child: the application with one change that nothing has asked to save, until a signal ends it.
int runUntilSignalled(int argc, char** argv)
{
    QApplication app(argc, argv);
    TarvelloApp tarvello(QStringList{QStringLiteral("tarvello")});
    tarvello.store().editSettings([](Settings& settings) { settings.afk.text = kLastChange; }, false);
    QTimer::singleShot(0, &sayReady);
    return QApplication::exec();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestCrashSafety : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void killedWhileSavingLeavesOneWholeFile()
    {
        TemporaryDataHome home;
        // A fixed seed: the same moments on every run.
        QRandomGenerator random(20261215);
        for (int round = 0; round < 20; ++round) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kSaveRapidly)});
            QVERIFY(child.waitForReadyRead(10000));
            QThread::usleep(random.bounded(15000));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(10000));
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);

            // A kill in the last moment of a save can leave the writer's copy beside the file;
            // the next start clears it away, as here.
            Storage::removeInterruptedSaves();
            QCOMPARE(
                QDir(Storage::dir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                QStringList{QStringLiteral("state.json")});
            QVERIFY2(AppState::decode(readFile(home.stateFile())), qPrintable(QStringLiteral("round %1").arg(round)));
        }
    }

    void signalOfTheSessionWritesTheLatestChange_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM (kill, logout)") << int(SIGTERM);
        QTest::newRow("SIGINT (Ctrl+C)") << int(SIGINT);
        QTest::newRow("SIGHUP (terminal closed)") << int(SIGHUP);
    }
    void signalOfTheSessionWritesTheLatestChange()
    {
        QFETCH(int, signalNumber);
        TemporaryDataHome home;
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kRunUntilSignalled)});
        QVERIFY(child.waitForReadyRead(10000));
        ::kill(pid_t(child.processId()), signalNumber);
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);

        const auto saved = AppState::decode(readFile(home.stateFile()));
        QVERIFY(saved);
        QCOMPARE(saved->settings.afk.text, kLastChange);
    }
};

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], kSaveRapidly) == 0)
        return saveRapidly();
    if (argc == 2 && std::strcmp(argv[1], kRunUntilSignalled) == 0)
        return runUntilSignalled(argc, argv);
    QCoreApplication app(argc, argv);
    TestCrashSafety test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestCrashSafety.moc"
