/*
 * Serves one scripted HTTP answer to model-list requests on loopback and notes what each request
 * looked like. answer() sets the status, body and type that later requests get at once. While
 * holding is on, the route parks the responder instead, and release() picks the parked one to
 * answer and drops it from the list.
 */
#include "FakeAIServer.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

FakeAIServer::FakeAIServer(QObject* parent) : QObject(parent), m_server(std::make_unique<QHttpServer>())
{
    m_server->route(QStringLiteral("/api/tags"),
                    [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                        m_paths.append(request.url().path());
                        m_lastHeaders.clear();
                        for (const auto& [name, value] : request.headers())
                            m_lastHeaders.append(QString::fromLatin1(name + ": " + value));
                        // Moving the responder into m_held leaves the request open; it has been
                        // recorded above either way.
                        if (m_holding) {
                            m_held.push_back(std::move(responder));
                            return;
                        }
                        responder.write(m_body, m_contentType, QHttpServerResponder::StatusCode(m_status));
                    });
    m_port = m_server->listen(QHostAddress::LocalHost, 0);
}

FakeAIServer::~FakeAIServer() = default;

QString FakeAIServer::address() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(m_port);
}

void FakeAIServer::answer(int status, const QByteArray& body, const QByteArray& contentType)
{
    m_status = status;
    m_body = body;
    m_contentType = contentType;
}

// models(2) lists model-1:latest and model-2:latest, with sizes 1000000 and 1000001.
QByteArray FakeAIServer::models(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("model-%1:latest").arg(i + 1)},
                                {QStringLiteral("size"), 1'000'000 + i}});
    return QJsonDocument(QJsonObject{{QStringLiteral("models"), list}}).toJson(QJsonDocument::Compact);
}

// index must be below heldCount(); the requests held after it move down by one.
void FakeAIServer::release(int index, int status, const QByteArray& body)
{
    auto it = std::next(m_held.begin(), index);
    it->write(body, m_contentType, QHttpServerResponder::StatusCode(status));
    m_held.erase(it);
}
