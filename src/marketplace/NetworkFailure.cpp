/*
 * Maps a Qt network error code to a short Russian phrase through one stateless switch, with
 * related codes sharing a wording.
 */
#include "marketplace/NetworkFailure.h"

namespace NetworkFailure {

// Only the code comes in, so no text from the reply, such as its URL, can reach the result.
QString describe(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError: return QStringLiteral("сервер отклонил соединение");
    case QNetworkReply::RemoteHostClosedError: return QStringLiteral("сервер закрыл соединение");
    case QNetworkReply::HostNotFoundError: return QStringLiteral("сервер не найден");
    case QNetworkReply::TimeoutError:
    // Qt reports an expired transfer timeout as OperationCanceledError, the same code abort()
    // gives, so a deliberate abort also reads as a timeout here.
    case QNetworkReply::OperationCanceledError: return QStringLiteral("сервер не ответил вовремя");
    case QNetworkReply::SslHandshakeFailedError: return QStringLiteral("не удалось установить защищённое соединение");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError: return QStringLiteral("нет подключения к сети");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError: return QStringLiteral("ошибка прокси-сервера");
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError: return QStringLiteral("ответ сервера повреждён или оборван");
    // Catches the remaining codes, HTTP status errors such as ContentNotFoundError among them;
    // NoError lands here too, so success must be ruled out before the call.
    default: return QStringLiteral("ошибка соединения");
    }
}

}  // namespace NetworkFailure
