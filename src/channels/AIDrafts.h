#pragma once

#include "channels/AIStreamReader.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

class AppStore;
class QNetworkReply;

// Writes the composer's AI drafts: when the store asks for one, it sends the dialog (see
// AIPrompt) to the model server of the AI settings and streams the answer into the composer as it
// comes, until the server says it is whole, the seller stops it, or 60 s pass without a byte.
// Ollama gets `POST {url}/api/chat`, an OpenAI-compatible server `POST {url}/v1/chat/completions`
// (with the key from the credential store, when there is one). A draft is never sent to the buyer
// by itself: the seller reads it, edits it and sends it. What goes wrong ends in a toast.
class AIDrafts : public QObject {
    Q_OBJECT

public:
    explicit AIDrafts(AppStore& store, QObject* parent = nullptr);
    ~AIDrafts() override;

    // The chat address of the provider at `url` ("ollama" or "openai"); none when it is no address.
    static std::optional<QUrl> endpoint(const QString& url, const QString& provider);
    bool writing() const;

    static constexpr std::chrono::milliseconds kSilence{60000};

private:
    void start(const QString& node, const QString& text);
    void send(const QUrl& url, const QJsonObject& body, const QString& key);
    void stop();
    void onReadyRead();
    void onFinished();
    void end(const QString& error);
    static QCoro::Task<> withKey(QPointer<AIDrafts> self, quint64 generation, QUrl url, QJsonObject body);
    static QCoro::Task<> watch(QPointer<AIDrafts> self, quint64 generation);

    AppStore& m_store;
    QPointer<QNetworkReply> m_reply;
    std::optional<AIStreamReader> m_reader;
    QString m_node;
    QString m_text;
    QByteArray m_errorBody;
    qint64 m_bytes = 0;
    bool m_silent = false;  // ended by the watch: 60 s without a byte
    quint64 m_generation = 0;
};
