/*
 * A small scripted HTTP/1.1 server that runs on the Qt event loop. Bytes from a socket gather in
 * that connection's buffer until processBuffer can cut one whole request out of it, log it and ask
 * answer() for a response, which respond() writes at once, after a delay or in pieces. A
 * connection is busy from the moment its response is chosen until that response is written, and
 * finishing one looks in the buffer for the next, so answers on a connection keep the order of
 * their requests. A held response parks the socket in a list and leaves it busy until the test
 * releases it.
 */
#include "FakeMarketplace.h"

#include "common/Clock.h"

#include <QHash>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

QString formDecode(QByteArray part)
{
    // Plus signs go first, so that an encoded plus survives: "a%2Bb+c" becomes "a+b c".
    part.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(part));
}

// Keeps order and repeated names, and splits at the first "=" only: "a=1&b&c=x=y" gives a with
// "1", b with a null value and c with "x=y". Decoding comes after splitting, so an encoded "&" or
// "=" stays inside its value.
QList<QPair<QString, QString>> decodePairs(const QByteArray& encoded)
{
    QList<QPair<QString, QString>> pairs;
    // Splitting an empty array yields one empty piece, which would turn into a pair without a
    // name.
    if (encoded.isEmpty())
        return pairs;
    for (const QByteArray& piece : encoded.split('&')) {
        const qsizetype eq = piece.indexOf('=');
        if (eq < 0)
            pairs.append({formDecode(piece), QString()});
        else
            pairs.append({formDecode(piece.left(eq)), formDecode(piece.mid(eq + 1))});
    }
    return pairs;
}

// The CRC-32 that gzip asks for in its trailer, worked out bit by bit without a table.
quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the constant
        // is mixed in just when the bit shifted out was 1.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Lowest byte first, as the gzip trailer wants: 0x01020304 is written as 04 03 02 01.
void appendLittleEndian(QByteArray& out, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// A gzip member around the deflate stream of qCompress (which wraps it in a length and zlib's
// two-byte header and four-byte trailer).
QByteArray gzip(const QByteArray& data)
{
    const QByteArray zlib = qCompress(data, 6);
    // The length is given because the header has zero bytes in it, which would end a plain C
    // string early.
    QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    // Skips 4 bytes of length and 2 of zlib header, and drops the 4-byte trailer, hence 10 less in
    // all: a 50-byte result leaves 40 bytes of deflate data.
    out.append(zlib.mid(6, zlib.size() - 10));
    appendLittleEndian(out, crc32(data));
    appendLittleEndian(out, quint32(data.size()));
    return out;
}

const char* reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 409: return "Conflict";
    case 429: return "Too Many Requests";
    case 428: return "Precondition Required";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    // A status missing from the table still gets a phrase, so the status line keeps its three
    // parts.
    default: return "Status";
    }
}

}  // namespace

// ---- FakeRequest ----

QByteArray FakeRequest::header(const QByteArray& name) const
{
    // The first match wins. A missing header and an empty one both come back empty; hasHeader()
    // tells them apart.
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool FakeRequest::hasHeader(const QByteArray& name) const
{
    for (const auto& pair : headers) {
        if (pair.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QList<QPair<QString, QString>> FakeRequest::form() const
{
    // The body is parsed whatever its Content-Type says, and anew on each call.
    return decodePairs(body);
}

QString FakeRequest::formValue(const QString& name) const
{
    // Takes the first of several equal names; formValues() returns the repeats as well.
    for (const auto& [key, value] : form()) {
        if (key == name)
            return value;
    }
    return {};
}

QStringList FakeRequest::formValues(const QString& name) const
{
    QStringList values;
    for (const auto& [key, value] : form()) {
        if (key == name)
            values.append(value);
    }
    return values;
}

QString FakeRequest::queryValue(const QString& name) const
{
    // The query was stored still encoded, so it is decoded here, after the pairs are split.
    for (const auto& [key, value] : decodePairs(query.toUtf8())) {
        if (key == name)
            return value;
    }
    return {};
}

QString FakeRequest::cookie(const QString& name) const
{
    for (const QByteArray& piece : header("Cookie").split(';')) {
        const QByteArray trimmed = piece.trimmed();
        const qsizetype eq = trimmed.indexOf('=');
        // A piece without a name is passed over. The value is whatever follows the first "=",
        // without percent-decoding: "sid=a=b" gives "a=b".
        if (eq > 0 && QString::fromUtf8(trimmed.left(eq)) == name)
            return QString::fromUtf8(trimmed.mid(eq + 1));
    }
    return {};
}

// ---- FakeResponse ----

FakeResponse FakeResponse::html(const QString& page, int status)
{
    return bytes(page.toUtf8(), "text/html; charset=utf-8", status);
}

FakeResponse FakeResponse::json(const QJsonDocument& document, int status)
{
    return bytes(document.toJson(QJsonDocument::Compact), "application/json", status);
}

FakeResponse FakeResponse::json(const QByteArray& raw, int status)
{
    // The bytes are not parsed, so a test can send malformed JSON under a JSON content type.
    return bytes(raw, "application/json", status);
}

FakeResponse FakeResponse::bytes(const QByteArray& body, const QByteArray& contentType, int status)
{
    FakeResponse r;
    r.status = status;
    r.body = body;
    r.headers.append({"Content-Type", contentType});
    return r;
}

FakeResponse FakeResponse::redirect(const QString& location, int status)
{
    FakeResponse r = empty(status);
    r.headers.append({"Location", location.toUtf8()});
    return r;
}

FakeResponse FakeResponse::empty(int status)
{
    FakeResponse r;
    r.status = status;
    return r;
}

FakeResponse FakeResponse::cloudflare()
{
    return html(QStringLiteral(
        "<!DOCTYPE html><html lang=\"en-US\"><head><title>Just a moment...</title>"
        "<meta http-equiv=\"refresh\" content=\"390\"></head><body class=\"no-js\">"
        "<div class=\"main-wrapper\" role=\"main\"><div class=\"main-content\">"
        "<h1 class=\"zone-name-title h1\">funpay.com</h1>"
        "<h2 class=\"h2\" id=\"challenge-running\">Checking if the site connection is secure</h2>"
        "<noscript><div id=\"challenge-error-title\">Enable JavaScript and cookies to continue</div></noscript>"
        "</div></div><script src=\"/cdn-cgi/challenge-platform/h/b/orchestrate/chl_page/v1?ray=8\"></script>"
        "</body></html>"), 403);
}

FakeResponse FakeResponse::hold()
{
    FakeResponse r;
    // Only a mark: processBuffer() sees it and parks the request instead of writing anything.
    r.held = true;
    return r;
}

FakeResponse& FakeResponse::setCookie(const QString& setCookieLine)
{
    // Appended rather than replaced, so several cookies go out as separate header lines.
    headers.append({"Set-Cookie", setCookieLine.toUtf8()});
    return *this;
}

FakeResponse& FakeResponse::header(const QByteArray& name, const QByteArray& value)
{
    headers.append({name, value});
    return *this;
}

FakeResponse& FakeResponse::delayed(int milliseconds)
{
    delayMs = milliseconds;
    return *this;
}

FakeResponse& FakeResponse::gzipped()
{
    // Works on the body as it stands at the call; chunking and trickling are applied later, when
    // the response is written.
    body = gzip(body);
    header("Content-Encoding", "gzip");
    return *this;
}

FakeResponse& FakeResponse::brokenGzip()
{
    QByteArray broken = gzip(body);
    // Leaves the 10-byte header and 8-byte trailer alone, so the body still looks like gzip while
    // the compressed data between them is damaged.
    for (qsizetype i = 10; i < broken.size() - 8; ++i)
        broken[i] = char(broken[i] ^ 0x5A);
    body = broken;
    header("Content-Encoding", "gzip");
    return *this;
}

FakeResponse& FakeResponse::chunkedTransfer()
{
    chunked = true;
    return *this;
}

FakeResponse& FakeResponse::trickle(int bytes, int intervalMs)
{
    // With a piece of 0 bytes the sending would never advance, and respond() takes an interval of
    // 0 to mean no trickling, so both are at least 1.
    trickleBytes = std::max(1, bytes);
    trickleMs = std::max(1, intervalMs);
    return *this;
}

FakeResponse& FakeResponse::cutOff(qsizetype bytesSent)
{
    // Counts bytes of the body as sent, chunk framing included. With 0 the client gets the headers
    // and then a hang-up.
    cutAfter = bytesSent;
    return *this;
}

// ---- FakeMarketplace ----

struct FakeMarketplace::Connection {
    // May hold part of a request, or further requests sent before the current one was answered.
    QByteArray buffer;
    bool busy = false;  // one request at a time per connection, so delayed answers keep their order
};

FakeMarketplace::FakeMarketplace(QObject* parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &FakeMarketplace::onNewConnection);
    listen();
}

FakeMarketplace::~FakeMarketplace() = default;

bool FakeMarketplace::listen(const QHostAddress& address, quint16 port)
{
    // QTcpServer will not listen again while it is listening. Closing it stops new connections but
    // leaves accepted ones open.
    if (m_server->isListening())
        m_server->close();
    return m_server->listen(address, port);
}

quint16 FakeMarketplace::port() const
{
    return m_server->serverPort();
}

QString FakeMarketplace::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void FakeMarketplace::setRoute(const QByteArray& method, const QString& path, FakeHandler handler)
{
    // The key is method and path, as in "GET /orders", without the query. Setting the same pair
    // again replaces the handler.
    m_routes.insert(QString::fromLatin1(method) + u' ' + path, std::move(handler));
}

void FakeMarketplace::setRoute(const QByteArray& method, const QString& path, const FakeResponse& response)
{
    setRoute(method, path, [response](const FakeRequest&) { return response; });
}

void FakeMarketplace::setSequence(const QByteArray& method, const QString& path, QList<FakeResponse> responses)
{
    // Shared, so that copies of the handler use up one and the same queue.
    auto queue = std::make_shared<QList<FakeResponse>>(std::move(responses));
    setRoute(method, path, [queue](const FakeRequest&) {
        if (queue->isEmpty())
            return FakeResponse::empty(404);
        // The last response stays and repeats: with A and B queued, the answers run A, B, B, B. An
        // empty list answers 404.
        return queue->size() > 1 ? queue->takeFirst() : queue->first();
    });
}

void FakeMarketplace::removeRoute(const QByteArray& method, const QString& path)
{
    m_routes.remove(QString::fromLatin1(method) + u' ' + path);
}

void FakeMarketplace::clearRoutes()
{
    m_routes.clear();
}

QList<FakeRequest> FakeMarketplace::requestsTo(const QString& path, const QByteArray& method) const
{
    QList<FakeRequest> result;
    for (const FakeRequest& r : m_requests) {
        // An empty method matches any; the path is compared without its query.
        if (r.path == path && (method.isEmpty() || r.method == method))
            result.append(r);
    }
    return result;
}

void FakeMarketplace::onNewConnection()
{
    // One signal may stand for several waiting connections, so the loop takes them until none is
    // left.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        auto state = std::make_shared<Connection>();
        // The property is a bare pointer that owns nothing; the copies of the shared pointer
        // captured by the handlers below keep the state alive as long as the socket's connections
        // last.
        socket->setProperty("fakeConnection", QVariant::fromValue(static_cast<void*>(state.get())));
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, state] {
            state->buffer.append(socket->readAll());
            processBuffer(socket);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, state] {
            // Still busy means the client left before its answer was complete. When the server
            // itself hangs up, busy is cleared first, so that is not counted.
            if (state->busy) {
                ++m_abandoned;
                Q_EMIT clientLeft();
            }
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void FakeMarketplace::processBuffer(QTcpSocket* socket)
{
    auto* state = static_cast<Connection*>(socket->property("fakeConnection").value<void*>());
    // Bytes that arrive during an answer stay in the buffer; the end of that answer calls this
    // method again.
    if (!state || state->busy)
        return;
    const qsizetype headerEnd = state->buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    const QList<QByteArray> lines = state->buffer.left(headerEnd).split('\n');
    FakeRequest request;
    // value() gives an empty array for a missing part, so a broken request line ends up as an
    // unmatched route. "GET /a?x=1 HTTP/1.1" gives path "/a" and query "x=1".
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = QString::fromUtf8(requestLine.value(1));
    const qsizetype question = request.target.indexOf(u'?');
    request.path = question < 0 ? request.target : request.target.left(question);
    request.query = question < 0 ? QString() : request.target.mid(question + 1);
    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon);
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name.compare("content-length", Qt::CaseInsensitive) == 0)
            contentLength = value.toLongLong();
    }
    // Nothing has been removed yet, so the next read simply parses from the start again. With the
    // blank line found at 100 and a length of 20, 124 bytes are needed.
    if (state->buffer.size() < headerEnd + 4 + contentLength)
        return;  // the body is still on its way
    request.body = state->buffer.mid(headerEnd + 4, contentLength);
    // Removes just this request; what remains is the beginning of the next one.
    state->buffer.remove(0, headerEnd + 4 + contentLength);

    request.at = Clock::current().now();
    // Logged before the signal and the handler run, so both can already find this request in the
    // log.
    m_requests.append(request);
    Q_EMIT requestReceived(request);
    const FakeResponse response = answer(request);
    state->busy = true;
    if (response.held) {
        // Busy stays set while the request is held, so later requests on this connection wait, and
        // a client that leaves counts as abandoned.
        m_held.append({socket, request});
        return;
    }
    respond(socket, response);
}

bool FakeMarketplace::heldWaiting(int index) const
{
    // The index must be in range. The pointer turns null once the socket has been deleted.
    const QPointer<QTcpSocket>& socket = m_held.at(index).socket;
    return socket && socket->state() == QAbstractSocket::ConnectedState;
}

bool FakeMarketplace::release(int index, const FakeResponse& response)
{
    // The entry goes even if the client has left, and later ones move down by one, so releasing
    // index 0 twice handles the two oldest.
    const Held held = m_held.takeAt(index);
    if (!held.socket || held.socket->state() != QAbstractSocket::ConnectedState)
        return false;
    respond(held.socket, response);
    return true;
}

void FakeMarketplace::respond(QTcpSocket* socket, const FakeResponse& response)
{
    // Built from the uncut response: a 1000-byte body cut at 300 still announces 1000, which is
    // how the client can tell that it was cut short.
    const QByteArray head = serializeHead(response);
    QByteArray body = serializeBody(response);
    const bool hangUp = response.cutAfter >= 0;
    if (hangUp)
        body.truncate(response.cutAfter);

    QPointer<QTcpSocket> alive(socket);
    const int pieceBytes = response.trickleBytes;
    const int pieceMs = response.trickleMs;
    // Captures by value, because after a delay it runs when respond() has long returned.
    auto write = [this, alive, head, body, hangUp, pieceBytes, pieceMs] {
        // The client may have given up and closed the connection meanwhile.
        if (!alive || alive->state() != QAbstractSocket::ConnectedState)
            return;
        const auto finish = [this, alive, hangUp] {
            if (!alive || alive->state() != QAbstractSocket::ConnectedState)
                return;
            auto* s = static_cast<Connection*>(alive->property("fakeConnection").value<void*>());
            // Cleared before the hang-up, so that the disconnected handler does not take it for a
            // client that gave up.
            s->busy = false;
            if (hangUp) {
                alive->flush();
                alive->disconnectFromHost();
                return;
            }
            // Takes up a request that came in while this one was being answered.
            processBuffer(alive);
        };
        if (pieceMs <= 0) {
            alive->write(head + body);
            finish();
            return;
        }
        alive->write(head);
        // A slow server: one piece of the body now and then, until it is all out.
        auto* timer = new QTimer(alive);
        auto sent = std::make_shared<qsizetype>(0);
        QObject::connect(timer, &QTimer::timeout, alive, [alive, timer, body, sent, pieceBytes, finish] {
            // The end is noticed one tick after the last piece: 100 bytes in pieces of 40 go out
            // on ticks 1 to 3 and finish on tick 4.
            if (*sent >= body.size()) {
                // Deleted later rather than at once, since this code is running from the timer's
                // own signal.
                timer->deleteLater();
                finish();
                return;
            }
            alive->write(body.mid(*sent, pieceBytes));
            *sent += pieceBytes;
        });
        timer->start(pieceMs);
    };
    if (response.delayMs > 0)
        QTimer::singleShot(response.delayMs, socket, write);
    else
        write();
}

FakeResponse FakeMarketplace::answer(const FakeRequest& request)
{
    // Each path starts with an empty prefix, so without the first test an unset prefix would spare
    // them all.
    const bool spared = !m_spared.isEmpty() && request.path.startsWith(m_spared);
    if (m_down && !spared)
        return FakeResponse::html(
            QStringLiteral("<html><body><h1>503 Service Temporarily Unavailable</h1></body></html>"), 503);
    // Asked after the down check and before the routes; a gate that returns nothing lets the
    // request through to its route.
    if (m_gate && !spared)
        if (std::optional<FakeResponse> gated = m_gate(request))
            return *gated;
    // The method is part of the key, so a POST to a path set up for GET gets the 404.
    const auto it = m_routes.constFind(QString::fromLatin1(request.method) + u' ' + request.path);
    if (it == m_routes.constEnd())
        return FakeResponse::html(QStringLiteral("<html><body>404</body></html>"), 404);
    return (*it)(request);
}

QByteArray FakeMarketplace::serializeHead(const FakeResponse& response)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason(response.status) + "\r\n";
    bool hasType = false;
    for (const auto& [name, value] : response.headers) {
        out += name + ": " + value + "\r\n";
        hasType = hasType || name.compare("content-type", Qt::CaseInsensitive) == 0;
    }
    // Responses built by empty() or redirect() carry no type of their own.
    if (!hasType)
        out += "Content-Type: text/html; charset=utf-8\r\n";
    // HTTP allows one way of marking the body's end, so the length is left out when chunks are
    // used.
    if (response.chunked)
        out += "Transfer-Encoding: chunked\r\n";
    else
        out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Connection: keep-alive\r\n\r\n";
    return out;
}

QByteArray FakeMarketplace::serializeBody(const FakeResponse& response)
{
    if (!response.chunked)
        return response.body;
    QByteArray out;
    constexpr qsizetype piece = 64 * 1024;
    // 100000 bytes become chunks of 65536 and 34464, headed "10000" and "86a0" in hex. An empty
    // body skips the loop, as a zero-size chunk would mean the end.
    for (qsizetype at = 0; at < response.body.size(); at += piece) {
        const QByteArray part = response.body.mid(at, piece);
        out += QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n";
    }
    out += "0\r\n\r\n";
    return out;
}
