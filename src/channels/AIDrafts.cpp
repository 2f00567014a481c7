/*
 * Runs one chat request at a time and feeds its streamed answer to the store. A store signal
 * enters start(), which checks the settings, builds the body and reaches send(), for "openai" by
 * way of withKey(); onReadyRead() then shows the growing text and onFinished() settles the outcome
 * through end(). The generation number ties the coroutines to their draft: start(), stop(), end()
 * and the destructor change it, so a coroutine that wakes up later sees a different number and
 * leaves.
 */
#include "channels/AIDrafts.h"

#include "channels/AIPrompt.h"
#include "common/Clock.h"
#include "marketplace/FunPayLiveAPI.h"
#include "marketplace/NetworkFailure.h"
#include "store/AppStore.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

const QString kNoConnection = QStringLiteral("ИИ: нет связи — ");

QString statusError(int status, const QByteArray& body)
{
    QString text = QStringLiteral("ИИ: сервер ответил ") + QString::number(status);
    if (status == 404)
        return text + QStringLiteral(" — проверьте модель");
    if (status == 401 || status == 403)
        return text + QStringLiteral(" — проверьте ключ API");
    // The server's own words, when it gave some.
    const QJsonValue error = QJsonDocument::fromJson(body).object().value(QStringLiteral("error"));
    const QString words =
        error.isObject() ? error.toObject().value(QStringLiteral("message")).toString() : error.toString();
    return words.isEmpty() ? text : text + QStringLiteral(" — ") + words;
}

}  // namespace

AIDrafts::AIDrafts(AppStore& store, QObject* parent) : QObject(parent), m_store(store)
{
    connect(&store, &AppStore::aiDraftRequested, this, &AIDrafts::start);
    connect(&store, &AppStore::aiDraftStopRequested, this, &AIDrafts::stop);
}

AIDrafts::~AIDrafts()
{
    // Disconnecting comes before abort(), which emits finished() at once and would otherwise run
    // onFinished() during destruction.
    ++m_generation;
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

std::optional<QUrl> AIDrafts::endpoint(const QString& url, const QString& provider)
{
    // Trailing slashes go first so that an address ending in "/v1/" is recognised too: it loses
    // "/v1" and gets "/v1/chat/completions", not a doubled "/v1".
    QString base = url.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    if (provider == u"openai") {
        // An address given with its "/v1" already is the same server.
        if (base.endsWith(QStringLiteral("/v1")))
            base.chop(3);
        base += QStringLiteral("/v1/chat/completions");
    } else {
        base += QStringLiteral("/api/chat");
    }
    const QUrl endpoint(base, QUrl::StrictMode);
    // A valid QUrl may still be relative or have another scheme, so the host and scheme are
    // checked as well; a host typed without "http" or "https" in front is refused.
    if (!endpoint.isValid() || endpoint.host().isEmpty() ||
        (endpoint.scheme() != u"http" && endpoint.scheme() != u"https"))
        return std::nullopt;
    return endpoint;
}

bool AIDrafts::writing() const
{
    return !m_reply.isNull();
}

void AIDrafts::start(const QString& node, const QString& text)
{
    // Ends any earlier draft, including one still waiting for its key, and gives this one the
    // generation that withKey() and watch() are handed below.
    stop();
    const AISettings& ai = m_store.state().settings.ai;
    const std::optional<QUrl> url = endpoint(ai.url, ai.provider);
    if (!url) {
        m_store.endAIDraft(QStringLiteral("ИИ: некорректный адрес сервера — проверьте URL на экране автоматизации"));
        return;
    }
    if (ai.model.trimmed().isEmpty()) {
        m_store.endAIDraft(QStringLiteral("ИИ: укажите модель на экране автоматизации"));
        return;
    }
    m_node = node;
    const QJsonObject body = AIPrompt::body(ai.model.trimmed(), AIPrompt::build(m_store.state(), node, text));
    if (ai.provider == u"openai")
        withKey(this, m_generation, *url, body);
    else
        send(*url, body, QString());
}

QCoro::Task<> AIDrafts::withKey(QPointer<AIDrafts> self, quint64 generation, QUrl url, QJsonObject body)
{
    // The wait may outlast this object or the draft, so nothing of self is touched before the
    // check that follows. Until send() runs there is no reply, and writing() is false.
    const std::optional<QString> key = co_await self->m_store.aiApiKey();
    if (!self || self->m_generation != generation)
        co_return;
    self->send(url, body, key.value_or(QString()).trimmed());
}

void AIDrafts::send(const QUrl& url, const QJsonObject& body, const QString& key)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!key.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + key.toUtf8());
    // The conversation goes to the address the seller entered and nowhere else: no redirect is
    // followed, and nothing of the marketplace's goes along.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // The silence that ends a draft is measured on the program's clock (see watch()); this bound
    // only keeps a transfer from outliving it.
    request.setTransferTimeout(int(2 * kSilence.count()));

    // All per-answer state is reset before the request is posted; bytes or an error text left from
    // the previous draft would otherwise mix into this one.
    m_text.clear();
    m_errorBody.clear();
    m_bytes = 0;
    m_silent = false;
    // endpoint() ends the path in one of two ways, so the path alone tells which stream format to
    // expect.
    m_reader.emplace(url.path().endsWith(QStringLiteral("/api/chat")) ? AIStreamReader::Format::OllamaLines
                                                                      : AIStreamReader::Format::ServerSentEvents);
    m_reply = FunPayLiveAPI::shared().network()->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    m_reply->setParent(this);
    connect(m_reply, &QNetworkReply::readyRead, this, &AIDrafts::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &AIDrafts::onFinished);
    watch(this, m_generation);
}

QCoro::Task<> AIDrafts::watch(QPointer<AIDrafts> self, quint64 generation)
{
    // Each round compares the byte count before and after one sleep. If the last byte comes at
    // second 1, the check at 60 sees progress and the one at 120 aborts, so the silence that ends
    // a draft lasts at least 60 s.
    for (;;) {
        const qint64 seen = self->m_bytes;
        co_await Clock::current().sleep(kSilence);
        if (!self || self->m_generation != generation || !self->m_reply)
            co_return;
        if (self->m_bytes == seen) {
            // Set before abort(), because that runs onFinished() before it returns, and the flag
            // is what picks the message there. The reply stays connected here on purpose, unlike
            // in stop().
            self->m_silent = true;
            self->m_reply->abort();  // finishes the reply, which ends the draft
            co_return;
        }
    }
}

void AIDrafts::stop()
{
    ++m_generation;
    if (!m_reply)
        return;
    // The member is cleared and the signals are cut before abort(), so onFinished() does not run
    // and the store gets no endAIDraft() from here.
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void AIDrafts::onReadyRead()
{
    const QByteArray bytes = m_reply->readAll();
    m_bytes += bytes.size();
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200) {
        // At most 64 KiB of an error answer is kept. Once that is reached, left(0) adds nothing,
        // while m_bytes still grows and keeps the watch content.
        m_errorBody += bytes.left(64 * 1024 - m_errorBody.size());
        return;
    }
    const QString text = m_reader->feed(bytes);
    if (!m_reader->error().isEmpty()) {
        end(QStringLiteral("ИИ: ") + m_reader->error());
        return;
    }
    if (text.isEmpty())
        return;
    // The store gets the whole text so far each time, not just the new piece.
    m_text += text;
    // A model that does not stop would fill the composer past what it takes: the draft ends there.
    if (m_text.size() >= AppStore::kComposerMaxLength) {
        m_text = AppStore::fitComposer(m_text);
        m_store.showAIDraft(m_node, m_text);
        end(QString());
        return;
    }
    m_store.showAIDraft(m_node, m_text);
}

void AIDrafts::onFinished()
{
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    // Reads what arrived without a readyRead() of its own. That call may go through end(), which
    // clears m_reply; the local pointer stays usable because end() only schedules the deletion.
    if (reply->bytesAvailable() > 0)
        onReadyRead();
    if (!m_reply)
        return;  // ended while reading
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Tested before the status: a server can send 200 and then fall silent, and that must be
    // reported as silence, not taken for a complete answer.
    if (m_silent) {
        end(kNoConnection + QStringLiteral("сервер молчит 60 с"));
        return;
    }
    if (!status.isValid()) {
        end(kNoConnection + NetworkFailure::describe(reply->error()));
        return;
    }
    if (status.toInt() != 200) {
        end(statusError(status.toInt(), m_errorBody));
        return;
    }
    // finish() may return a last piece of text or set an error, so both are looked at before the
    // draft is judged empty or whole.
    m_text += m_reader->finish();
    if (!m_reader->error().isEmpty()) {
        end(QStringLiteral("ИИ: ") + m_reader->error());
        return;
    }
    if (m_text.trimmed().isEmpty()) {
        end(QStringLiteral("ИИ: модель ничего не ответила"));
        return;
    }
    m_store.showAIDraft(m_node, m_text);
    end(QString());
}

void AIDrafts::end(const QString& error)
{
    // Makes the running watch() leave at its next wake-up. The store is told last, when m_reply is
    // already cleared and writing() is false.
    ++m_generation;
    if (m_reply) {
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        if (reply->isRunning())
            reply->abort();
        reply->deleteLater();
    }
    m_store.endAIDraft(error);
}
