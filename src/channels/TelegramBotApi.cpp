/*
 * Posts one Bot API method as JSON and sorts what comes back into a TelegramAnswer. call() is a
 * coroutine: it sends through the shared network manager, makes the reply a child of this object,
 * waits for it, then reads status and body. That parent is what lets abortAll() find the calls in
 * flight and the destructor end them. An answer starts out as Unreachable, so the early returns
 * that set no kind report just that.
 */
#include "channels/TelegramBotApi.h"

#include "marketplace/FunPayLiveAPI.h"
#include "marketplace/NetworkFailure.h"

#include <QCoroNetworkReply>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

namespace {

const QString kDefaultOrigin = QStringLiteral("https://api.telegram.org");

}  // namespace

TelegramBotApi::TelegramBotApi(QObject* parent) : QObject(parent) {}

TelegramBotApi::~TelegramBotApi()
{
    abortAll();
}

QString TelegramBotApi::origin()
{
    // call() adds "/bot" itself, so an origin left with its last slash would give "//bot" in the
    // path. A value of nothing but blanks or slashes falls back to the default.
    QString origin = qEnvironmentVariable("TARVELLO_TELEGRAM_ORIGIN").trimmed();
    while (origin.endsWith(u'/'))
        origin.chop(1);
    return origin.isEmpty() ? kDefaultOrigin : origin;
}

void TelegramBotApi::abortAll()
{
    for (QNetworkReply* reply : findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly))
        reply->abort();
}

QCoro::Task<TelegramAnswer> TelegramBotApi::call(QString token, QString method, QJsonObject params,
                                                 std::chrono::milliseconds timeout)
{
    QNetworkRequest request(QUrl(origin() + QStringLiteral("/bot") + token + u'/' + method));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // Nothing of the marketplace's goes along, and a redirect is not followed with the token.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(int(timeout.count()));
    QPointer<QNetworkReply> reply =
        FunPayLiveAPI::shared().network()->post(request, QJsonDocument(params).toJson(QJsonDocument::Compact));
    reply->setParent(this);
    co_await reply.get();

    TelegramAnswer answer;
    if (!reply)
        co_return answer;  // gone with its owner
    reply->deleteLater();
    if (reply->error() == QNetworkReply::OperationCanceledError && !reply->isOpen()) {
        answer.description = NetworkFailure::describe(reply->error());
        co_return answer;  // aborted: nothing to read
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    answer.status = status.isValid() ? status.toInt() : 0;
    const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
    // Qt reports HTTP statuses such as 400 or 500 as errors too, so the missing status, not
    // error(), is what tells a failed connection from a server that answered.
    if (!status.isValid()) {
        answer.description = NetworkFailure::describe(reply->error());
        co_return answer;
    }
    if (body.value(QStringLiteral("ok")).toBool() && answer.status == 200) {
        answer.kind = TelegramAnswer::Kind::Ok;
        answer.result = body.value(QStringLiteral("result"));
        co_return answer;
    }
    answer.description = body.value(QStringLiteral("description")).toString();
    if (answer.description.isEmpty())
        answer.description = QStringLiteral("сервер ответил ") + QString::number(answer.status);
    // Without "retry_after" this is 0, which leaves the wait to the caller's own back-off.
    answer.retryAfterSec =
        body.value(QStringLiteral("parameters")).toObject().value(QStringLiteral("retry_after")).toInteger();
    // A server in trouble or a rate refused passes; anything else is Telegram's considered no.
    const bool passing = answer.status >= 500 || answer.status == 429 || body.isEmpty();
    // So 429 and 503 give Unreachable, 400 with a JSON body gives Refused, and 404 with an HTML
    // page gives Unreachable, because that body parses to an empty object.
    answer.kind = passing ? TelegramAnswer::Kind::Unreachable : TelegramAnswer::Kind::Refused;
    co_return answer;
}
