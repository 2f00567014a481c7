#include "channels/AIConnectionCheck.h"

#include "marketplace/FunPayLiveAPI.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>

namespace {

// A server that takes the connection and then says nothing should not leave the check spinning
// for ever; a minute without a byte counts as no connection, as with any plain web request.
constexpr int kIdleTimeoutMs = 60'000;

}  // namespace

AIConnectionCheck::AIConnectionCheck(QObject* parent) : QObject(parent) {}

AIConnectionCheck::~AIConnectionCheck()
{
    // Requests still in flight are children of this object; they go down with it, and their
    // connections to it with them, so no late answer reaches anything.
    for (QNetworkReply* reply : findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly)) {
        reply->disconnect(this);
        reply->abort();
    }
}

std::optional<QUrl> AIConnectionCheck::modelListUrl(const QString& address)
{
    const QString joined =
        address + (address.endsWith(u'/') ? QStringLiteral("api/tags") : QStringLiteral("/api/tags"));
    QUrl url(joined, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QString AIConnectionCheck::statusForAnswer(int httpStatus, const QByteArray& body)
{
    if (httpStatus != 200)
        return kServerError;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return kNoConnection + error.errorString();
    qsizetype models = 0;
    const QJsonValue list = document.object().value(QStringLiteral("models"));
    if (document.isObject() && list.isArray()) {
        const QJsonArray array = list.toArray();
        // Only a list made of objects is a model list; anything else counts as none.
        if (std::all_of(array.begin(), array.end(), [](const QJsonValue& value) { return value.isObject(); }))
            models = array.size();
    }
    return models >= 1 ? kModels + QString::number(models) : kNoModels;
}

void AIConnectionCheck::checkAI(const QString& address)
{
    setStatus(kChecking);
    const std::optional<QUrl> url = modelListUrl(address);
    if (!url) {
        setStatus(kBadUrl);
        return;
    }
    // A plain request: no headers, cookies or key of ours, redirects followed as any client would.
    QNetworkRequest request(*url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(kIdleTimeoutMs);
    QNetworkReply* reply = FunPayLiveAPI::shared().network()->get(request);
    reply->setParent(this);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
}

void AIConnectionCheck::finished(QNetworkReply* reply)
{
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    // A transport failure, before an answer or cutting its body short; an HTTP error status
    // (404, 500, …) is an answer and is judged by its status.
    const bool transportFailed =
        error != QNetworkReply::NoError && (!status.isValid() || int(error) < int(QNetworkReply::ContentAccessDenied));
    if (transportFailed) {
        setStatus(kNoConnection + reply->errorString());
        return;
    }
    if (!status.isValid()) {
        setStatus(kServerError);
        return;
    }
    setStatus(statusForAnswer(status.toInt(), reply->readAll()));
}

void AIConnectionCheck::setStatus(const QString& status)
{
    m_status = status;
    Q_EMIT statusChanged(m_status);
}
