// The program's command-line modes, run as the real binary: which mode a command line picks, the
// self-test's lines and status over saved pages, the key check against the fake marketplace, and
// the window picture. The children run as on a machine without a display (no DISPLAY,
// WAYLAND_DISPLAY or QT_QPA_PLATFORM), with no secret service and a private data folder.

#include "TestPaths.h"
#include "FakeMarketplace.h"
#include "FakeMarketplaceSeller.h"

#include "app/CommandLine.h"
#include "marketplace/FunPayError.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The code starts the built program as a child process, collects what it printed and how it ended,
// and compares that with fixed lines, pixels and exit statuses. Most end-to-end tests go through
// runBinary, which fills a Run, while the mode and help-option tables call CommandLine directly
// and start no child. Key checks put a fake marketplace in this process and hand its origin to the
// child, so the event loop here must keep turning until the child ends. Self-test runs read a
// folder of pages that is shipped, assembled from parts or left empty. Children started by
// runBinary share one temporary home, which a later test searches for a leaked key.
struct Run {
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QStringList lines;  // standard output, one entry per line
    QByteArray errors;
};

// Runs the binary and keeps this process's event loop turning meanwhile, so the fake marketplace
// living here can answer it.
// The children's home and data folder, shared by all runs of this test.
QTemporaryDir& childHome()
{
    // Created on the first call and removed when this process ends, so files written by one run
    // are still there for the next run and for checkKeyStoresNothing.
    static QTemporaryDir home;
    return home;
}

// Starts the binary where the toolkit cannot start (a platform that does not exist): what it does
// then, it does before any window.
void startWithoutAToolkit(QProcess& process, const QStringList& arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TARVELLO_BINARY), arguments);
}

Run runBinary(const QStringList& arguments, const QString& origin = {}, const QByteArray& input = {},
              int timeoutMs = 30000)
{
    QTemporaryDir& home = childHome();
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // As on a machine without a display: the modes choose for themselves, and none may need one.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    QDir(home.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    // No session bus: the modes must work where there is no secret service at all.
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (origin.isEmpty())
        env.insert(QStringLiteral("TARVELLO_ORIGIN"), QStringLiteral("http://127.0.0.1:9"));
    else
        env.insert(QStringLiteral("TARVELLO_ORIGIN"), origin);
    process.setProcessEnvironment(env);

    QSignalSpy finished(&process, &QProcess::finished);
    process.start(QStringLiteral(TARVELLO_BINARY), arguments);
    Run run;
    if (!process.waitForStarted(10000))
        return run;
    if (!input.isNull()) {
        process.write(input);
        process.closeWriteChannel();
    }
    if (!finished.wait(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.exitStatus = process.exitStatus();
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    run.lines = out.split(u'\n');
    if (!run.lines.isEmpty() && run.lines.last().isEmpty())
        run.lines.removeLast();  // the last line ends with a line feed too
    run.errors = process.readAllStandardError();
    return run;
}

QString shippedFixtures()
{
    return QStringLiteral(TEST_DATA_DIR "/selftest");
}

// QFile::copy refuses to overwrite, so an existing target is removed first. A failed removal of a
// target that was never there is harmless.
void copyFile(const QString& from, const QString& to)
{
    QFile::remove(to);
    QVERIFY2(QFile::copy(from, to), qPrintable(from));
}

// Builds a chat history of two messages by different authors, with the given text in the newer
// one; the self-test is expected to count it as history=2 own=1. The text goes into the markup as
// it is, so it must not contain characters such as < or &. Escaping for JSON is left to
// QJsonDocument.
QByteArray historyWithLastText(const QString& text)
{
    QJsonArray messages;
    QJsonObject first;
    first[QStringLiteral("id")] = 10;
    first[QStringLiteral("author")] = 7401337;
    first[QStringLiteral("html")] = QStringLiteral("<div class=\"chat-msg-text\">Добрый день</div>");
    messages.append(first);
    QJsonObject last;
    last[QStringLiteral("id")] = 11;
    last[QStringLiteral("author")] = 5502211;
    last[QStringLiteral("html")] = QStringLiteral("<div class=\"chat-msg-text\">") + text + QStringLiteral("</div>");
    messages.append(last);
    QJsonObject chat;
    chat[QStringLiteral("messages")] = messages;
    QJsonObject root;
    root[QStringLiteral("chat")] = chat;
    return QJsonDocument(root).toJson();
}

// Opening for writing only truncates an existing file. The file is flushed and closed when the
// function returns, so a child started afterwards reads all the bytes.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // --- which mode a command line asks for -------------------------------------------------

    void modeChoice_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("value");

        // The rows fix a ranking: self-test, then key check, then picture, wherever the options
        // stand on the command line. An option counts only if another argument follows it, so a
        // trailing --selftest gives way to the next mode in rank. Modes are passed as int to keep
        // the enum out of the data table.
        const int none = int(CommandLine::Mode::None);
        const int selftest = int(CommandLine::Mode::SelfTest);
        const int checkKey = int(CommandLine::Mode::CheckKey);
        const int shot = int(CommandLine::Mode::Shot);
        QTest::newRow("nothing") << QStringList{"tarvello"} << none << "";
        QTest::newRow("demo options only") << QStringList{"tarvello", "--demo", "--section", "stats"} << none << "";
        QTest::newRow("selftest") << QStringList{"tarvello", "--selftest", "/x"} << selftest << "/x";
        QTest::newRow("selftest last is ignored") << QStringList{"tarvello", "--selftest"} << none << "";
        QTest::newRow("selftest last falls to check-key")
            << QStringList{"tarvello", "--check-key", "k", "--selftest"} << checkKey << "k";
        QTest::newRow("selftest last falls to shot")
            << QStringList{"tarvello", "--shot", "/p.png", "--selftest"} << shot << "/p.png";
        QTest::newRow("selftest before check-key")
            << QStringList{"tarvello", "--check-key", "k", "--selftest", "/x"} << selftest << "/x";
        QTest::newRow("check-key before shot")
            << QStringList{"tarvello", "--shot", "/p.png", "--check-key", "k"} << checkKey << "k";
        QTest::newRow("first occurrence counts")
            << QStringList{"tarvello", "--shot", "/a.png", "--shot", "/b.png"} << shot << "/a.png";
        QTest::newRow("the next argument is the value, whatever it looks like")
            << QStringList{"tarvello", "--check-key", "--demo"} << checkKey << "--demo";
        QTest::newRow("key from standard input") << QStringList{"tarvello", "--check-key", "-"} << checkKey << "-";
    }

    void modeChoice()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, mode);
        QFETCH(QString, value);
        const CommandLine::Request request = CommandLine::request(arguments);
        QCOMPARE(int(request.mode), mode);
        QCOMPARE(request.value, value);
    }

    // How a start without a mode runs. A word that is another option's value is that value.
    void startChoice_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("start");
        const int window = int(CommandLine::Start::Window);
        const int background = int(CommandLine::Start::Background);
        const int headless = int(CommandLine::Start::Headless);
        QTest::newRow("nothing") << QStringList{"tarvello"} << window;
        QTest::newRow("background") << QStringList{"tarvello", "--demo", "--background"} << background;
        QTest::newRow("headless") << QStringList{"tarvello", "--headless", "--key", "-"} << headless;
        QTest::newRow("headless wins") << QStringList{"tarvello", "--background", "--headless"} << headless;
        QTest::newRow("a key that reads --headless") << QStringList{"tarvello", "--check-key", "--headless"} << window;
        QTest::newRow("the value of --key") << QStringList{"tarvello", "--key", "--background"} << window;
        QTest::newRow("program name only") << QStringList{"--headless"} << window;
    }

    void startChoice()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, start);
        QCOMPARE(int(CommandLine::start(arguments)), start);
    }

    // --- the self-test ---------------------------------------------------------------------------

    void selfTestOverTheShippedPages()
    {
        // The counts must start with a digit from 1 to 9, so zero fails for history, own, lots and
        // homeGames, while system may be 0. The exact numbers stay open, so the shipped pages can
        // be replaced without touching this test.
        const Run run = runBinary({"--selftest", shippedFixtures()});
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.lines.size(), 4);
        QVERIFY2(QRegularExpression(QStringLiteral("^SELFTEST history=[1-9]\\d* own=[1-9]\\d* system=\\d+$"))
                     .match(run.lines.at(0)).hasMatch(), qPrintable(run.lines.at(0)));
        QVERIFY(run.lines.at(1).startsWith(QStringLiteral("SELFTEST last=")));
        QVERIFY(run.lines.at(1) != QStringLiteral("SELFTEST last=-"));
        QVERIFY2(QRegularExpression(QStringLiteral("^SELFTEST lots=[1-9]\\d* first=.+ price=\\d+\\.\\d+ amount=\\d+ "
                                                   "game=.+$")).match(run.lines.at(2)).hasMatch(),
                 qPrintable(run.lines.at(2)));
        QVERIFY2(QRegularExpression(QStringLiteral("^SELFTEST homeGames=[1-9]\\d* sample=.+->.+$"))
                     .match(run.lines.at(3)).hasMatch(), qPrintable(run.lines.at(3)));
    }

    void selfTestOfAnEmptyFolder()
    {
        QTemporaryDir empty;
        const Run run = runBinary({"--selftest", empty.path()});
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 1);
        // Missing pages still print their lines, with zeros and dashes, and only the fourth line,
        // about the home page, is left out.
        QCOMPARE(run.lines, (QStringList{"SELFTEST history=0 own=0 system=0", "SELFTEST last=-",
                                         "SELFTEST lots=0 first=- price=0.0 amount=0 game=-"}));
    }

    void selfTestOfAMissingFolder()
    {
        const Run run = runBinary({"--selftest", QStringLiteral("/nonexistent/tarvello/pages")});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.lines.size(), 3);
        QCOMPARE(run.lines.at(0), QStringLiteral("SELFTEST history=0 own=0 system=0"));
    }

    void selfTestCutsTheLastMessageTo80Characters()
    {
        QTemporaryDir dir;
        QString longText;
        const QString alphabet = QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюяABCDEFGHIJ");
        // The alphabet has 43 characters, so five rounds give 215, cut to 200. The expected 80
        // characters hold 66 Cyrillic and 14 Latin letters, 146 bytes in UTF-8, so a cut that
        // counted bytes would fail here.
        while (longText.size() < 200)
            longText += alphabet;
        longText.truncate(200);
        writeFile(dir.filePath(QStringLiteral("hist.json")), historyWithLastText(longText));
        const Run run = runBinary({"--selftest", dir.path()});
        QCOMPARE(run.lines.value(0), QStringLiteral("SELFTEST history=2 own=1 system=0"));
        QCOMPARE(run.lines.value(1), QStringLiteral("SELFTEST last=") + longText.left(80));
        QCOMPARE(run.exitCode, 1);  // no lots
    }

    void selfTestShortLastMessageWhole()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("hist.json")), historyWithLastText(QStringLiteral("Спасибо!")));
        const Run run = runBinary({"--selftest", dir.path()});
        QCOMPARE(run.lines.value(1), QStringLiteral("SELFTEST last=Спасибо!"));
    }

    // The history and user pages alone are enough for status 0. A home page that cannot be read
    // drops the fourth line altogether, unlike a readable page without games, which prints
    // homeGames=0.
    void selfTestWithoutAReadableHomePage()
    {
        QTemporaryDir dir;
        copyFile(shippedFixtures() + QStringLiteral("/hist.json"), dir.filePath(QStringLiteral("hist.json")));
        copyFile(shippedFixtures() + QStringLiteral("/user.html"), dir.filePath(QStringLiteral("user.html")));
        // A folder where the page should be: present but unreadable as text.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("home.html")));
        const Run run = runBinary({"--selftest", dir.path()});
        QCOMPARE(run.lines.size(), 3);
        QCOMPARE(run.exitCode, 0);
    }

    void selfTestWithAHomePageWithoutGames()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("home.html")), "<html><body>nothing here</body></html>");
        const Run run = runBinary({"--selftest", dir.path()});
        QCOMPARE(run.lines.size(), 4);
        QCOMPARE(run.lines.at(3), QStringLiteral("SELFTEST homeGames=0 sample=-"));
        QCOMPARE(run.exitCode, 1);  // the home page plays no part in the status
    }

    // The key check stands first on the command line, yet the three lines must be those of the
    // self-test over an empty folder, with no KEY_ line from a second mode.
    void selfTestWinsOverCheckKey()
    {
        QTemporaryDir empty;
        const Run run = runBinary({"--check-key", "whatever", "--selftest", empty.path()});
        QCOMPARE(run.lines.size(), 3);
        QVERIFY(run.lines.at(0).startsWith(QStringLiteral("SELFTEST ")));
        for (const QString& line : run.lines)
            QVERIFY(!line.startsWith(QStringLiteral("KEY_")));
    }

    // --- the key check ---------------------------------------------------------------------------

    void checkKeyAccepted()
    {
        FakeMarketplace server;
        // The seller works on the server by reference, so it is declared after it and destroyed
        // before it.
        FakeMarketplaceSeller seller(server);
        const Run run = runBinary({"--check-key", seller.key}, server.origin());
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(run.lines, QStringList{QStringLiteral("KEY_OK id=7401337 name=TarvelloSeller balance=12450.75")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(!server.requestsTo(QStringLiteral("/")).isEmpty());
    }

    // The key may come on standard input so that it never shows in the process list.
    void checkKeyFromStandardInput()
    {
        FakeMarketplace server;
        FakeMarketplaceSeller seller(server);
        const Run run = runBinary({"--check-key", "-"}, server.origin(), seller.key.toUtf8() + '\n');
        QCOMPARE(run.lines, QStringList{QStringLiteral("KEY_OK id=7401337 name=TarvelloSeller balance=12450.75")});
        QCOMPARE(run.exitCode, 0);
        // The key was sent with a line feed after it, and the cookie must equal the key without
        // it, so the program has to strip the line ending before using what it read.
        QCOMPARE(server.requestsTo(QStringLiteral("/")).first().cookie(QStringLiteral("golden_key")), seller.key);
    }

    void checkKeyRejected_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("expected");

        // The expected texts come from FunPayError itself, so a reworded description does not
        // break these rows; what they check is which error each answer is turned into.
        QTest::newRow("guest page") << "guest" << FunPayError::invalidKey().description();
        QTest::newRow("sign-in asked again (428)")
            << "428" << FunPayError::parse(QStringLiteral("FunPay требует повторный вход (428)")).description();
        QTest::newRow("server error") << "500" << FunPayError::badStatus(500).description();
    }

    void checkKeyRejected()
    {
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        FakeMarketplace server;
        FakeMarketplaceSeller seller(server);
        // The seller is already set up, so these routes replace its answer for the start page. The
        // guest case leaves the routes alone and sends a key the fake does not know instead.
        if (answer == QLatin1String("428"))
            server.setRoute("GET", QStringLiteral("/"), FakeResponse::empty(428));
        else if (answer == QLatin1String("500"))
            server.setRoute("GET", QStringLiteral("/"), FakeResponse::html(QStringLiteral("oops"), 500));
        const QString key = answer == QLatin1String("guest") ? QStringLiteral("0000deadbeef0000deadbeef0000dead")
                                                              : seller.key;
        const Run run = runBinary({"--check-key", key}, server.origin());
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(run.lines, QStringList{QStringLiteral("KEY_ERR ") + expected});
        QCOMPARE(run.exitCode, 1);
    }

    void checkKeyWithTheNetworkDown()
    {
        // Nothing listens on this port: the connection is refused at once.
        quint16 port = 0;
        {
            // The port number outlives the probe: the inner block ends its life, and with it the
            // listener, before the child starts.
            FakeMarketplace probe;
            port = probe.port();
        }
        const Run run = runBinary({"--check-key", "a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d6"},
                                  QStringLiteral("http://127.0.0.1:%1").arg(port));
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.lines.size(), 1);
        // Only the start of the line is compared, since the detail of a network failure may follow
        // and its wording depends on the system.
        QVERIFY2(run.lines.at(0).startsWith(QStringLiteral("KEY_ERR ") + FunPayError::network(QString()).description()),
                 qPrintable(run.lines.at(0)));
    }

    // Nothing of the key reaches the disk or the error output.
    void checkKeyStoresNothing()
    {
        FakeMarketplace server;
        FakeMarketplaceSeller seller(server);
        // Earlier runs used the seller's default key in the same shared home, so this one gets its
        // own key and a match below points to this run.
        seller.key = QStringLiteral("feedfacefeedfacefeedfacefeedface");
        const Run run = runBinary({"--check-key", seller.key}, server.origin());
        // Status 0 shows that the key was really used; without it, finding no trace of the key
        // would prove nothing.
        QCOMPARE(run.exitCode, 0);
        QVERIFY(!run.errors.contains(seller.key.toUtf8()));
        // Hidden entries are included because programs often keep settings in dot files and dot
        // folders, which the iterator skips by default.
        QDirIterator files(childHome().path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly))
                QVERIFY2(!file.readAll().contains(seller.key.toUtf8()), qPrintable(file.fileName()));
        }
    }

    // --- the window picture ----------------------------------------------------------------------

    void shotWritesThePicture()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("window.png"));
        const Run run = runBinary({"--demo", "--shot", path});
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.lines.isEmpty());
        // A missing or broken file loads as a null image, whose size is not 1440 by 900, so the
        // size check also proves that the picture was written.
        const QImage picture(path);
        QCOMPARE(picture.size(), QSize(1440, 900));
        QCOMPARE(picture.pixelColor(10, 600), QColor(0xF7, 0xF8, 0xFA));  // the light rail
    }

    void shotOfTheDarkStatistics()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("stats.png"));
        const Run run = runBinary({"--demo", "--section", "stats", "--theme", "dark", "--shot", path});
        QCOMPARE(run.exitCode, 0);
        const QImage picture(path);
        QCOMPARE(picture.size(), QSize(1440, 900));
        // The same point as in the light picture: there it is F7F8FA, here 0D1928, so a run that
        // ignored --theme would fail.
        QCOMPARE(picture.pixelColor(10, 600), QColor(0x0D, 0x19, 0x28));  // the dark rail
    }

    void shotIntoAnUnwritablePlaceStillQuits()
    {
        const QString path = QStringLiteral("/nonexistent/tarvello/shot.png");
        const Run run = runBinary({"--demo", "--shot", path});
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        // A picture that cannot be saved does not change the exit status, so a caller has to look
        // for the file itself to know whether it was made.
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.lines.isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    void shotReplacesAnExistingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("window.png"));
        // These bytes are no image, so loading the file with the right size later proves that the
        // old content was replaced.
        writeFile(path, "old");
        const Run run = runBinary({"--demo", "--shot", path});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QImage(path).size(), QSize(1440, 900));
    }

    // The trailing --selftest has no folder after it and is passed over, so the picture is taken
    // and no SELFTEST line appears. This repeats a row of modeChoice with the real binary.
    void selfTestGivenLastFallsThroughToShot()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("window.png"));
        const Run run = runBinary({"--demo", "--shot", path, "--selftest"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.lines.isEmpty());
        QVERIFY(QFile::exists(path));
    }
    // --- help and version ---------------------------------------------------------------------

    // Both answer on standard output and end with status 0 before any window exists: the runs have
    // no display, so starting the toolkit would fail them.
    void helpAndVersionWithoutAWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("firstLine");
        const QString usage = QStringLiteral("Использование: tarvello [параметры]");
        QTest::newRow("--help") << QStringList{"--help"} << usage;
        QTest::newRow("-h") << QStringList{"-h"} << usage;
        QTest::newRow("--version") << QStringList{"--version"} << "Tarvello 0.1";
        QTest::newRow("after other options") << QStringList{"--demo", "--theme", "dark", "--version"} << "Tarvello 0.1";
        QTest::newRow("help wins over a mode") << QStringList{"--shot", "/nonexistent/x.png", "--help"} << usage;
    }
    void helpAndVersionWithoutAWindow()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, firstLine);
        QProcess process;
        startWithoutAToolkit(process, arguments);
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
        QCOMPARE(lines.constFirst(), firstLine);
        if (firstLine.startsWith(u'И')) {
            for (const char* option :
                 {"--demo", "--section", "--theme", "--selftest", "--check-key", "--shot", "--background", "--headless",
                  "--key -", "--help", "--version"})
                QVERIFY2(lines.join(u'\n').contains(QLatin1String(option)), option);
        } else {
            QCOMPARE(lines, (QStringList{firstLine, QString()}));
        }
        QCOMPARE(process.readAllStandardError(), QByteArray());
    }

    void aWordThatIsAnOptionsValueIsNotHelp_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("info");
        // These rows call the parser directly with the program name in front, which is why a list
        // holding only --help asks for nothing. An argument taken as another option's value is
        // passed over, and of --version and --help the one that comes first wins, unlike the
        // modes, which go by rank.
        QTest::newRow("key that reads --help")
            << QStringList{"tarvello", "--check-key", "--help"} << int(CommandLine::Info::None);
        QTest::newRow("section value") << QStringList{"tarvello", "--section", "-h"} << int(CommandLine::Info::None);
        QTest::newRow("program name only") << QStringList{"--help"} << int(CommandLine::Info::None);
        QTest::newRow("help after a valued option")
            << QStringList{"tarvello", "--theme", "dark", "-h"} << int(CommandLine::Info::Help);
        QTest::newRow("version") << QStringList{"tarvello", "--version", "--help"} << int(CommandLine::Info::Version);
    }
    void aWordThatIsAnOptionsValueIsNotHelp()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, info);
        QCOMPARE(int(CommandLine::info(arguments)), info);
    }

    // --- unknown options ------------------------------------------------------------------------

    // An option the program does not know ends it at once with status 2, the option named and the
    // usage on standard error, before any window (the platform here does not exist).
    void anUnknownOptionEndsWithTheUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("named");
        QTest::newRow("a mistyped option") << QStringList{"--sectoin", "lots"} << "--sectoin";
        QTest::newRow("after known ones") << QStringList{"--demo", "--theme", "dark", "--x"} << "--x";
        QTest::newRow("a stray word") << QStringList{"lots"} << "lots";
    }
    void anUnknownOptionEndsWithTheUsage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);
        QProcess process;
        startWithoutAToolkit(process, arguments);
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 2);
        const QStringList lines = QString::fromUtf8(process.readAllStandardError()).split(u'\n');
        QCOMPARE(lines.constFirst(), QStringLiteral("Неизвестный параметр: ") + named);
        QCOMPARE(lines.at(1), QStringLiteral("Использование: tarvello [параметры]"));
        QCOMPARE(process.readAllStandardOutput(), QByteArray());
    }

    // The program's own options with their values, and the toolkit's, are all known.
    void knownArgumentsPass_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("unknown");  // empty: none
        QTest::newRow("ours") << QStringList{"tarvello", "--demo", "--section", "lots", "--theme", "dark"} << "";
        QTest::newRow("a value that looks like an option")
            << QStringList{"tarvello", "--check-key", "-", "--shot", "--x.png"} << "";
        QTest::newRow("a value-less option at the end") << QStringList{"tarvello", "--section"} << "";
        QTest::newRow("the toolkit's")
            << QStringList{"tarvello", "-platform", "offscreen", "--style=fusion", "-reverse", "-qwindowtitle", "T"}
            << "";
        QTest::newRow("help and version") << QStringList{"tarvello", "-h", "--help", "--version"} << "";
        // The toolkit's "-background" takes a value: ours is a flag, and the word after it is read alone.
        QTest::newRow("background is our flag") << QStringList{"tarvello", "--background", "--x"} << "--x";
        QTest::newRow("the service's") << QStringList{"tarvello", "--headless", "--key", "-"} << "";
        QTest::newRow("one dash of ours is not ours") << QStringList{"tarvello", "-demo"} << "-demo";
        QTest::newRow("the first unknown") << QStringList{"tarvello", "--a", "--b"} << "--a";
    }
    void knownArgumentsPass()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, unknown);
        QCOMPARE(CommandLine::unknownArgument(arguments).value_or(QString()), unknown);
    }
};

// Provides the application object, which the event loops in runBinary and the fake marketplace
// need.
QTEST_MAIN(TestCommandLine)
#include "TestCommandLine.moc"
