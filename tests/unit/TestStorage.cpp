// The state file: where it lives, how it is written, which state the program starts with.

#include "ManualClock.h"
#include "StateFixtures.h"
#include "storage/DemoLoader.h"
#include "storage/FirstState.h"
#include "storage/Storage.h"
#include "store/AppStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Makes the missing parent folders first, so callers can name a path in a folder that does not
// exist yet. A failed QVERIFY returns from this helper only; the calling test goes on and fails at
// its own checks.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A missing file and an empty one both read as an empty array. That lets firstState() compare the
// file before and after with one line, also in the rows that have no state file.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A state that differs from the empty one only in its username, so a test can tell from the name
// which source a state came from.
AppState stateNamed(const QString& username)
{
    AppState state = AppState::empty();
    state.account.username = username;
    return state;
}

}  // namespace

// Tests that touch the state file create a TemporaryDataHome before any store or save, because
// Storage::dir() then lies inside that temporary folder. Those that also need the save delay
// create a ManualClock and move it by hand.
class TestStorage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstState_data()
    {
        QTest::addColumn<QByteArray>("stateFile");  // empty: no file
        QTest::addColumn<bool>("demoArgument");
        QTest::addColumn<bool>("demoAvailable");
        QTest::addColumn<QString>("expectedUser");
        QTest::addColumn<bool>("brokenFlag");

        const QByteArray good = stateNamed("from-file").encode();
        // Still JSON text, but expected to fail decoding; the garbage row covers bytes that are
        // not JSON at all.
        const QByteArray withoutAi = editJson(good, "settings.ai", {}, true);
        QTest::newRow("state file wins") << good << false << true << "from-file" << false;
        // The flag wins over a good state file, and the broken flag stays false because nothing
        // was wrong with that file.
        QTest::newRow("--demo skips the file") << good << true << true << "from-demo" << false;
        QTest::newRow("no file: demo") << QByteArray() << false << true << "from-demo" << false;
        QTest::newRow("undecodable file: demo") << withoutAi << false << true << "from-demo" << true;
        QTest::newRow("garbage file: demo") << QByteArray("{not json") << false << true << "from-demo" << true;
        // The dash is the username of the built-in empty state; firstState() uses it as the sign
        // to compare the whole state with AppState::empty().
        QTest::newRow("nothing: built-in empty") << QByteArray() << false << false << "\u2014" << false;
        // The broken flag does not depend on what replaces the file: it is set here with the empty
        // state just as it is with the demo above.
        QTest::newRow("broken and no demo: empty") << withoutAi << false << false << "\u2014" << true;
    }

    void firstState()
    {
        QFETCH(QByteArray, stateFile);
        QFETCH(bool, demoArgument);
        QFETCH(bool, demoAvailable);
        QFETCH(QString, expectedUser);
        QFETCH(bool, brokenFlag);

        TemporaryDataHome home;
        QTemporaryDir demoDir;
        if (!stateFile.isEmpty())
            writeFile(home.stateFile(), stateFile);
        if (demoAvailable)
            writeFile(demoDir.filePath("demo.json"), stateNamed("from-demo").encode());

        QStringList arguments{"tarvello"};
        if (demoArgument)
            arguments << "--demo";
        // The demo path is passed in every row, so where demoAvailable is false the candidate is
        // listed but the file is not there.
        const FirstState first = FirstState::choose(arguments, {demoDir.filePath("demo.json")});
        QCOMPARE(first.state.account.username, expectedUser);
        QCOMPARE(first.stateFileBroken, brokenFlag);
        if (expectedUser == u"\u2014")
            QCOMPARE(first.state, AppState::empty());
        // Loading never writes.
        QCOMPARE(readFile(home.stateFile()), stateFile);
    }

    void demoCandidatesInOrder_data()
    {
        QTest::addColumn<QStringList>("present");  // which of the places hold a demo file
        QTest::addColumn<QString>("winner");
        // Read together, the rows give the order: the bundle beside the binary, the build folder,
        // the binary's folder, the share folder, and last the working folder, with its checkout
        // resources ahead of the plain folder. Each list also holds places of lower rank, so a
        // wrong order picks a different winner.
        QTest::newRow("bundle beside binary first") << QStringList{"app/Tarvello_Tarvello.bundle", "build", "cwd"}
                                                    << "app/Tarvello_Tarvello.bundle";
        QTest::newRow("build bundle when none beside") << QStringList{"build", "app", "cwd/Sources/Tarvello/Resources"}
                                                       << "build";
        QTest::newRow("binary folder") << QStringList{"app", "share", "cwd"} << "app";
        QTest::newRow("installed share folder") << QStringList{"share", "cwd"} << "share";
        QTest::newRow("checkout resources before plain cwd")
            << QStringList{"cwd", "cwd/Sources/Tarvello/Resources"} << "cwd/Sources/Tarvello/Resources";
        QTest::newRow("working folder last") << QStringList{"cwd"} << "cwd";
    }

    void demoCandidatesInOrder()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, winner);
        QTemporaryDir root;
        const QString app = root.filePath("app");
        QDir().mkpath(app);
        QDir().mkpath(root.filePath("build"));
        QDir().mkpath(root.filePath("cwd"));
        for (const QString& place : present) {
            // "share" stands for share/Tarvello next to the app folder. candidates() is not given
            // that path and has to derive it from the folders it does get. Each demo file holds
            // the name of its own place, so the bytes read back name the winner.
            const QString folder = place == u"share" ? root.filePath("share/Tarvello") : root.filePath(place);
            writeFile(folder + "/demo.json", place.toUtf8());
        }
        const QStringList candidates = DemoLoader::candidates(app, root.filePath("build"), root.filePath("cwd"));
        const auto bytes = DemoLoader::data(candidates);
        QVERIFY(bytes);
        QCOMPARE(QString::fromUtf8(*bytes), winner);
    }

    void noDemoAnywhere()
    {
        QTemporaryDir root;
        QVERIFY(!DemoLoader::data(DemoLoader::candidates(root.filePath("a"), root.filePath("b"), root.filePath("c"))));
        QVERIFY(!DemoLoader::data(DemoLoader::candidates({}, {}, {})));
    }

    void persistDebouncesToOneWriteOfTheLastState()
    {
        TemporaryDataHome home;
        ManualClock clock;
        AppStore store({"tarvello", "--demo"});
        // The calls fall at 0, 50 and 100 ms. Without debouncing, the first would write at 150 ms;
        // the check at 249 ms finds no file, so each call must have put the write off again.
        for (const char* name : {"first", "second", "third"}) {
            if (name != std::string_view("first"))
                clock.advance(50ms);
            store.editSettings([&](Settings& s) { s.afk.text = QString::fromLatin1(name); });
        }
        // 149 ms after the third call nothing is written yet; 150 ms after it the third state is.
        clock.advance(149ms);
        QVERIFY(!QFile::exists(home.stateFile()));
        clock.advance(1ms);
        const auto saved = AppState::decode(readFile(home.stateFile()));
        QVERIFY(saved);
        QCOMPARE(saved->settings.afk.text, QStringLiteral("third"));
        // The timers of the first two calls must be gone too, not merely waiting to write later.
        QCOMPARE(clock.pendingSleepers(), 0);
    }

    void persistWritesTheCopyTakenAtTheCall()
    {
        TemporaryDataHome home;
        ManualClock clock;
        AppStore store({"tarvello", "--demo"});
        store.editSettings([](Settings& s) { s.afk.text = "saved"; });
        // The false argument changes the state in memory without asking for a save. The write
        // already pending must still store the earlier text, so the state is copied at the call
        // and not when the delay runs out.
        store.editSettings([](Settings& s) { s.afk.text = "not yet saved"; }, false);
        clock.advance(150ms);
        QCOMPARE(AppState::decode(readFile(home.stateFile()))->settings.afk.text, QStringLiteral("saved"));
    }

    void saveReplacesTheFileWhole()
    {
        TemporaryDataHome home;
        Storage::save(sampleState());
        Storage::save(stateNamed("new"));
        QCOMPARE(AppState::decode(readFile(home.stateFile())), std::optional(stateNamed("new")));
        // The folder may hold nothing but state.json, so a temporary file used for writing must
        // not be left behind.
        QCOMPARE(QDir(Storage::dir()).entryList(QDir::Files), QStringList{"state.json"});
    }

    void failedSaveLeavesNoPartialFile()
    {
        TemporaryDataHome home;
        // Something that cannot be replaced stands where the state file goes.
        QDir().mkpath(home.stateFile());
        Storage::save(sampleState());
        QVERIFY(QFileInfo(home.stateFile()).isDir());
        // Hidden files are listed as well, so a leftover temporary file with a leading dot would
        // show. The folder standing at the state file's path is not a file and does not count.
        QCOMPARE(QDir(Storage::dir()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void brokenStateFileIsMovedAsideNotOverwritten()
    {
        TemporaryDataHome home;
        // The fixed UTC time makes the name of the moved file predictable: 14:05:09 on 1 March
        // 2026 becomes the suffix 20260301T140509Z.
        ManualClock clock(QDateTime(QDate(2026, 3, 1), QTime(14, 5, 9), Qt::UTC));
        const QByteArray broken = editJson(sampleState().encode(), "settings.ai", {}, true);
        writeFile(home.stateFile(), broken);

        AppStore store({"tarvello"});
        QVERIFY(store.state().account.username != u"seller");
        store.select(AppSection::Lots);
        store.persist();
        clock.advance(150ms);

        const QString aside = home.stateFile() + ".broken-20260301T140509Z";
        QCOMPARE(readFile(aside), broken);
        QVERIFY(AppState::decode(readFile(home.stateFile())));

        // Only the file found broken at start is kept; later saves just replace the state file.
        store.persist();
        clock.advance(150ms);
        // Two files: the new state.json and the one moved aside. A third would mean that the
        // second save had moved a good file away as well.
        QCOMPARE(QDir(Storage::dir()).entryList(QDir::Files).size(), 2);
    }

    void dataFolderIsCreated()
    {
        TemporaryDataHome home;
        QCOMPARE(Storage::dir(), home.path() + "/Tarvello");
        QVERIFY(QFileInfo(Storage::dir()).isDir());
    }
};

QTEST_GUILESS_MAIN(TestStorage)
#include "TestStorage.moc"
