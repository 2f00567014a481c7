// The desktop's autostart entry: the program's path as one argument of its Exec line whatever
// characters the path holds, and an entry the desktop's own validator accepts.

#include "app/Autostart.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestAutostart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void execArgument_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("argument");
        QTest::newRow("plain") << "/usr/bin/tarvello" << "/usr/bin/tarvello";
        QTest::newRow("a space") << "/opt/My Apps/tarvello" << "\"/opt/My Apps/tarvello\"";
        // A percent sign starts a field code in an Exec line, so a literal one is doubled. That
        // alone calls for no quotes.
        QTest::newRow("a field code") << "/opt/100%/tarvello" << "/opt/100%%/tarvello";
        // Inside the quotes a double quote, a dollar, a backtick and a backslash each get a
        // backslash in front.
        QTest::newRow("quote and dollar") << "/opt/a\"b$c/tarvello" << "\"/opt/a\\\"b\\$c/tarvello\"";
        QTest::newRow("backslash and backtick") << "/opt/a\\b`c/tarvello" << "\"/opt/a\\\\b\\`c/tarvello\"";
        QTest::newRow("Cyrillic needs no quotes") << "/home/ёж/bin/tarvello" << "/home/ёж/bin/tarvello";
    }
    void execArgument()
    {
        QFETCH(QString, path);
        QFETCH(QString, argument);
        QCOMPARE(Autostart::execArgument(path), argument);
    }

    // In the file a backslash is written doubled once more: the entry format's own escape.
    void entryStartsInTheBackground()
    {
        const QString entry = QString::fromUtf8(Autostart::entry(QStringLiteral("/opt/a\\b/tarvello")));
        // One backslash in the path becomes two by quoting and four in the file, spelled as eight
        // in this literal. The line breaks at both ends pin the whole line, so nothing may follow
        // --background.
        QVERIFY2(entry.contains(QStringLiteral("\nExec=\"/opt/a\\\\\\\\b/tarvello\" --background\n")), qPrintable(entry));
        QVERIFY(entry.startsWith(QStringLiteral("[Desktop Entry]\n")));
    }

    void validatorAcceptsTheEntry_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << "/usr/bin/tarvello";
        QTest::newRow("awkward") << "/opt/My \"100%\" $Apps/tarvello";
    }
    void validatorAcceptsTheEntry()
    {
        QFETCH(QString, path);
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        // A missing validator fails the test instead of skipping it.
        QVERIFY2(!validator.isEmpty(), "desktop-file-validate is missing: run scripts/setup.sh");
        QTemporaryDir dir;
        // The validator expects the .desktop extension on the file name.
        const QString file = dir.filePath(QStringLiteral("tools.tarvello.Tarvello.desktop"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(Autostart::entry(path));
        // Closing flushes the bytes to disk before the validator, a separate process, reads them.
        out.close();
        QProcess process;
        // Both output streams are joined so that the check below sees every message: a warning
        // fails the test even when the exit code is 0.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(validator, {file});
        QVERIFY(process.waitForFinished(30000));
        const QString output = QString::fromUtf8(process.readAll());
        QVERIFY2(process.exitCode() == 0 && output.isEmpty(), qPrintable(output));
    }
};

QTEST_GUILESS_MAIN(TestAutostart)
#include "TestAutostart.moc"
