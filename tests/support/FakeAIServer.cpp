/*
 * Serves a model list and two chat endpoints from one FakeMarketplace, answering from state the
 * test sets beforehand. The route handlers read that state when a request comes in, so a change
 * applies to the next request and leaves an answer already under way alone. Both chat routes end
 * in the same method, which tries holding first, then a fixed answer, then a stream built from the
 * stored text pieces.
 */
#include "FakeAIServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kOllama = QStringLiteral("/api/chat");
const QString kOpenAI = QStringLiteral("/v1/chat/completions");

}  // namespace

FakeAIServer::FakeAIServer(QObject* parent) : QObject(parent)
{
    m_server.setRoute("GET", QStringLiteral("/api/tags"), [this](const FakeRequest& request) {
        // Recorded before the answer is chosen, so a held check shows up here too.
        m_paths.append(request.path);
        m_lastHeaders.clear();
        for (const auto& [name, value] : request.headers)
            m_lastHeaders.append(QString::fromLatin1(name + ": " + value));
        // While holding, the scripted status and body go unused for this request; release() brings
        // its own.
        return m_holding ? FakeResponse::hold() : FakeResponse::bytes(m_body, m_contentType, m_status);
    });
    m_server.setRoute("POST", kOllama, [this](const FakeRequest&) { return chat(false); });
    m_server.setRoute("POST", kOpenAI, [this](const FakeRequest&) { return chat(true); });
}

void FakeAIServer::answer(int status, const QByteArray& body, const QByteArray& contentType)
{
    m_status = status;
    m_body = body;
    m_contentType = contentType;
}

// models(2) lists model-1:latest with size 1000000 and model-2:latest with size 1000001.
QByteArray FakeAIServer::models(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("model-%1:latest").arg(i + 1)},
                                {QStringLiteral("size"), 1'000'000 + i}});
    return QJsonDocument(QJsonObject{{QStringLiteral("models"), list}}).toJson(QJsonDocument::Compact);
}

void FakeAIServer::release(int index, int status, const QByteArray& body)
{
    // The content type is the one set at the time of release, not the one in force when the
    // request arrived.
    m_server.release(index, FakeResponse::bytes(body, m_contentType, status));
}

void FakeAIServer::streamReply(const QStringList& pieces, int bytesPerWrite, int writeMs)
{
    m_pieces = pieces;
    m_bytesPerWrite = bytesPerWrite;
    m_writeMs = writeMs;
    // chat() looks at the hold and the fixed answer before the pieces, so both are cleared here or
    // the stream would not be reached.
    m_chatAnswer.reset();
    m_chatHeld = false;
}

void FakeAIServer::answerChat(int status, const QByteArray& body)
{
    m_chatAnswer = FakeResponse::json(body, status);
    m_chatHeld = false;
}

QList<FakeRequest> FakeAIServer::chatRequests() const
{
    QList<FakeRequest> requests;
    // The server logs model-list requests and unknown paths too, so the chat ones are picked out
    // by path.
    for (const FakeRequest& request : m_server.requests())
        if (request.path == kOllama || request.path == kOpenAI)
            requests.append(request);
    return requests;
}

QByteArray FakeAIServer::ollamaStream(const QStringList& pieces)
{
    QByteArray stream;
    for (const QString& piece : pieces) {
        const QJsonObject line{
            {QStringLiteral("model"), QStringLiteral("llama3.2")},
            {QStringLiteral("created_at"), QStringLiteral("2026-03-01T12:00:00.000000Z")},
            {QStringLiteral("message"),
             QJsonObject{{QStringLiteral("role"), QStringLiteral("assistant")}, {QStringLiteral("content"), piece}}},
            {QStringLiteral("done"), false}};
        // Compact JSON escapes line breaks inside the text, so this newline can only end a record.
        stream += QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
    }
    // The closing record has no text; its count is of pieces, so three pieces give four lines and
    // an eval_count of 3.
    const QJsonObject last{
        {QStringLiteral("model"), QStringLiteral("llama3.2")},
        {QStringLiteral("message"),
         QJsonObject{{QStringLiteral("role"), QStringLiteral("assistant")}, {QStringLiteral("content"), QString()}}},
        {QStringLiteral("done"), true},
        {QStringLiteral("done_reason"), QStringLiteral("stop")},
        {QStringLiteral("eval_count"), pieces.size()}};
    return stream + QJsonDocument(last).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray FakeAIServer::openAIStream(const QStringList& pieces)
{
    // A first event with the role only, as servers send it, and a comment line now and then.
    QByteArray stream = ": keep-alive\n\n";
    const auto event = [](const QJsonObject& delta, const QJsonValue& finish) {
        const QJsonObject chunk{
            {QStringLiteral("id"), QStringLiteral("chatcmpl-1")},
            {QStringLiteral("object"), QStringLiteral("chat.completion.chunk")},
            {QStringLiteral("choices"), QJsonArray{QJsonObject{{QStringLiteral("index"), 0},
                                                               {QStringLiteral("delta"), delta},
                                                               {QStringLiteral("finish_reason"), finish}}}}};
        return "data: " + QJsonDocument(chunk).toJson(QJsonDocument::Compact) + "\n\n";
    };
    // Two pieces make four events (role, two texts, stop) before the [DONE] marker.
    stream += event(QJsonObject{{QStringLiteral("role"), QStringLiteral("assistant")}}, QJsonValue::Null);
    for (const QString& piece : pieces)
        stream += event(QJsonObject{{QStringLiteral("content"), piece}}, QJsonValue::Null);
    stream += event(QJsonObject{}, QStringLiteral("stop"));
    return stream + "data: [DONE]\n\n";
}

FakeResponse FakeAIServer::chat(bool openAI)
{
    if (m_chatHeld)
        return FakeResponse::hold();
    if (m_chatAnswer)
        return *m_chatAnswer;
    FakeResponse response = openAI ? FakeResponse::bytes(openAIStream(m_pieces), "text/event-stream")
                                   : FakeResponse::bytes(ollamaStream(m_pieces), "application/x-ndjson");
    // The cuts fall on the chunk framing as well: a 100-byte stream is 111 bytes once framed,
    // written as 40, 40 and 31 at the default size.
    return response.chunkedTransfer().trickle(m_bytesPerWrite, m_writeMs);
}
