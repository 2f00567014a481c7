// The program as it is installed and packaged: the menu entry and AppStream file pass their
// validators, `cmake --install` lays out bin/ and share/, and the Debian package built by cpack,
// unpacked into a folder outside the build tree, runs its self-test and takes a picture there. Both
// carry a user service unit that starts the installed program without a window.

#include "TestPaths.h"

#include "model/AppState.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Base name of the menu entry, the AppStream file and the icon file, and also the value the
// entry's Icon key must hold. Changing it means renaming them together.
const QString kAppId = QStringLiteral("tools.tarvello.Tarvello");
// Four minutes, spent separately on waiting for the start and for the end of a child.
constexpr int kStepMs = 240000;

// The defaults stand for a child that did not start or ran out of time. A crashed child also
// leaves `finished` false but may set `exitCode`, so callers test `finished` before they trust the
// status.
struct Result {
    bool finished = false;
    int exitCode = -1;
    QString output;  // standard output and error together
};

// Starts from the system environment, so PATH and the like survive, then moves the home, data,
// config and runtime folders under `home`. It also creates the runtime folder on disk.
QProcessEnvironment childEnvironment(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    // The XDG rules want a runtime folder that its owner alone can enter, hence the explicit
    // permissions. mkpath also succeeds when an earlier child has already made the folder.
    QDir(home).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("TARVELLO_ORIGIN"), QStringLiteral("http://127.0.0.1:9"));
    // With the session bus and both display variables gone, a child cannot reach the desktop
    // session the tests were started from.
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

// Blocks until the child ends. `workingDir` doubles as its home, so runs given the same folder see
// the files that earlier ones left there.
Result run(const QString& program, const QStringList& arguments, const QString& workingDir)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(workingDir);
    process.setProcessEnvironment(childEnvironment(workingDir));
    process.start(program, arguments);
    Result result;
    // Covers a failed start as well as a timeout. The second wait lets the killed child end before
    // its remaining output is read and the QProcess is destroyed.
    if (!process.waitForStarted(kStepMs) || !process.waitForFinished(kStepMs)) {
        process.kill();
        process.waitForFinished();
        result.output = QString::fromUtf8(process.readAll());
        return result;
    }
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.output = QString::fromUtf8(process.readAll());
    return result;
}

// Gives an empty string when the tool is not on the PATH. The caller decides what that means: the
// validators, systemd-analyze and lintian fail the test, dpkg-deb skips it, and `file` drops one
// check.
QString tool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// "Key=Value" lines of the desktop entry's main group.
QHash<QString, QString> desktopEntry(const QString& path)
{
    QHash<QString, QString> keys;
    QFile file(path);
    // An unreadable file gives an empty hash, so it shows up in the callers as a key whose value
    // is empty.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        // Splits at the first equals sign, so "Exec=app --a=b" gives the key "Exec" and the value
        // "app --a=b". Headers such as "[Desktop Entry]" have no sign and drop out.
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0 && !line.startsWith(u'#'))
            keys.insert(line.left(equals), line.mid(equals + 1));
    }
    return keys;
}

// The user service's unit: it starts the program where it is installed (`installedBin`, which for
// a package is not where it was unpacked), and systemd's own checker accepts it.
void checkServiceUnit(const QString& share, const QString& installedBin)
{
    const QString unit = share + QStringLiteral("/systemd/user/tarvello.service");
    // Unit files use the same "Key=Value" lines, so the desktop entry reader serves here too.
    const QHash<QString, QString> keys = desktopEntry(unit);
    QCOMPARE(keys.value(QStringLiteral("ExecStart")), installedBin + QStringLiteral("/tarvello --headless"));
    QCOMPARE(keys.value(QStringLiteral("Restart")), QStringLiteral("on-failure"));
    QCOMPARE(keys.value(QStringLiteral("WantedBy")), QStringLiteral("default.target"));
    const QString analyze = tool("systemd-analyze");
    QVERIFY2(!analyze.isEmpty(), "systemd-analyze is missing: run scripts/setup.sh");
    // It also checks that ExecStart's program is there, which a package's is only once installed.
    QTemporaryDir work;
    // The copy keeps the .service ending because systemd tells a unit's type from it.
    const QString checked = work.filePath(QStringLiteral("tarvello.service"));
    QFile source(unit);
    QVERIFY(source.open(QIODevice::ReadOnly));
    QByteArray text = source.readAll();
    // Points the copy at the binary that exists now. For the package, "/usr/bin/tarvello" becomes
    // "<root>/usr/bin/tarvello", with cleanPath folding away the "share/.." step. For a prefix
    // install both paths name the same file.
    text.replace(installedBin.toUtf8() + "/tarvello", QDir::cleanPath(share + QStringLiteral("/../bin/tarvello")).toUtf8());
    QFile copy(checked);
    QVERIFY(copy.open(QIODevice::WriteOnly));
    copy.write(text);
    // Closing flushes the text to disk before the other process reads it.
    copy.close();
    const Result verify = run(analyze, {QStringLiteral("verify"), checked}, work.path());
    // Output must be empty as well as the status 0, so a warning that leaves the status alone
    // still fails.
    QVERIFY2(verify.finished && verify.exitCode == 0 && verify.output.trimmed().isEmpty(), qPrintable(verify.output));
}

// Checks the layout under `share` and that the program in `bin` runs from `workingDir`: the
// self-test over the saved pages and a picture of the window on the demo data.
void checkInstalledTree(const QString& bin, const QString& share, const QString& workingDir)
{
    // A failed check returns from this helper but not from the test that called it, so the service
    // unit is still checked afterwards.
    const QString program = bin + QStringLiteral("/tarvello");
    QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));

    QFile demo(share + QStringLiteral("/Tarvello/demo.json"));
    QVERIFY2(demo.open(QIODevice::ReadOnly), qPrintable(demo.fileName()));
    const std::optional<AppState> demoState = AppState::decode(demo.readAll());
    QVERIFY(demoState);
    QVERIFY(!demoState->chats.isEmpty());

    const QHash<QString, QString> entry =
        desktopEntry(share + QStringLiteral("/applications/") + kAppId + QStringLiteral(".desktop"));
    // Compares just the first word, so arguments may follow, but a full path in place of the bare
    // name would fail.
    QCOMPARE(entry.value(QStringLiteral("Exec")).section(u' ', 0, 0), QStringLiteral("tarvello"));
    QCOMPARE(entry.value(QStringLiteral("Icon")), kAppId);
    QCOMPARE(entry.value(QStringLiteral("StartupWMClass")), QStringLiteral("Tarvello"));
    // One main category, so menus file it in one place.
    static const QStringList mainCategories{"AudioVideo", "Audio",   "Video",   "Development", "Education", "Game",
                                            "Graphics",   "Network", "Office",  "Science",     "Settings",  "System",
                                            "Utility"};
    // "Office;Finance;" counts 1 and passes. "AudioVideo;Audio;" counts 2 and fails, since both
    // are in the list. The closing semicolon leaves an empty part, which is skipped.
    int mains = 0;
    for (const QString& category : entry.value(QStringLiteral("Categories")).split(u';', Qt::SkipEmptyParts))
        mains += mainCategories.contains(category) ? 1 : 0;
    QCOMPARE(mains, 1);
    // The manual page, and the copyright and changelog a Debian system expects.
    for (const char* doc : {"/man/man1/tarvello.1.gz", "/doc/tarvello/copyright", "/doc/tarvello/changelog.Debian.gz"})
        QVERIFY2(QFile::exists(share + QLatin1String(doc)), doc);

    // Installed stripped: the debugging data stays with the build.
    const QString file = tool("file");
    if (!file.isEmpty()) {
        // -b leaves the file name out of the answer, so nothing in the path can match the text
        // looked for.
        const Result kind = run(file, {QStringLiteral("-b"), program}, workingDir);
        // The comma matters: an unstripped binary is reported as ", not stripped", which contains
        // "stripped" but not ", stripped".
        QVERIFY2(kind.output.contains(QStringLiteral(", stripped")), qPrintable(kind.output));
    }
    QVERIFY(QFile::exists(share + QStringLiteral("/metainfo/") + kAppId + QStringLiteral(".metainfo.xml")));
    const QString icon = share + QStringLiteral("/icons/hicolor/scalable/apps/") + kAppId + QStringLiteral(".svg");
    QVERIFY2(QSvgRenderer(icon).isValid(), qPrintable(icon));

    const Result selftest =
        run(program, {QStringLiteral("--selftest"), QStringLiteral(TEST_DATA_DIR "/selftest")}, workingDir);
    QVERIFY2(selftest.finished, qPrintable(selftest.output));
    QCOMPARE(selftest.exitCode, 0);
    // Status 0 is not enough: the run must also have got as far as printing this result.
    QVERIFY2(selftest.output.contains(QStringLiteral("SELFTEST lots=")), qPrintable(selftest.output));

    // The menu entry's command, as a first start with no saved state: the demo shop.
    const QString picture = workingDir + QStringLiteral("/shot.png");
    const Result shot = run(program, {QStringLiteral("--shot"), picture}, workingDir);
    QVERIFY2(shot.finished, qPrintable(shot.output));
    QCOMPARE(shot.exitCode, 0);
    // An image that is missing or cannot be read has size 0 x 0, so this also proves that the
    // picture was written.
    QCOMPARE(QImage(picture).size(), QSize(1440, 900));
}

}  // namespace

// The prefix install and the unpacked package go through the same two helpers. They differ in the
// bin folder the service unit must name: the prefix's own, or /usr/bin.
class TestPackaging : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void validatorsAcceptTheDesktopFiles_data()
    {
        QTest::addColumn<QString>("validator");
        QTest::addColumn<QStringList>("arguments");
        const QString dir = QStringLiteral(TARVELLO_DESKTOP_DIR "/");
        QTest::newRow("menu entry") << "desktop-file-validate" << QStringList{dir + kAppId + ".desktop"};
        // --no-net skips the checks that fetch links, so the outcome does not hang on a network.
        QTest::newRow("AppStream") << "appstreamcli"
                                   << QStringList{"validate", "--no-net", dir + kAppId + ".metainfo.xml"};
    }

    void validatorsAcceptTheDesktopFiles()
    {
        QFETCH(QString, validator);
        QFETCH(QStringList, arguments);
        const QString program = tool(qPrintable(validator));
        QVERIFY2(!program.isEmpty(), qPrintable(validator + " is missing: run scripts/setup.sh"));
        QTemporaryDir work;
        const Result result = run(program, arguments, work.path());
        QVERIFY2(result.finished && result.exitCode == 0, qPrintable(result.output));
        // Catches an error that is reported in the text while the status stays 0.
        QVERIFY2(!result.output.contains(QStringLiteral("error")), qPrintable(result.output));
    }

    void installIntoAPrefix()
    {
        QTemporaryDir prefix;
        // A folder apart from the prefix, so the children's home folders and the picture do not
        // mix with the installed files.
        QTemporaryDir work;
        // No strip option is passed, yet checkInstalledTree wants a stripped binary, so the
        // project's own build or install rules have to see to it.
        const Result install = run(QStringLiteral(TARVELLO_CMAKE),
                                   {QStringLiteral("--install"), QStringLiteral(TARVELLO_BUILD_DIR),
                                    QStringLiteral("--prefix"), prefix.path()},
                                   work.path());
        QVERIFY2(install.finished && install.exitCode == 0, qPrintable(install.output));
        checkInstalledTree(prefix.filePath(QStringLiteral("bin")), prefix.filePath(QStringLiteral("share")),
                           work.path());
        // The unit has to name the prefix given on this command line.
        checkServiceUnit(prefix.filePath(QStringLiteral("share")), prefix.filePath(QStringLiteral("bin")));
    }

    void debianPackage()
    {
        const QString dpkgDeb = tool("dpkg-deb");
        if (dpkgDeb.isEmpty())
            QSKIP("dpkg-deb is not installed: no Debian package can be built or unpacked here");
        QTemporaryDir work;
        // -B sends the package to the temporary folder, so the search below cannot pick up one
        // from an earlier run.
        const Result pack = run(QStringLiteral(TARVELLO_CPACK),
                                {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                                 QStringLiteral(TARVELLO_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"),
                                 work.filePath(QStringLiteral("out"))},
                                work.path());
        QVERIFY2(pack.finished && pack.exitCode == 0, qPrintable(pack.output));
        const QStringList debs = QDir(work.filePath(QStringLiteral("out"))).entryList({QStringLiteral("*.deb")});
        // Must come before constFirst, which needs a list that is not empty.
        QCOMPARE(debs.size(), 1);
        const QString deb = work.filePath(QStringLiteral("out/") + debs.constFirst());

        // Libraries from the binary, and what it loads without linking.
        const Result fields = run(
            dpkgDeb, {QStringLiteral("-f"), deb, QStringLiteral("Package"), QStringLiteral("Depends")}, work.path());
        QVERIFY2(fields.finished && fields.exitCode == 0, qPrintable(fields.output));
        QVERIFY2(fields.output.contains(QStringLiteral("Package: tarvello")), qPrintable(fields.output));
        for (const char* dependency :
             {"libqt6widgets6", "libqt6dbus6", "libqt6svg6", "libqt6keychain1", "qt6-qpa-plugins", "libsecret-1-0",
              "gnome-keyring", "tzdata", "fonts-noto-color-emoji", "qt6-translations-l10n"}) {
            // A substring match, so a version or a name ending may follow: "libqt6widgets6t64 (>=
            // 6.4)" satisfies "libqt6widgets6".
            QVERIFY2(fields.output.contains(QString::fromLatin1(dependency)),
                     qPrintable(QStringLiteral("%1 missing in: %2").arg(dependency, fields.output)));
        }

        // Debian's own checks of the package: an error or a warning fails it.
        const QString lintian = tool("lintian");
        QVERIFY2(!lintian.isEmpty(), "lintian is missing: run scripts/setup.sh");
        // A limit of 0 lifts lintian's cap on repeats of one tag, so the failure message lists
        // them in full.
        const Result lint = run(lintian, {QStringLiteral("--tag-display-limit"), QStringLiteral("0"), deb}, work.path());
        // The exit status is left out on purpose of this check; the lines collected below decide.
        QVERIFY2(lint.finished, qPrintable(lint.output));
        QStringList problems;
        for (const QString& line : lint.output.split(u'\n'))
            if (line.startsWith(QStringLiteral("E: ")) || line.startsWith(QStringLiteral("W: ")))
                problems << line;
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));

        const QString root = work.filePath(QStringLiteral("root"));
        // -x just extracts the files: nothing is registered with the system and no package scripts
        // run, so root rights are not needed.
        const Result unpack = run(dpkgDeb, {QStringLiteral("-x"), deb, root}, work.path());
        QVERIFY2(unpack.finished && unpack.exitCode == 0, qPrintable(unpack.output));
        checkInstalledTree(root + QStringLiteral("/usr/bin"), root + QStringLiteral("/usr/share"), work.path());
        // The unit must name the place the package installs to, not the folder it was unpacked in.
        checkServiceUnit(root + QStringLiteral("/usr/share"), QStringLiteral("/usr/bin"));
    }
};

QTEST_MAIN(TestPackaging)
#include "TestPackaging.moc"
