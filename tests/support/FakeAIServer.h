#pragma once

#include "FakeMarketplace.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// A model server on loopback, speaking both wire formats Tarvello reads:
//   - "/api/tags" (the connection check) answers the scripted status and body;
//   - Ollama's "/api/chat" streams its answer as NDJSON lines;
//   - an OpenAI-compatible "/v1/chat/completions" streams server-sent events ending in [DONE].
// A streamed answer goes out in small pieces a few real milliseconds apart, cut wherever the
// bytes fall, as a slow model's answer arrives. Other paths get 404.
//
// With holding on, model-list answers wait until the test releases them, so the order in which two
// checks finish is the test's choice rather than the network's.
class FakeAIServer : public QObject {
    Q_OBJECT

public:
    explicit FakeAIServer(QObject* parent = nullptr);  // listens at once on a free loopback port

    // "http://127.0.0.1:<port>", without a trailing "/".
    QString address() const { return m_server.origin(); }
    // Paths of the model-list requests received, in order.
    const QStringList& paths() const { return m_paths; }
    // The headers of the last model-list request, "name: value" each, as received.
    const QStringList& lastHeaders() const { return m_lastHeaders; }

    void answer(int status, const QByteArray& body, const QByteArray& contentType = "application/json");
    // A model list with `count` entries.
    static QByteArray models(int count);

    void setHolding(bool holding) { m_holding = holding; }
    int heldCount() const { return m_server.heldCount(); }
    // Answers the held request at `index` (0 is the oldest still held) and forgets it.
    void release(int index, int status, const QByteArray& body);

    // The chat endpoints stream `pieces` of text, each piece one event of the format asked for, in
    // bytes of `bytesPerWrite` every `writeMs` real milliseconds.
    void streamReply(const QStringList& pieces, int bytesPerWrite = 40, int writeMs = 10);
    // The chat endpoints answer `status` and `body` at once instead.
    void answerChat(int status, const QByteArray& body);
    // The chat endpoints take the request and say nothing, until the client gives up.
    void holdChat() { m_chatHeld = true; }
    // Chat requests received, both endpoints, in order.
    QList<FakeRequest> chatRequests() const;
    // Clients that hung up before their answer was whole.
    int abandoned() const { return m_server.abandoned(); }

    static QByteArray ollamaStream(const QStringList& pieces);
    static QByteArray openAIStream(const QStringList& pieces);

private:
    FakeResponse chat(bool openAI);

    FakeMarketplace m_server;
    QStringList m_paths;
    QStringList m_lastHeaders;
    int m_status = 200;
    QByteArray m_body;
    QByteArray m_contentType = "application/json";
    bool m_holding = false;
    QStringList m_pieces;
    int m_bytesPerWrite = 40;
    int m_writeMs = 10;
    std::optional<FakeResponse> m_chatAnswer;
    bool m_chatHeld = false;
};
