// The rights of what the program leaves on disk, as the real binary leaves them: the data folder
// and the settings folder with the window's place are its owner's alone, whatever the umask of the
// session that started it, and rights an older run left loose are tightened at the next start.

#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

int modeOf(const QString& path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Sets the process's umask for the object's lifetime; children started meanwhile inherit it.
class Umask {
public:
    explicit Umask(mode_t mask) : m_previous(::umask(mask)) {}
    ~Umask() { ::umask(m_previous); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t m_previous;
};

}  // namespace

class TestFileRights : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ownerOnlyWhateverTheUmask_data()
    {
        QTest::addColumn<bool>("leftLoose");  // an earlier run left the folders and files open to all
        QTest::newRow("first start under umask 000") << false;
        QTest::newRow("loose rights from before") << true;
    }
    void ownerOnlyWhateverTheUmask()
    {
        QFETCH(bool, leftLoose);
        QTemporaryDir home;
        const QString config = home.filePath("config/Tarvello");
        const QString data = home.filePath("data/Tarvello");
        QDir().mkpath(home.filePath("runtime"));
        QFile::setPermissions(home.filePath("runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const Umask open(0);
        if (leftLoose) {
            QVERIFY(QDir().mkpath(config));
            QVERIFY(QDir().mkpath(data));
            QFile ini(config + "/window.ini");
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[window]\nmaximized=false\n");
            ini.close();
            QCOMPARE(::chmod(QFile::encodeName(config).constData(), 0777), 0);
            QCOMPARE(::chmod(QFile::encodeName(data).constData(), 0755), 0);
            QCOMPARE(::chmod(QFile::encodeName(config + "/window.ini").constData(), 0666), 0);
        }

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_DATA_HOME", home.filePath("data"));
        env.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        QProcess window;
        window.setProcessEnvironment(env);
        window.start(QStringLiteral(TARVELLO_BINARY), {"--demo"});
        QVERIFY(window.waitForStarted(10000));
        // Once the window holds the one-window lock, a second start is answered from its event
        // loop, which runs only when the window is up: then the session may end it.
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(home.filePath("runtime")).entryList({"*.lock"}, QDir::Files).isEmpty(), 10000);
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(TARVELLO_BINARY), {"--demo"});
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitCode(), 0);
        window.terminate();
        QVERIFY(window.waitForFinished(30000));
        QCOMPARE(window.exitStatus(), QProcess::NormalExit);

        QCOMPARE(modeOf(data), 0700);
        QCOMPARE(modeOf(config), 0700);
        QVERIFY(QFile::exists(config + "/window.ini"));
        QCOMPARE(modeOf(config + "/window.ini"), 0600);
    }
};

QTEST_GUILESS_MAIN(TestFileRights)
#include "TestFileRights.moc"
