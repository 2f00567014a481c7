/*
 * Turns Qt's network error codes into short Russian phrases, with related codes sharing one. The
 * phrase is built from the code alone, so a reply's own error string, which can hold the address,
 * does not get in.
 */
#include "channels/NetworkFailure.h"

namespace NetworkFailure {

QString describe(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError: return QStringLiteral("сервер отклонил соединение");
    case QNetworkReply::RemoteHostClosedError: return QStringLiteral("сервер закрыл соединение");
    case QNetworkReply::HostNotFoundError: return QStringLiteral("сервер не найден");
    case QNetworkReply::TimeoutError:
    // Qt reports an expired transfer timeout as a cancelled operation, so the two share a phrase.
    case QNetworkReply::OperationCanceledError: return QStringLiteral("сервер не ответил вовремя");
    case QNetworkReply::SslHandshakeFailedError: return QStringLiteral("не удалось установить защищённое соединение");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError: return QStringLiteral("сеть недоступна");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError: return QStringLiteral("прокси-сервер не пропускает");
    // Other codes keep their number: ContentAccessDenied gives "ошибка сети (201)".
    default: return QStringLiteral("ошибка сети (%1)").arg(int(error));
    }
}

}  // namespace NetworkFailure
