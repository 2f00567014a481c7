#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// One process per state file. The first start holds a lock in the user's runtime folder and
// listens on a local socket beside it; a later start asks that window to come forward and leaves,
// so two processes never overwrite each other's state. The names are derived from the state
// file's path, so runs with another data folder (a test, a second account) do not meet. A service
// without a window (--headless) holds the same lock: it answers that it has no window to show,
// and it never asks a running instance for one.
//
// The later start hands over what it was started with: its arguments (so "tarvello --section
// lots" switches the open window) and the launcher's startup notification id or activation token,
// with which the open window ends the launcher's busy cursor and may take the focus.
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

    // What a later start hands over.
    struct Request {
        QStringList arguments;    // the process arguments, the program first
        QString startupId;        // DESKTOP_STARTUP_ID (X11 startup notification)
        QString activationToken;  // XDG_ACTIVATION_TOKEN (Wayland)

        bool operator==(const Request&) const = default;
        // This process's request. The toolkit consumes the variables when it starts, so this is
        // read before the application object exists.
        static Request fromEnvironment(const QStringList& arguments);
        QByteArray encode() const;
        static std::optional<Request> decode(const QByteArray& line);
    };

    SingleInstance(const QString& runtimeFolder, const QString& stateFilePath, Role role = Role::Window,
                   QObject* parent = nullptr);
    ~SingleInstance() override;

    // Claims the one window; a running one gets `request`.
    Claim claim(const Request& request = {});

    QString lockPath() const { return m_base + QStringLiteral(".lock"); }
    QString socketPath() const { return m_base + QStringLiteral(".socket"); }

    // The user's runtime folder ($XDG_RUNTIME_DIR); empty when there is none to use.
    static QString defaultRuntimeFolder();

    static constexpr int kAnswerWaitMs = 3000;
    // A request is one line; anything longer is not one of ours.
    static constexpr qint64 kMaxRequest = 64 * 1024;
    static constexpr qsizetype kMaxArguments = 64;
    static constexpr qsizetype kMaxTextLength = 4096;
    static constexpr int kConnectAttempts = 30;
    static constexpr int kConnectPauseMs = 100;

Q_SIGNALS:
    // A later start asked this window to come forward, with what it was started with.
    void activationRequested(const SingleInstance::Request& request);

private:
    enum class Ask { Answered, NoWindow, NotListening, Silent };
    Ask askRunningInstance(const Request& request) const;
    void listen();
    void acceptConnections();
    void serve(QLocalSocket* socket);

    QString m_base;
    Role m_role;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
