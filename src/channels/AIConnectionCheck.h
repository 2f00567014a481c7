#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

class QNetworkReply;

// The check of the AI server's address on the automation screen: one GET of the model list at
// the address, turned into a status line. Nothing else is ever sent to that server.
//
// The checks live as long as this object: an answer that arrives after it is gone is dropped and
// its request is aborted, so a closed screen is never changed by a late reply. Several checks may
// be in flight; whichever finishes last sets the status.
class AIConnectionCheck : public QObject {
    Q_OBJECT

public:
    explicit AIConnectionCheck(QObject* parent = nullptr);
    ~AIConnectionCheck() override;

    const QString& status() const { return m_status; }
    // A status line that reports a reachable server (shown green; the others amber).
    static bool isSuccess(const QString& status) { return status.startsWith(QLatin1String("OK")); }

    // Starts a check of the server at `address` (taken as typed, not trimmed).
    void checkAI(const QString& address);

    // The model list's URL: "api/tags" after a trailing "/", else "/api/tags". None when the
    // joined text is not a well-formed URL reference (a relative one such as "/api/tags" is).
    static std::optional<QUrl> modelListUrl(const QString& address);
    // The status line for a transfer that ended with an HTTP status and a body.
    static QString statusForAnswer(int httpStatus, const QByteArray& body);

    static inline const QString kChecking = QStringLiteral("Проверяю подключение…");
    static inline const QString kBadUrl = QStringLiteral("Некорректный URL");
    static inline const QString kNoConnection = QStringLiteral("Нет связи: ");
    static inline const QString kServerError = QStringLiteral("Сервер ответил ошибкой");
    static inline const QString kModels = QStringLiteral("OK, доступно моделей: ");
    static inline const QString kNoModels =
        QStringLiteral("OK, Ollama запущена, но моделей нет — скачайте модель в Ollama");

Q_SIGNALS:
    void statusChanged(const QString& status);

private:
    void setStatus(const QString& status);
    void finished(QNetworkReply* reply);

    QString m_status;
};
