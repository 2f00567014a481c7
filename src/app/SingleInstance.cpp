#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

namespace {

const QByteArray kActivate = QByteArrayLiteral("activate");
const QByteArray kAnswer = QByteArrayLiteral("ok\n");
const QByteArray kNoWindow = QByteArrayLiteral("headless\n");

// A text of the request, or none when it is not a text or too long to be one of ours.
std::optional<QString> textOf(const QJsonValue& value)
{
    if (!value.isString() || value.toString().size() > SingleInstance::kMaxTextLength)
        return std::nullopt;
    return value.toString();
}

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

SingleInstance::Request SingleInstance::Request::fromEnvironment(const QStringList& arguments)
{
    return {arguments, qEnvironmentVariable("DESKTOP_STARTUP_ID"), qEnvironmentVariable("XDG_ACTIVATION_TOKEN")};
}

QByteArray SingleInstance::Request::encode() const
{
    // What the running window would refuse is left out rather than losing the whole request.
    QStringList kept;
    for (const QString& argument : arguments)
        if (kept.size() < kMaxArguments && argument.size() <= kMaxTextLength)
            kept.append(argument);
    const auto limited = [](const QString& text) { return text.size() <= kMaxTextLength ? text : QString(); };
    const QJsonObject object{{QStringLiteral("arguments"), QJsonArray::fromStringList(kept)},
                             {QStringLiteral("startupId"), limited(startupId)},
                             {QStringLiteral("activationToken"), limited(activationToken)}};
    // One line, whatever the arguments hold.
    return kActivate + ' ' + QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64() + '\n';
}

std::optional<SingleInstance::Request> SingleInstance::Request::decode(const QByteArray& line)
{
    if (!line.endsWith('\n'))
        return std::nullopt;
    const QByteArray body = line.chopped(1);
    // A start of an earlier version asks with the bare word.
    if (body == kActivate)
        return Request{};
    if (!body.startsWith(kActivate + ' '))
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(body.mid(kActivate.size() + 1),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*decoded, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue list = object.value(QStringLiteral("arguments"));
    const auto startupId = textOf(object.value(QStringLiteral("startupId")));
    const auto token = textOf(object.value(QStringLiteral("activationToken")));
    if (!list.isArray() || list.toArray().size() > kMaxArguments || !startupId || !token)
        return std::nullopt;
    Request request{{}, *startupId, *token};
    for (const QJsonValue& value : list.toArray()) {
        const auto argument = textOf(value);
        if (!argument)
            return std::nullopt;
        request.arguments.append(*argument);
    }
    return request;
}

SingleInstance::Claim SingleInstance::claim(const Request& request)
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
        switch (askRunningInstance(request)) {
        case Ask::Answered: return Claim::Forwarded;
        case Ask::NoWindow: return Claim::AlreadyRunning;
        case Ask::Silent: return Claim::Unanswered;
        case Ask::NotListening: QThread::msleep(kConnectPauseMs); break;
        }
    }
    return Claim::Unanswered;
}

SingleInstance::Ask SingleInstance::askRunningInstance(const Request& request) const
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(kAnswerWaitMs))
        return socket.error() == QLocalSocket::SocketTimeoutError ? Ask::Silent : Ask::NotListening;
    socket.write(request.encode());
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
    const std::optional<Request> request = Request::decode(socket->readLine(kMaxRequest));
    if (!request) {
        socket->abort();
        return;
    }
    socket->write(m_role == Role::Window ? kAnswer : kNoWindow);
    socket->flush();
    socket->disconnectFromServer();
    // A service has no window to bring forward; it only told the later start so.
    if (m_role == Role::Window)
        Q_EMIT activationRequested(*request);
}
