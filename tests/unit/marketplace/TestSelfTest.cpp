// The "--selftest" and "--check-key" modes as functions: their lines and exit statuses.
#include "TestPaths.h"
#include "FakeMarketplace.h"
#include "FakeMarketplaceSeller.h"
#include "FakeMarketplaceTasks.h"
#include "InMemoryKeychain.h"
#include "ManualClock.h"
#include "marketplace/CheckKey.h"
#include "marketplace/FunPayLiveAPI.h"
#include "marketplace/SelfTest.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace FakeMarketplaceTasks;

namespace {

// TEST_DATA_DIR has to expand to a string literal, because it is joined to "/selftest" at compile
// time.
const QString kFixtures = QStringLiteral(TEST_DATA_DIR "/selftest");

// Puts a file into a test's temporary folder. QFile closes and flushes when it goes out of scope,
// so the bytes are on disk before SelfTest::run reads them. A failed QVERIFY records the failure
// but returns only from this helper, so the calling test carries on.
void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that can't be opened reads as empty bytes, with no failure recorded here; partialFolders
// would then write an empty copy.
QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds the smallest hist.json these tests need: one message under chat.messages. The text is
// HTML-escaped, so characters such as "<" and "&" stay text instead of becoming markup.
QByteArray historyWithLastText(const QString& text)
{
    const QJsonObject m{{"id", 1}, {"author", 5}, {"html", "<div class=\"chat-msg-text\">" + text.toHtmlEscaped() + "</div>"}};
    return QJsonDocument(QJsonObject{{"chat", QJsonObject{{"messages", QJsonArray{m}}}}}).toJson();
}

}  // namespace

// Runs each mode as a plain function and compares the returned lines and exit status, so no
// process is started. The self-test cases feed SelfTest::run a folder of files, either the
// fixtures or a temporary one; the key cases run checkKey against a local fake marketplace. Qt
// Test calls init and cleanup around every data row, so no row inherits another's origin or clock.
class TestSelfTest : public QObject {
    Q_OBJECT

private:
    // Created before m_api and deleted after it, so the clock outlives the client in every row.
    ManualClock* m_clock = nullptr;
    FunPayLiveAPI* m_api = nullptr;

private Q_SLOTS:
    void init()
    {
        m_clock = new ManualClock(QDateTime(QDate(2024, 5, 12), QTime(9, 0), Qt::UTC));
        m_api = new FunPayLiveAPI(this);
    }

    void cleanup()
    {
        // The client also has this object as its QObject parent; deleting it here detaches it, so
        // the parent doesn't delete it a second time.
        delete m_api;
        delete m_clock;
    }

    void shippedFixturesPass()
    {
        const ModeOutput out = SelfTest::run(kFixtures, *m_api);
        QCOMPARE(out.lines,
            (QStringList{
                "SELFTEST history=5 own=1 system=2",
                "SELFTEST last=Спасибо, всё пришло & работает <3 \U0001F5BC",
                "SELFTEST lots=6 first=Консультация по прокачке price=250.0 amount=3 game=Прочее",
                "SELFTEST homeGames=5 sample=1142->77",
            }));
        QCOMPARE(out.exitStatus, 0);
    }

    // With no files the three lines still appear, with zeros and dashes, and the status is 1. The
    // homeGames line is left out altogether.
    void emptyFolderFails()
    {
        QTemporaryDir dir;
        const ModeOutput out = SelfTest::run(dir.path(), *m_api);
        QCOMPARE(out.lines,
            (QStringList{"SELFTEST history=0 own=0 system=0", "SELFTEST last=-",
                "SELFTEST lots=0 first=- price=0.0 amount=0 game=-"}));
        QCOMPARE(out.exitStatus, 1);
    }

    // History and lots decide the status; the home page only decides whether there is a fourth
    // line. In "lots missing" home.html comes from the copied fixtures, so "-" in the home column
    // still goes with 4 lines.
    void partialFolders_data()
    {
        QTest::addColumn<QStringList>("files");  // copied from the fixtures
        QTest::addColumn<QByteArray>("home");    // written as home.html unless "-"
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<int>("status");
        QTest::newRow("no home page: three lines, still passing") << QStringList{"hist.json", "user.html"}
                                                                   << QByteArray("-") << 3 << 0;
        QTest::newRow("home page without games") << QStringList{"hist.json", "user.html"} << QByteArray("<html></html>")
                                                 << 4 << 0;
        // The bytes 0xFF and 0xFE never occur in UTF-8, so decoding fails and the result matches a
        // folder without home.html: 3 lines, status 0.
        QTest::newRow("home page not utf-8 counts as unreadable") << QStringList{"hist.json", "user.html"}
                                                                  << QByteArray("\xff\xfe\xfd") << 3 << 0;
        QTest::newRow("history missing") << QStringList{"user.html"} << QByteArray("-") << 3 << 1;
        QTest::newRow("lots missing") << QStringList{"hist.json", "home.html"} << QByteArray("-") << 4 << 1;
    }

    void partialFolders()
    {
        QFETCH(QStringList, files);
        QFETCH(QByteArray, home);
        QFETCH(int, lineCount);
        QFETCH(int, status);
        QTemporaryDir dir;
        for (const QString& f : files)
            write(dir.filePath(f), read(kFixtures + "/" + f));
        // "-" means the file is not created at all, which is a different case from a page that
        // exists but lists no games.
        if (home != "-")
            write(dir.filePath("home.html"), home);
        const ModeOutput out = SelfTest::run(dir.path(), *m_api);
        QCOMPARE(out.lines.size(), lineCount);
        QCOMPARE(out.exitStatus, status);
        if (home == "<html></html>")
            QCOMPARE(out.lines.last(), QStringLiteral("SELFTEST homeGames=0 sample=-"));
    }

    // The limit counts characters as a reader sees them, not UTF-16 units. An accented "e" takes 2
    // units, so 80 of them are 160 units; a flag takes 4, so 80 flags are 320. Cutting by units
    // would keep too few and could split one in half.
    void lastTextIsCutAtEightyCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("200 letters") << QString(200, u'я') << QString(80, u'я');
        QTest::newRow("exactly 80") << QString(80, u'a') << QString(80, u'a');
        QTest::newRow("short") << "коротко" << "коротко";
        // A letter with a combining accent is one character; so is a flag made of two code points pairs.
        const QString accented = QStringLiteral("e\u0301");
        QTest::newRow("combining marks count once") << accented.repeated(100) << accented.repeated(80);
        const QString flag = QStringLiteral("\U0001F1F7\U0001F1FA");
        QTest::newRow("flags count once") << flag.repeated(90) << flag.repeated(80);
        // Building the line with chained QString::arg calls could replace these markers, so the
        // text must come through verbatim.
        QTest::newRow("title with a placeholder") << "%1 %2 %3" << "%1 %2 %3";
    }

    void lastTextIsCutAtEightyCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        write(dir.filePath("hist.json"), historyWithLastText(text));
        const ModeOutput out = SelfTest::run(dir.path(), *m_api);
        // value(1) gives an empty string when the line is absent, so a short result fails the
        // comparison instead of reading out of range.
        QCOMPARE(out.lines.value(1), QStringLiteral("SELFTEST last=") + shown);
    }

    // Also covers a lot with gaps: "1 500 ₽" is read as 1500.0 despite the space, a missing amount
    // prints as 0 and a missing game as "Прочее".
    void titlesArePrintedAsTheyAre()
    {
        QTemporaryDir dir;
        write(dir.filePath("hist.json"), historyWithLastText("x"));
        write(dir.filePath("user.html"),
            "<a class=\"tc-item\" href=\"?id=1\"><div class=\"tc-desc-text\">%4 %5 скидка</div>"
            "<div class=\"tc-price\">1 500 ₽</div></a>");
        QCOMPARE(SelfTest::run(dir.path(), *m_api).lines.value(2),
            QStringLiteral("SELFTEST lots=1 first=%4 %5 скидка price=1500.0 amount=0 game=Прочее"));
    }

    // Whole values keep a ".0", and large ones are written out without an exponent. Others take
    // the fewest digits that read back as the same double: 0.1 + 0.2 needs all of
    // 0.30000000000000004, while 99.5 stays short.
    void numberForm_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 1500.0 << "1500.0";
        QTest::newRow("half") << 99.5 << "99.5";
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("negative") << -3.0 << "-3.0";
        QTest::newRow("shortest round trip") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("balance") << 12450.75 << "12450.75";
        QTest::newRow("large") << 123456789012.0 << "123456789012.0";
    }

    void numberForm()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(SelfTest::number(value), text);
    }

    // The line column is only a prefix, since the network failure goes on with a text that isn't
    // fixed here. The first row passes a whole cookie line, from which the key has to be picked
    // out.
    void checkKeyLines_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("serverUp");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("status");
        QTest::newRow("valid key in a cookie line") << "golden_key=a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d6; x=1" << true
                                                    << "KEY_OK id=7401337 name=TarvelloSeller balance=12450.75" << 0;
        QTest::newRow("rejected key") << "wrongkey" << true << "KEY_ERR FunPay не узнал ключ — проверьте golden_key" << 1;
        QTest::newRow("empty key") << "" << true << "KEY_ERR FunPay не узнал ключ — проверьте golden_key" << 1;
        QTest::newRow("no marketplace") << "abc" << false << "KEY_ERR Сеть: " << 1;
    }

    void checkKeyLines()
    {
        QFETCH(QString, key);
        QFETCH(bool, serverUp);
        QFETCH(QString, line);
        QFETCH(int, status);
        InMemoryKeychain keychain;
        FakeMarketplace server;
        // Declared after the server it refers to, so it is destroyed first.
        FakeMarketplaceSeller seller(server);
        m_api->setOrigin(server.origin());
        // Replaces the origin set just above; the fake server keeps running but the client no
        // longer points at it.
        if (!serverUp)
            m_api->setOrigin(QStringLiteral("http://127.0.0.1:1"));  // nothing listens there
        const auto outcome = run(checkKey(key, m_api));
        // Each check guards the next: the value must exist before it is dereferenced, and there
        // must be one line before first() is called.
        QVERIFY(outcome.value);
        QCOMPARE(outcome.value->lines.size(), 1);
        QVERIFY2(outcome.value->lines.first().startsWith(line), qPrintable(outcome.value->lines.first()));
        QCOMPARE(outcome.value->exitStatus, status);
        QCOMPARE(keychain.saves, 0);  // the key is never stored
    }
};

// The modes need no windows, so a QCoreApplication is enough. The .moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSelfTest)
#include "TestSelfTest.moc"
