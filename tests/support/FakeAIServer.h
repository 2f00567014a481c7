#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <list>
#include <memory>

class QHttpServer;
class QHttpServerResponder;

// A local model server on loopback, as far as the AI connection check sees one: "/api/tags"
// answers the scripted status and body. Other paths get 404 and are not recorded.
//
// With holding on, answers wait until the test releases them, so the order in which two checks
// finish is the test's choice rather than the network's.
class FakeAIServer : public QObject {
    Q_OBJECT

public:
    explicit FakeAIServer(QObject* parent = nullptr);  // listens at once on a free loopback port
    ~FakeAIServer() override;

    // "http://127.0.0.1:<port>", without a trailing "/".
    QString address() const;
    // Paths of the model-list requests received, in order.
    const QStringList& paths() const { return m_paths; }
    // The headers of the last request, "name: value" each, as received.
    const QStringList& lastHeaders() const { return m_lastHeaders; }

    void answer(int status, const QByteArray& body, const QByteArray& contentType = "application/json");
    // A model list with `count` entries.
    static QByteArray models(int count);

    void setHolding(bool holding) { m_holding = holding; }
    int heldCount() const { return int(m_held.size()); }
    // Answers the held request at `index` (0 is the oldest still held) and forgets it.
    void release(int index, int status, const QByteArray& body);

private:
    std::unique_ptr<QHttpServer> m_server;
    quint16 m_port = 0;
    QStringList m_paths;
    QStringList m_lastHeaders;
    int m_status = 200;
    QByteArray m_body;
    QByteArray m_contentType = "application/json";
    bool m_holding = false;
    std::list<QHttpServerResponder> m_held;
};
