#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

namespace {

const QByteArray kActivate = QByteArrayLiteral("activate\n");
const QByteArray kAnswer = QByteArrayLiteral("ok\n");
const QByteArray kNoWindow = QByteArrayLiteral("headless\n");
// A request is one short line; anything longer is not one of ours.
constexpr qint64 kMaxRequest = 64;

}  // namespace

SingleInstance::SingleInstance(const QString& runtimeFolder, const QString& stateFilePath, Role role,
                               QObject* parent)
    : QObject(parent), m_role(role)
{
    if (runtimeFolder.isEmpty())
        return;
    const QByteArray key = QFileInfo(stateFilePath).absoluteFilePath().toUtf8();
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16);
    m_base = QDir(runtimeFolder).filePath(QStringLiteral("tarvello-") + QString::fromLatin1(digest));
}

SingleInstance::~SingleInstance()
{
    // The socket goes before the lock, so a start in between finds either both or a lock to take.
    if (m_server)
        m_server->close();
}

QString SingleInstance::defaultRuntimeFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

SingleInstance::Claim SingleInstance::claim()
{
    if (m_base.isEmpty())
        return Claim::Primary;
    m_lock = std::make_unique<QLockFile>(lockPath());
    // Never stale by age: a running window keeps its lock for days. A lock whose process has
    // died (a crash, a kill) is recognised by its process id and taken over.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        listen();
        return Claim::Primary;
    }
    if (m_lock->error() != QLockFile::LockFailedError) {
        // The runtime folder cannot be used: nothing to coordinate with, so start alone.
        m_lock.reset();
        return Claim::Primary;
    }
    m_lock.reset();
    if (m_role == Role::Headless)
        return Claim::AlreadyRunning;  // nothing to bring forward for a service
    // The holder may have taken the lock a moment ago and not be listening yet.
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
        switch (askRunningInstance()) {
        case Ask::Answered: return Claim::Forwarded;
        case Ask::NoWindow: return Claim::AlreadyRunning;
        case Ask::Silent: return Claim::Unanswered;
        case Ask::NotListening: QThread::msleep(kConnectPauseMs); break;
        }
    }
    return Claim::Unanswered;
}

SingleInstance::Ask SingleInstance::askRunningInstance() const
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(kAnswerWaitMs))
        return socket.error() == QLocalSocket::SocketTimeoutError ? Ask::Silent : Ask::NotListening;
    socket.write(kActivate);
    if (!socket.waitForBytesWritten(kAnswerWaitMs))
        return Ask::Silent;
    while (!socket.canReadLine() && socket.bytesAvailable() < kMaxRequest) {
        if (!socket.waitForReadyRead(kAnswerWaitMs))
            return Ask::Silent;
    }
    const QByteArray answer = socket.readLine(kMaxRequest);
    if (answer == kNoWindow)
        return Ask::NoWindow;
    return answer == kAnswer ? Ask::Answered : Ask::Silent;
}

void SingleInstance::listen()
{
    // Holding the lock means any socket file here is left over from a run that crashed.
    QLocalServer::removeServer(socketPath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    if (!m_server->listen(socketPath()))
        qWarning("Tarvello: cannot listen on %s: %s", qPrintable(socketPath()), qPrintable(m_server->errorString()));
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { serve(socket); });
        serve(socket);
    }
}

void SingleInstance::serve(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() >= kMaxRequest)
            socket->abort();
        return;
    }
    const QByteArray request = socket->readLine(kMaxRequest);
    if (request != kActivate) {
        socket->abort();
        return;
    }
    socket->write(m_role == Role::Window ? kAnswer : kNoWindow);
    socket->flush();
    socket->disconnectFromServer();
    if (m_role == Role::Window)
        Q_EMIT activationRequested();
}
