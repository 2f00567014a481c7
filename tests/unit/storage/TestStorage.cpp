// The state file: where it lives, how it is written, which state the program starts with.

#include "FileSizeLimit.h"
#include "LockedFolder.h"
#include "ManualClock.h"
#include "StateFixtures.h"
#include "UnreadableFile.h"
#include "storage/DemoLoader.h"
#include "storage/FirstState.h"
#include "storage/StateWriter.h"
#include "storage/Storage.h"
#include "store/AppStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <algorithm>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

// Runs the storage code on real files in a temporary data folder and checks what is left on disk.
// Some tests call Storage, FirstState, DemoLoader or StateWriter directly; others start a whole
// AppStore, whose delayed saves and retries follow a ManualClock that the test moves by hand.
// Where a store is used, the data folder and the clock are created before it, so both are in place
// when it starts and outlive it. Faults are real ones, such as pipes, links, missing rights or a
// size limit, and a test skips itself where the system does not enforce the rights it depends on.
Q_DECLARE_METATYPE(Storage::ReadOutcome)

namespace {

// Creates missing parent folders first, so a test can place a file before anything else has made
// the data folder. The handle closes on return, which brings the bytes to the file before the
// caller goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that is missing or cannot be opened reads as empty. firstState relies on this: for rows
// without a state file, comparing with an empty array shows that none was written.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The username marks where a state came from. Everything else is the empty state, so two calls
// with the same name compare equal.
AppState stateNamed(const QString& username)
{
    AppState state = AppState::empty();
    state.account.username = username;
    return state;
}

// The permission bits, as the system has them.
int modeOf(const QString& path)
{
    struct stat info = {};
    // The mask drops the file type and keeps the rights with the set-id and sticky bits. A path
    // that cannot be examined gives -1, which equals no mode, so the comparison fails.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Hidden files are included because the writer's temporary copies begin with a dot. Sorting by
// name lets tests compare against a fixed list.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// In file names this moment reads 20260301T140509Z, the suffix expected on whatever is kept aside
// at the start.
const QDateTime kStart(QDate(2026, 3, 1), QTime(14, 5, 9), Qt::UTC);
const QString kSaveFailed = QStringLiteral("Не удалось сохранить изменения");

}  // namespace

// Has no fields: each test builds its own folders, clock and store, so none depends on what an
// earlier one left.
class TestStorage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Only the writer's cut-short copy goes. Files the seller named like the state file
    // ("state.json.backup", "state.json.orig01") stay, as do files kept aside and anything else.
    void onlyTheWritersOwnCopyIsRemoved()
    {
        TemporaryDataHome home;
        // Mostly near misses of the writer's own name: five or seven characters after "tarvello-"
        // where a temporary file gets six, the right ending behind another file's name, and six
        // such characters without the marker.
        const QStringList kept{"state.json",
                               "state.json.backup",
                               "state.json.orig01",
                               "state.json.before",
                               "state.json.copy01",
                               "state.json.nOqOjS",
                               "state.json.broken-20260301T140509Z",
                               "state.json.before-demo-20260301T140509Z",
                               ".state.json.tarvello-abcde",
                               ".state.json.tarvello-abcdefg",
                               ".notes.json.tarvello-nOqOjS"};
        for (const QString& name : kept)
            writeFile(Storage::dir() + u'/' + name, QByteArray("{}"));
        // What a save cut short leaves: the writer's copy, made under the writer's own name.
        QTemporaryFile leftover(Storage::dir() + u'/' + Storage::interruptedSaveTemplate("state.json"));
        // QTemporaryFile would otherwise delete the copy itself when it goes; here only the
        // function under test may do that.
        leftover.setAutoRemove(false);
        QVERIFY(leftover.open());
        leftover.write("{\"half\":");
        leftover.close();
        // Ties the list above to the real template: with another prefix, those names would no
        // longer be close to what gets removed.
        QVERIFY(QFileInfo(leftover.fileName()).fileName().startsWith(".state.json.tarvello-"));

        Storage::removeInterruptedSaves();

        QVERIFY(!QFile::exists(leftover.fileName()));
        QStringList expected = kept;
        // filesIn returns names in order, so the expected list is put in order too before the two
        // are compared whole.
        expected.sort();
        QCOMPARE(filesIn(Storage::dir()), expected);
    }

    // The rows go down the order of choice: state file, demo data, built-in empty state. The
    // broken flag does not depend on what is opened instead; it is set when a file was tried and
    // refused, with or without a demo. The dash is the username of the built-in empty state.
    void firstState_data()
    {
        QTest::addColumn<QByteArray>("stateFile");  // empty: no file
        QTest::addColumn<bool>("demoArgument");
        QTest::addColumn<bool>("demoAvailable");
        QTest::addColumn<QString>("expectedUser");
        QTest::addColumn<bool>("brokenFlag");

        const QByteArray good = stateNamed("from-file").encode();
        const QByteArray withoutAi = editJson(good, "settings.ai", {}, true);
        QTest::newRow("state file wins") << good << false << true << "from-file" << false;
        QTest::newRow("--demo skips the file") << good << true << true << "from-demo" << false;
        QTest::newRow("no file: demo") << QByteArray() << false << true << "from-demo" << false;
        QTest::newRow("undecodable file: demo") << withoutAi << false << true << "from-demo" << true;
        QTest::newRow("garbage file: demo") << QByteArray("{not json") << false << true << "from-demo" << true;
        QTest::newRow("nothing: built-in empty") << QByteArray() << false << false << "\u2014" << false;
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
        // The demo path is passed even when no file was written there, so the rows without a demo
        // also show that a candidate that does not exist is passed over.
        const FirstState first = FirstState::choose(arguments, {demoDir.filePath("demo.json")});
        QCOMPARE(first.state.account.username, expectedUser);
        QCOMPARE(first.stateFileBroken, brokenFlag);
        if (expectedUser == u"\u2014")
            QCOMPARE(first.state, AppState::empty());
        // Loading never writes.
        QCOMPARE(readFile(home.stateFile()), stateFile);
    }

    // Each row fills several places and names the one that must win. Read from top to bottom, the
    // winners give the full order of the search, as every row leaves out the places that rank
    // above its winner.
    void demoCandidatesInOrder_data()
    {
        QTest::addColumn<QStringList>("present");  // which of the places hold a demo file
        QTest::addColumn<QString>("winner");
        QTest::newRow("bundle beside binary first")
            << QStringList{"app/Tarvello_Tarvello.bundle", "build", "cwd"} << "app/Tarvello_Tarvello.bundle";
        QTest::newRow("build bundle when none beside")
            << QStringList{"build", "app", "cwd/Sources/Tarvello/Resources"} << "build";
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
            // The short name "share" means share/Tarvello next to the binary's folder, not inside
            // it; the other names are paths below the root as they stand.
            const QString folder = place == u"share" ? root.filePath("share/Tarvello") : root.filePath(place);
            // Every file holds the name of its own place instead of a state, so the bytes returned
            // tell which one was read. That works because DemoLoader::data hands the bytes over
            // without decoding them.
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
        // With empty folder names the search must also come back with nothing, rather than find a
        // file through a path built from them.
        QVERIFY(!DemoLoader::data(DemoLoader::candidates({}, {}, {})));
    }

    // Every edit starts the 150 ms wait afresh. The edits fall at 0, 50 and 100 ms, so the only
    // write comes at 250 ms; the waits that would have ended at 150 and 200 ms must write nothing.
    void persistDebouncesToOneWriteOfTheLastState()
    {
        TemporaryDataHome home;
        ManualClock clock;
        AppStore store({"tarvello", "--demo"});
        for (const char* name : {"first", "second", "third"}) {
            // Compares the text, not the pointers. Time moves only between edits, which leaves the
            // clock at 100 ms after the third.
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
        // Nothing may still wait on the clock: neither the two waits that were replaced nor a
        // second save.
        QCOMPARE(clock.pendingSleepers(), 0);
    }

    void persistWritesTheCopyTakenAtTheCall()
    {
        TemporaryDataHome home;
        ManualClock clock;
        AppStore store({"tarvello", "--demo"});
        store.editSettings([](Settings& s) { s.afk.text = "saved"; });
        // The false asks for no save, so this edit changes only the state in memory. It comes
        // after the first edit's copy was taken and must not find its way into the write that is
        // already due.
        store.editSettings([](Settings& s) { s.afk.text = "not yet saved"; }, false);
        clock.advance(150ms);
        QCOMPARE(AppState::decode(readFile(home.stateFile()))->settings.afk.text, QStringLiteral("saved"));
    }

    void saveReplacesTheFileWhole()
    {
        TemporaryDataHome home;
        Storage::save(sampleState());
        Storage::save(stateNamed("new"));
        // Compares the whole state and not just the name, so anything left over from the first
        // save would show.
        QCOMPARE(AppState::decode(readFile(home.stateFile())), std::optional(stateNamed("new")));
        QCOMPARE(QDir(Storage::dir()).entryList(QDir::Files), QStringList{"state.json"});
    }

    void failedSaveLeavesNoPartialFile()
    {
        TemporaryDataHome home;
        // Something that cannot be replaced stands where the state file goes.
        QDir().mkpath(home.stateFile());
        Storage::save(sampleState());
        QVERIFY(QFileInfo(home.stateFile()).isDir());
        // A file cannot be moved over a folder, so the save has to fail. Hidden files are listed
        // as well, because a forgotten temporary copy would be one of them.
        QCOMPARE(QDir(Storage::dir()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void fullDiskKeepsTheStateFileWhole()
    {
        TemporaryDataHome home;
        QVERIFY(Storage::save(stateNamed("before")));
        const QByteArray before = readFile(home.stateFile());
        // Starts as true so that the check below can pass only if the save itself returned false.
        bool saved = true;
        {
            // The limit applies to this block alone and is gone again before the files are read
            // and compared.
            const FileSizeLimit full(64);
            saved = Storage::save(sampleState());
        }
        QVERIFY(!saved);
        QCOMPARE(readFile(home.stateFile()), before);
        QCOMPARE(filesIn(Storage::dir()), QStringList{"state.json"});
    }

    void brokenStateFileIsKeptAndTheSellerTold()
    {
        TemporaryDataHome home;
        ManualClock clock(kStart);
        const QByteArray broken = editJson(sampleState().encode(), "settings.ai", {}, true);
        writeFile(home.stateFile(), broken);

        AppStore store({"tarvello"});

        // At once, before any save: the file is kept and the seller knows the shop is the demo's.
        const QString aside = home.stateFile() + ".broken-20260301T140509Z";
        QCOMPARE(readFile(aside), broken);
        QVERIFY(store.state().account.username != u"seller");
        QCOMPARE(store.toast(), std::optional<QString>("Файл состояния повреждён — сохранён как "
                                                       "state.json.broken-20260301T140509Z; открыты демо-данные"));
        QCOMPARE(store.toastTint(), QStringLiteral("amber"));

        store.select(AppSection::Lots);
        store.persist();
        clock.advance(150ms);
        QVERIFY(AppState::decode(readFile(home.stateFile())));
        // A second save must not keep anything aside again: by now the state file is one this
        // program wrote, so the folder still holds exactly two files.
        store.persist();
        clock.advance(150ms);
        QCOMPARE(filesIn(Storage::dir()), (QStringList{"state.json", "state.json.broken-20260301T140509Z"}));
    }

    // What stands at the state file's place but is no file to read: each is kept aside as a broken
    // file is, and the seller is told what it was. Nothing of it is read: a pipe would block the
    // start for good, a link to /dev/zero would fill the memory.
    void unusableStateFileIsKeptAside_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("aside");
        QTest::newRow("link to /dev/zero") << "zero"
                                           << "Файл состояния — не обычный файл"
                                           << "state.json.broken-20260301T140509Z";
        QTest::newRow("named pipe") << "fifo"
                                    << "Файл состояния — не обычный файл"
                                    << "state.json.broken-20260301T140509Z";
        QTest::newRow("folder") << "folder"
                                << "Файл состояния — не обычный файл"
                                << "state.json.broken-20260301T140509Z";
        QTest::newRow("over 2 GB") << "huge"
                                   << "Файл состояния больше 2 ГБ"
                                   << "state.json.broken-20260301T140509Z";
        // The one row with a different suffix. The file holds a good state that merely cannot be
        // read, so it is kept as "no-access" and not as "broken".
        QTest::newRow("no rights to read it") << "unreadable"
                                              << "Нет доступа к файлу состояния"
                                              << "state.json.no-access-20260301T140509Z";
    }
    void unusableStateFileIsKeptAside()
    {
        QFETCH(QString, shape);
        QFETCH(QString, told);
        QFETCH(QString, aside);
        TemporaryDataHome home;
        ManualClock clock(kStart);
        const QByteArray path = QFile::encodeName(home.stateFile());
        // Called only for its side effect: it creates the data folder, which the link, the pipe
        // and the folder below need as their parent.
        Storage::dir();
        // The shapes not named here, "huge" and "unreadable", begin as a good state of the user
        // "seller". If such a file were loaded after all, the username check further down would
        // notice.
        if (shape == u"zero")
            QVERIFY(QFile::link("/dev/zero", home.stateFile()));
        else if (shape == u"fifo")
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        else if (shape == u"folder")
            QVERIFY(QDir().mkdir(home.stateFile()));
        else
            writeFile(home.stateFile(), stateNamed("seller").encode());
        if (shape == u"huge") {
            // Sparse: the size is there without the bytes.
            QFile file(home.stateFile());
            // One byte over the limit is enough to be refused.
            QVERIFY(file.resize(Storage::kMaxStateFileBytes + 1));
        }

        // Declared outside the block so that the store can be started while the file is locked and
        // still be used once the lock object is gone.
        std::optional<AppStore> store;
        {
            std::optional<UnreadableFile> locked;
            if (shape == u"unreadable") {
                locked.emplace(home.stateFile());
                // Rights do not bind every user: root, for one, reads the file anyway, and the row
                // would then test nothing.
                if (!locked->unreadable())
                    QSKIP("this file system lets the test user read any file");
            }
            store.emplace(QStringList{"tarvello"});
        }

        QVERIFY(store->state().account.username != u"seller");
        QCOMPARE(store->toast(), std::optional<QString>(told + " — сохранён как " + aside + "; открыты демо-данные"));
        // exists() follows links and is false for a dangling one, so isSymLink() is asked as well;
        // only both together show that the place is empty. The check on the kept entry below pairs
        // them for the same reason.
        QVERIFY(!QFileInfo::exists(home.stateFile()) && !QFileInfo(home.stateFile()).isSymLink());
        const QFileInfo kept(Storage::dir() + u'/' + aside);
        QVERIFY(kept.exists() || kept.isSymLink());
        // The next save writes a file of its own beside what was kept.
        store->editSettings([](Settings& s) { s.afk.text = "after"; });
        clock.advance(150ms);
        QCOMPARE(AppState::decode(readFile(home.stateFile()))->settings.afk.text, QStringLiteral("after"));
        // The save must have made a regular file of its own and not written through a link to
        // whatever it points at.
        QVERIFY(QFileInfo(home.stateFile()).isFile() && !QFileInfo(home.stateFile()).isSymLink());
    }

    // Links are followed, and the outcome depends on where they end: a state is loaded, a pipe is
    // no file, and a target that does not exist counts as missing rather than broken.
    void readingTellsWhatStandsThere_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<Storage::ReadOutcome>("outcome");
        QTest::newRow("nothing") << "none" << Storage::ReadOutcome::Missing;
        QTest::newRow("a state") << "state" << Storage::ReadOutcome::Loaded;
        QTest::newRow("a link to a state") << "link" << Storage::ReadOutcome::Loaded;
        QTest::newRow("a dangling link") << "dangling" << Storage::ReadOutcome::Missing;
        QTest::newRow("not a state") << "garbage" << Storage::ReadOutcome::Broken;
        QTest::newRow("a link to a pipe") << "link to fifo" << Storage::ReadOutcome::NotAFile;
    }
    void readingTellsWhatStandsThere()
    {
        QFETCH(QString, shape);
        QFETCH(Storage::ReadOutcome, outcome);
        TemporaryDataHome home;
        Storage::dir();
        // Lies outside the data folder, so the links lead out of it. In the "dangling" row nothing
        // is ever created here, and "none" matches no branch below and leaves the folder empty.
        const QString elsewhere = home.path() + "/elsewhere";
        if (shape == u"state")
            writeFile(home.stateFile(), stateNamed("seller").encode());
        if (shape == u"garbage")
            writeFile(home.stateFile(), "{not json");
        if (shape == u"link") {
            writeFile(elsewhere, stateNamed("linked").encode());
            QVERIFY(QFile::link(elsewhere, home.stateFile()));
        }
        if (shape == u"dangling")
            QVERIFY(QFile::link(elsewhere, home.stateFile()));
        if (shape == u"link to fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(elsewhere).constData(), 0600), 0);
            QVERIFY(QFile::link(elsewhere, home.stateFile()));
        }
        const Storage::ReadResult read = Storage::readStateFile();
        QCOMPARE(read.outcome, outcome);
        // A state comes with Loaded and with no other outcome, so a caller may test either one.
        QCOMPARE(read.state.has_value(), outcome == Storage::ReadOutcome::Loaded);
    }

    // Rights an older build or a loose umask left are the owner's again once the program starts.
    void looseRightsAreTightenedAtStart_data()
    {
        QTest::addColumn<bool>("demoArgument");
        QTest::addColumn<int>("fileMode");  // of the state file left there, once the store has started
        QTest::newRow("the state file is read") << false << 0600;
        // With "--demo" the state file is not read and keeps its 0644. The folder around it still
        // goes to 0700, which already keeps other users from reaching the file.
        QTest::newRow("--demo: the folder still closes") << true << 0644;
    }
    void looseRightsAreTightenedAtStart()
    {
        QFETCH(bool, demoArgument);
        QFETCH(int, fileMode);
        TemporaryDataHome home;
        QDir().mkpath(home.path() + "/Tarvello");
        // The loose rights are set outright, here and on the file below, so the umask of whoever
        // runs the test makes no difference.
        QCOMPARE(::chmod(QFile::encodeName(home.path() + "/Tarvello").constData(), 0755), 0);
        writeFile(home.stateFile(), stateNamed("seller").encode());
        QCOMPARE(::chmod(QFile::encodeName(home.stateFile()).constData(), 0644), 0);

        AppStore store(demoArgument ? QStringList{"tarvello", "--demo"} : QStringList{"tarvello"});

        QCOMPARE(modeOf(home.path() + "/Tarvello"), 0700);
        QCOMPARE(modeOf(home.stateFile()), fileMode);
    }

    // A file from a newer build is opened, but this build would drop what it does not know: the
    // file is kept as it was before the first save, and the seller is told so at once.
    void newerStateFileIsKeptBeforeTheFirstSave()
    {
        TemporaryDataHome home;
        ManualClock clock(kStart);
        // Only the version number is raised; the rest is a state this build can read, so the file
        // is opened and not treated as broken.
        const QByteArray newer = editJson(stateNamed("seller").encode(), "version", 2);
        writeFile(home.stateFile(), newer);

        AppStore store({"tarvello"});

        QCOMPARE(store.state().account.username, QStringLiteral("seller"));
        QCOMPARE(store.toast(), std::optional<QString>("Файл состояния записан более новой версией Tarvello; перед "
                                                       "первым сохранением он будет сохранён как "
                                                       "state.json.before-v2-20260301T140509Z"));
        // No copy exists yet. A broken file is moved aside at the start, but this one stays in
        // place until a save is about to replace it.
        QCOMPARE(filesIn(Storage::dir()), QStringList{"state.json"});

        // Separates the start from the first save. The save happens at 14:05:14, yet the kept file
        // must bear 140509Z, the name the toast has already given the seller.
        clock.advance(5s);
        store.editSettings([](Settings& s) { s.afk.text = "first change"; });
        clock.advance(150ms);
        QCOMPARE(filesIn(Storage::dir()), (QStringList{"state.json", "state.json.before-v2-20260301T140509Z"}));
        QCOMPARE(readFile(Storage::dir() + "/state.json.before-v2-20260301T140509Z"), newer);
        const auto saved = AppState::decode(readFile(home.stateFile()));
        // The rewritten file carries this build's version, which is why the next save finds
        // nothing newer to keep.
        QCOMPARE(saved->version, AppState::kVersion);
        QCOMPARE(saved->settings.afk.text, QStringLiteral("first change"));

        // Kept once: the next save replaces this build's own file.
        store.editSettings([](Settings& s) { s.afk.text = "second change"; });
        clock.advance(150ms);
        QCOMPARE(filesIn(Storage::dir()).size(), 2);
    }

    // How far the seller's messages got is kept in the file, and only for those that have not
    // reached the marketplace: a delivered message is written as before, so an older build reads
    // the file. A send the last run did not see the end of shows as not sent after a restart.
    void deliveryOfTheSellersMessagesSurvivesARestart()
    {
        TemporaryDataHome home;
        AppState state = stateNamed("seller");
        const auto message = [](qint64 id, Message::Delivery delivery) {
            Message m{id, 1, "seller", QStringLiteral("текст %1").arg(id), "2026-03-01T14:05:09Z", true, "text"};
            m.delivery = delivery;
            return m;
        };
        // One message for each of the four delivery states, in the order in which the checks below
        // index them.
        state.messages["42"] = {message(1, Message::Delivery::Delivered), message(2, Message::Delivery::Sent),
                                message(3, Message::Delivery::Failed), message(4, Message::Delivery::Sending)};
        const QByteArray bytes = state.encode();
        // Looks at the raw JSON, since a decoded state could not tell a key that was left out from
        // one written with its default value.
        const QJsonArray written = QJsonDocument::fromJson(bytes)["messages"]["42"].toArray();
        QVERIFY(!written.at(0).toObject().contains("delivery"));
        QCOMPARE(written.at(1)["delivery"].toString(), QStringLiteral("sent"));
        QCOMPARE(written.at(2)["delivery"].toString(), QStringLiteral("failed"));
        writeFile(home.stateFile(), bytes);

        // No demo candidates are given, so the messages read back can only come from the file.
        const FirstState first = FirstState::choose({"tarvello"}, {});
        QList<Message::Delivery> read;
        for (const Message& m : first.state.messages.value("42"))
            read.append(m.delivery);
        QCOMPARE(read, (QList<Message::Delivery>{Message::Delivery::Delivered, Message::Delivery::Sent,
                                                 Message::Delivery::Failed, Message::Delivery::Failed}));
        // A state that names a delivery this build does not know is no state of this build.
        writeFile(home.stateFile(), editJson(bytes, "messages.42[1].delivery", "queued"));
        QCOMPARE(Storage::readStateFile().outcome, Storage::ReadOutcome::Broken);
    }

    // A copy is kept only when there is a file whose content was not loaded. A state that was
    // loaded lives on in the program, so the save may replace its file directly.
    void demoStartKeepsTheSavedState_data()
    {
        QTest::addColumn<bool>("demoArgument");
        QTest::addColumn<bool>("fileThere");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("--demo over a saved state: kept aside")
            << true << true << QStringList{"state.json", "state.json.before-demo-20260301T140509Z"};
        QTest::newRow("--demo on a first start: nothing to keep") << true << false << QStringList{"state.json"};
        QTest::newRow("loaded state: replaced in place") << false << true << QStringList{"state.json"};
    }
    void demoStartKeepsTheSavedState()
    {
        QFETCH(bool, demoArgument);
        QFETCH(bool, fileThere);
        QFETCH(QStringList, files);
        TemporaryDataHome home;
        ManualClock clock(kStart);
        const QByteArray saved = stateNamed("seller's own").encode();
        if (fileThere)
            writeFile(home.stateFile(), saved);
        QStringList arguments{"tarvello"};
        if (demoArgument)
            arguments << "--demo";
        AppStore store(arguments);

        store.editSettings([](Settings& s) { s.afk.text = "one click"; });
        // The save comes at 14:05:09.150, still within the second of the start, so the expected
        // suffix is the same as at the start.
        clock.advance(150ms);

        QCOMPARE(filesIn(Storage::dir()), files);
        QCOMPARE(AppState::decode(readFile(home.stateFile()))->settings.afk.text, QStringLiteral("one click"));
        // The names are sorted, so index 0 is the state file and index 1 the copy kept aside.
        if (files.size() == 2)
            QCOMPARE(readFile(Storage::dir() + u'/' + files.at(1)), saved);
    }

    void aStateFileThatCannotBeKeptIsNeverOverwritten_data()
    {
        QTest::addColumn<bool>("broken");  // else a good file skipped by "--demo"
        QTest::addColumn<QString>("aside");
        // Kept by the retry, 30 s after the failed save.
        QTest::newRow("skipped by --demo") << false << "state.json.before-demo-20260301T140539Z";
        QTest::newRow("broken") << true << "state.json.broken-20260301T140539Z";
    }
    // The folder is locked before the store starts, so the original can be neither moved aside nor
    // replaced. A save that cannot keep the original first has to fail as a whole, because writing
    // over it would destroy the only copy.
    void aStateFileThatCannotBeKeptIsNeverOverwritten()
    {
        QFETCH(bool, broken);
        QFETCH(QString, aside);
        TemporaryDataHome home;
        ManualClock clock(kStart);
        const QByteArray original = broken ? QByteArray("{not json") : stateNamed("seller's own").encode();
        writeFile(home.stateFile(), original);
        LockedFolder lock(Storage::dir());
        if (!lock.locked())
            QSKIP("this file system lets the test user change any folder");

        AppStore store(broken ? QStringList{"tarvello"} : QStringList{"tarvello", "--demo"});
        // The file could not be moved, so the message names the place where it still is:
        // state.json itself.
        if (broken)
            QCOMPARE(store.toast(), std::optional<QString>("Файл состояния повреждён — сохранён как state.json; "
                                                           "открыты демо-данные"));
        store.editSettings([](Settings& s) { s.afk.text = "after the start"; });
        clock.advance(150ms);

        QCOMPARE(readFile(home.stateFile()), original);
        QCOMPARE(store.toast(), std::optional<QString>(kSaveFailed));

        // Once the folder takes changes again, the retry keeps the file first, then saves.
        lock.unlock();
        // The start at 14:05:09, the 150 ms before the failed save and these 30 s add up to
        // 14:05:39.15, hence the 140539Z in both expected names. The copy bears the time of the
        // retry that made it.
        clock.advance(30s);
        QCOMPARE(readFile(Storage::dir() + u'/' + aside), original);
        QCOMPARE(AppState::decode(readFile(home.stateFile()))->settings.afk.text, QStringLiteral("after the start"));
    }

    void failedSaveIsToldOncePerStreakAndRetried()
    {
        TemporaryDataHome home;
        ManualClock clock(kStart);
        writeFile(home.stateFile(), stateNamed("seller").encode());
        AppStore store({"tarvello"});
        // Lets the 150 ms run out as well, so on return the save for this change has already been
        // tried.
        const auto change = [&](const char* text) {
            store.editSettings([&](Settings& s) { s.afk.text = QString::fromUtf8(text); });
            clock.advance(150ms);
        };
        // Held by pointer because the folder has to be unlocked in the middle of the test and
        // locked again near its end.
        auto lock = std::make_unique<LockedFolder>(Storage::dir());
        if (!lock->locked())
            QSKIP("this file system lets the test user change any folder");

        change("first");
        QCOMPARE(store.toast(), std::optional<QString>(kSaveFailed));
        QCOMPARE(store.toastTint(), QStringLiteral("red"));
        QCOMPARE(store.toastIcon(), QStringLiteral("exclamationmark.triangle.fill"));
        clock.advance(3s);
        QVERIFY(!store.toast());
        change("second");  // fails too, but the seller has been told
        QVERIFY(!store.toast());
        // An explicit save tells its caller of the failure through the return value; the file
        // still holds the old state.
        QVERIFY(!store.flushPendingSave());
        QCOMPARE(AppState::decode(readFile(home.stateFile()))->account.username, QStringLiteral("seller"));

        lock.reset();
        // The wait runs from the latest failure, not the first. Saves failed at 0.15 s and again
        // at 3.30 s, so the retry is due at 33.30 s. These 29 s end at 32.30 s with nothing
        // written, although a wait counted from the first failure would have ended at 30.15 s.
        clock.advance(29s);
        QCOMPARE(AppState::decode(readFile(home.stateFile()))->settings.afk.text, QString());
        clock.advance(1s);
        QCOMPARE(AppState::decode(readFile(home.stateFile()))->settings.afk.text, QStringLiteral("second"));

        // A new streak is told again.
        lock = std::make_unique<LockedFolder>(Storage::dir());
        change("third");
        QCOMPARE(store.toast(), std::optional<QString>(kSaveFailed));
    }

    // The two ways to end, a direct flush and the store's destruction, must both write a change
    // that nobody asked to save. The first row has a save that was asked for but is still waiting.
    void endingWritesWhatIsStillPending_data()
    {
        QTest::addColumn<bool>("askedToSave");
        QTest::addColumn<bool>("explicitFlush");  // else the store simply goes
        QTest::newRow("change 100 ms before the store goes") << true << false;
        QTest::newRow("setting never asked to be saved, store goes") << false << false;
        QTest::newRow("setting never asked to be saved, window closes") << false << true;
    }
    void endingWritesWhatIsStillPending()
    {
        QFETCH(bool, askedToSave);
        QFETCH(bool, explicitFlush);
        TemporaryDataHome home;
        ManualClock clock(kStart);
        writeFile(home.stateFile(), stateNamed("seller").encode());
        // Held by pointer so that reset() can destroy the store while the clock lives on. Moving
        // the clock afterwards shows that no timer is left that would still act for the store.
        auto store = std::make_unique<AppStore>(QStringList{"tarvello"});

        store->editSettings([](Settings& s) { s.afk.text = "last change"; }, askedToSave);
        // Short of the 150 ms wait, so even in the row that asked for a save nothing has been
        // written yet.
        clock.advance(100ms);
        if (explicitFlush)
            QVERIFY(store->flushPendingSave());
        else
            store.reset();

        QCOMPARE(AppState::decode(readFile(home.stateFile()))->settings.afk.text, QStringLiteral("last change"));
        clock.advance(1s);  // the debounced save, if still there, has nothing to add
        QCOMPARE(AppState::decode(readFile(home.stateFile()))->settings.afk.text, QStringLiteral("last change"));
    }

    void nothingChangedNothingWritten()
    {
        TemporaryDataHome home;
        ManualClock clock(kStart);
        // Not the compact form the program writes, so any rewrite would show.
        const QByteArray spaced =
            QJsonDocument::fromJson(stateNamed("seller").encode()).toJson(QJsonDocument::Indented);
        writeFile(home.stateFile(), spaced);
        {
            // A theme given on the command line does not count as a change to save. The flush
            // succeeds without writing, and the end of the block adds the destructor's own chance
            // to write.
            AppStore store({"tarvello", "--theme", "dark"});
            QVERIFY(store.flushPendingSave());
        }
        QCOMPARE(readFile(home.stateFile()), spaced);
    }

    // The writer on its own, with no virtual clock to settle it: its worker and the event loop.
    void writerReportsEachWriteInOrderAndTheNewestWins()
    {
        TemporaryDataHome home;
        StateWriter writer(home.stateFile());
        QList<quint64> reported;
        connect(&writer, &StateWriter::finished, this, [&](quint64 revision, bool written) {
            QVERIFY(written);
            reported.append(revision);
        });
        // Five requests in a row without a return to the event loop, so later copies can arrive
        // while an earlier one is still being written. How many revisions get reported depends on
        // timing; only the last is certain.
        for (quint64 revision = 1; revision <= 5; ++revision)
            writer.write(stateNamed(QStringLiteral("state %1").arg(revision)), revision);
        // Nothing is on disk yet that the window waited for; the event loop brings the reports.
        QTRY_COMPARE(reported.value(reported.size() - 1), quint64(5));
        // Copies asked for during a write collapse into the newest; none is written after a newer one.
        QVERIFY(std::is_sorted(reported.cbegin(), reported.cend()));
        // is_sorted lets equal neighbours pass and this check rules them out, so together they
        // demand strictly rising revisions: 1, 5 or 1, 3, 5 are fine, 1, 1, 5 is not.
        QCOMPARE(std::adjacent_find(reported.cbegin(), reported.cend()), reported.cend());
        QCOMPARE(AppState::decode(readFile(home.stateFile()))->account.username, QStringLiteral("state 5"));
        QCOMPARE(modeOf(home.stateFile()), 0600);
    }

    // In the first row revision 1 is being written when writeNow comes. In the second, revision 2
    // also waits behind it and must never reach the disk.
    void writeNowSupersedesTheWriteInFlight_data()
    {
        QTest::addColumn<int>("copiesBefore");
        QTest::newRow("one on the worker") << 1;
        QTest::newRow("one on the worker, one queued") << 2;
    }
    void writeNowSupersedesTheWriteInFlight()
    {
        QFETCH(int, copiesBefore);
        TemporaryDataHome home;
        StateWriter writer(home.stateFile());
        QList<quint64> reported;
        connect(&writer, &StateWriter::finished, this, [&](quint64 revision, bool) { reported.append(revision); });
        for (int revision = 1; revision <= copiesBefore; ++revision)
            writer.write(stateNamed(QStringLiteral("older")), quint64(revision));

        // No event loop runs between this call and the comparison, so both reports must have been
        // delivered by the time writeNow returns. Revision 10 is higher than those before it,
        // which makes it easy to tell from them.
        QVERIFY(writer.writeNow(stateNamed("last"), 10));

        // The write in flight was finished and reported first; a queued, older copy is dropped.
        QCOMPARE(reported, (QList<quint64>{1, 10}));
        // Gives any report that is still queued its chance to arrive. The list must stay the same:
        // revision 1 is not reported twice and revision 2 not at all.
        QCoreApplication::processEvents();
        writer.settle();
        QCOMPARE(reported, (QList<quint64>{1, 10}));
        QCOMPARE(AppState::decode(readFile(home.stateFile()))->account.username, QStringLiteral("last"));
    }

    void filesAreTheOwnersOnly()
    {
        TemporaryDataHome home;
        QCOMPARE(modeOf(Storage::dir()), 0700);
        // An older file readable by everyone is replaced by one that is not.
        writeFile(home.stateFile(), "{}");
        // Sets 0644 explicitly, whatever the umask gave the file, so the 0600 found afterwards can
        // only come from the save.
        QFile::setPermissions(home.stateFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadGroup | QFileDevice::ReadOther);
        QVERIFY(Storage::save(sampleState()));
        QCOMPARE(modeOf(home.stateFile()), 0600);
    }

    // Asking for the path is what creates the folder, as nothing else in this test makes it. Other
    // tests count on that when they call Storage::dir() and ignore its result.
    void dataFolderIsCreated()
    {
        TemporaryDataHome home;
        QCOMPARE(Storage::dir(), home.path() + "/Tarvello");
        QVERIFY(QFileInfo(Storage::dir()).isDir());
    }
};

// Needs no display, but still provides an application object and event loop, through which the
// writer tests receive their reports.
QTEST_GUILESS_MAIN(TestStorage)
#include "TestStorage.moc"
