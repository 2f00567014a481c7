#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>
#include <QJsonDocument>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpSocket>

#include <functional>
#include <optional>

class QTcpServer;

// One request as the fake marketplace received it, byte for byte where it matters.
struct FakeRequest {
    QByteArray method;                               // "GET", "POST"
    QString target;                                  // path and query as sent: "/chat/history?node=1&last_message=5"
    QString path;                                    // without the query: "/chat/history"
    QString query;                                   // raw query text, without "?"
    QList<QPair<QByteArray, QByteArray>> headers;    // in the order received, names as sent
    QByteArray body;
    QDateTime at;  // when it arrived, on the program's clock (virtual time in tests)

    // First header of that name, compared case-insensitively; empty when absent.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    // The url-encoded body as (name, value) pairs in order; "+" reads as a space.
    QList<QPair<QString, QString>> form() const;
    QString formValue(const QString& name) const;
    QStringList formValues(const QString& name) const;
    QString queryValue(const QString& name) const;
    // The golden_key cookie of the Cookie header, or empty.
    QString cookie(const QString& name) const;
};

// An answer to script: status, headers (several Set-Cookie allowed), body, and an optional delay
// in real milliseconds before it is written. The body can also travel the ways a real web server
// sends it: gzip-compressed, chunked, in slow pieces, or cut off in the middle.
struct FakeResponse {
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int delayMs = 0;
    bool chunked = false;     // Transfer-Encoding: chunked instead of a Content-Length
    int trickleBytes = 0;     // with trickleMs: the body goes out in pieces of this size...
    int trickleMs = 0;        // ...one piece every this many real milliseconds
    qsizetype cutAfter = -1;  // announce the whole body, send this many bytes of it, then hang up
    bool held = false;        // nothing yet: the test answers later (FakeMarketplace::release)

    static FakeResponse html(const QString& page, int status = 200);
    static FakeResponse json(const QJsonDocument& document, int status = 200);
    static FakeResponse json(const QByteArray& raw, int status = 200);
    static FakeResponse bytes(const QByteArray& body, const QByteArray& contentType, int status = 200);
    static FakeResponse redirect(const QString& location, int status = 302);
    static FakeResponse empty(int status);
    // A Cloudflare browser check page, as served in front of the marketplace.
    static FakeResponse cloudflare();
    // The request waits, its connection open, until the test answers it.
    static FakeResponse hold();

    FakeResponse& setCookie(const QString& setCookieLine);  // e.g. "PHPSESSID=abc; path=/; HttpOnly"
    FakeResponse& header(const QByteArray& name, const QByteArray& value);
    FakeResponse& delayed(int milliseconds);
    // Compresses the body with gzip and says so in Content-Encoding.
    FakeResponse& gzipped();
    // Says gzip, but the body is not a gzip stream.
    FakeResponse& brokenGzip();
    FakeResponse& chunkedTransfer();
    FakeResponse& trickle(int bytes, int intervalMs);
    FakeResponse& cutOff(qsizetype bytesSent);
};

using FakeHandler = std::function<FakeResponse(const FakeRequest&)>;
// Looked at before the routes: an answer for every request it takes, none to let it through.
using FakeGate = std::function<std::optional<FakeResponse>(const FakeRequest&)>;

// A loopback HTTP/1.1 server that plays the marketplace's side. Tests script each endpoint with a
// route and then assert on requests(): exactly what the client sent. A request without a route
// is answered 404 and still recorded.
//
//     FakeMarketplace server;                       // listening on 127.0.0.1, any free port
//     api.setOrigin(server.origin());
//     server.setRoute("GET", "/", FakeResponse::html(page));
//     server.setSequence("POST", "/lots/raise", {first, second});
//     ... QCOMPARE(server.requests().last().header("Cookie"), ...);
//
// FakeMarketplaceSeller installs a whole consistent seller account on a server.
class FakeMarketplace : public QObject {
    Q_OBJECT
public:
    explicit FakeMarketplace(QObject* parent = nullptr);  // listens at once on a free loopback port
    ~FakeMarketplace() override;

    bool listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 port() const;
    QString origin() const;  // "http://127.0.0.1:PORT"

    // Routes match the method and the path without its query; a later route replaces an earlier one.
    void setRoute(const QByteArray& method, const QString& path, FakeHandler handler);
    void setRoute(const QByteArray& method, const QString& path, const FakeResponse& response);
    // Answers in turn; the last answer repeats.
    void setSequence(const QByteArray& method, const QString& path, QList<FakeResponse> responses);
    void removeRoute(const QByteArray& method, const QString& path);
    void clearRoutes();
    void setGate(FakeGate gate) { m_gate = std::move(gate); }

    // The whole site out of service: every request is answered 503 (and still recorded), except
    // the paths that begin with `spared` (the sandbox's own controls).
    void setDown(bool down) { m_down = down; }
    bool isDown() const { return m_down; }
    void setSpared(const QString& prefix) { m_spared = prefix; }

    // Requests answered with FakeResponse::hold(), oldest first, until the test answers them.
    int heldCount() const { return int(m_held.size()); }
    const FakeRequest& heldRequest(int index) const { return m_held.at(index).request; }
    // Whether the client of a held request still waits for the answer.
    bool heldWaiting(int index) const;
    // Answers a held request, which is held no more; false when its client has gone meanwhile.
    bool release(int index, const FakeResponse& response);
    // Clients that went away before their answer was whole: held, delayed, or still trickling.
    int abandoned() const { return m_abandoned; }

    const QList<FakeRequest>& requests() const { return m_requests; }
    QList<FakeRequest> requestsTo(const QString& path, const QByteArray& method = {}) const;
    void clearRequests() { m_requests.clear(); }

Q_SIGNALS:
    void requestReceived(const FakeRequest& request);
    void clientLeft();

private:
    struct Connection;
    void onNewConnection();
    void processBuffer(QTcpSocket* socket);
    FakeResponse answer(const FakeRequest& request);
    void respond(QTcpSocket* socket, const FakeResponse& response);
    static QByteArray serializeHead(const FakeResponse& response);
    static QByteArray serializeBody(const FakeResponse& response);

    QTcpServer* m_server = nullptr;
    QHash<QString, FakeHandler> m_routes;  // "METHOD path"
    QList<FakeRequest> m_requests;
    FakeGate m_gate;
    bool m_down = false;
    QString m_spared;
    struct Held {
        QPointer<QTcpSocket> socket;
        FakeRequest request;
    };
    QList<Held> m_held;
    int m_abandoned = 0;
};
