// Without a session bus the program never starts `dbus-launch`: not while it starts, not on the
// screens that read the secret service. A stand-in launcher first on PATH writes down every call
// that looks the launcher up there, as GLib does (libdbus tries its own installed copy first).

#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

class NoBusLogin {
public:
    NoBusLogin()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("bin"));
        QDir(m_dir.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(m_dir.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile launcher(m_dir.filePath(QStringLiteral("bin/dbus-launch")));
        if (launcher.open(QIODevice::WriteOnly))
            launcher.write("#!/bin/sh\necho \"$@\" >> \"" + log().toLocal8Bit() + "\"\nsleep 0.2\nexit 1\n");
        launcher.close();
        launcher.setPermissions(launcher.permissions() | QFileDevice::ExeOwner);
    }

    QString log() const { return m_dir.filePath(QStringLiteral("launched.log")); }
    QStringList launches() const
    {
        QFile file(log());
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                              : QStringList();
    }

    // A login over SSH or a bare X session: a display, no bus address, no bus socket.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.insert(QStringLiteral("PATH"), m_dir.filePath(QStringLiteral("bin")) + u':' + env.value("PATH"));
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":99"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        return env;
    }

    bool run(const QString& program, const QStringList& arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(program, arguments);
        return process.waitForFinished(30000);
    }

    QString picture() const { return m_dir.filePath(QStringLiteral("shot.png")); }

private:
    QTemporaryDir m_dir;
};

}  // namespace

class TestSessionBus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The stand-in is what a GLib client of this login (as the secret service's library is) starts.
    void theStandInLauncherIsWhatAClientStarts()
    {
        NoBusLogin login;
        QVERIFY(login.run(QStringLiteral("gdbus"), {"call", "--session", "--dest", "org.freedesktop.DBus",
                                                    "--object-path", "/", "--method", "org.freedesktop.DBus.Peer.Ping"}));
        QVERIFY(!login.launches().isEmpty());
    }

    void screensThatReadSecretsLaunchNoBus_data()
    {
        QTest::addColumn<QString>("section");
        QTest::newRow("settings") << "settings";
        QTest::newRow("automation") << "auto";
    }

    void screensThatReadSecretsLaunchNoBus()
    {
        QFETCH(QString, section);
        NoBusLogin login;
        QVERIFY(login.run(QStringLiteral(TARVELLO_BINARY), {"--demo", "--section", section, "--shot", login.picture()}));
        QVERIFY(QFile::exists(login.picture()));
        QCOMPARE(login.launches(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestSessionBus)
#include "TestSessionBus.moc"
