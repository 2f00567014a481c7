#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// One process per state file. The first start holds a lock in the user's runtime folder and
// listens on a local socket beside it; a later start asks that window to come forward and leaves,
// so two processes never overwrite each other's state. The names are derived from the state
// file's path, so runs with another data folder (a test, a second account) do not meet. A service
// without a window (--headless) holds the same lock: it answers that it has no window to show,
// and it never asks a running instance for one.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Claim {
        Primary,         // this process is the one instance (or could not coordinate and runs alone)
        Forwarded,       // the running window was asked to come forward: this process should leave
        Unanswered,      // a running instance holds the lock but does not answer
        AlreadyRunning,  // an instance without a window runs, or this one has none to ask for
    };
    enum class Role { Window, Headless };

    SingleInstance(const QString& runtimeFolder, const QString& stateFilePath, Role role = Role::Window,
                   QObject* parent = nullptr);
    ~SingleInstance() override;

    Claim claim();

    QString lockPath() const { return m_base + QStringLiteral(".lock"); }
    QString socketPath() const { return m_base + QStringLiteral(".socket"); }

    // The user's runtime folder ($XDG_RUNTIME_DIR); empty when there is none to use.
    static QString defaultRuntimeFolder();

    static constexpr int kAnswerWaitMs = 3000;
    static constexpr int kConnectAttempts = 30;
    static constexpr int kConnectPauseMs = 100;

Q_SIGNALS:
    // A later start asked this window to come forward.
    void activationRequested();

private:
    enum class Ask { Answered, NoWindow, NotListening, Silent };
    Ask askRunningInstance() const;
    void listen();
    void acceptConnections();
    void serve(QLocalSocket* socket);

    QString m_base;
    Role m_role;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
