#pragma once

#include "marketplace/FunPayError.h"
#include "marketplace/OffThread.h"
#include "marketplace/RequestBudget.h"
#include "model/AppState.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class FormFields;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QUrl;

// The one connection to the marketplace: its HTTP session with browser headers, the cookie jar it
// keeps by hand, the signed-in identity, and every page reader and action built on them.
//
// Every asynchronous operation is a QCoro::Task that throws FunPayError on failure; callers catch it
// at their action boundary. Operations may overlap: each request carries the cookies known when it
// was built. Pages and answers are read on a worker (see OffThread), and what a reading teaches
// this object (the seller's categories) is kept on the interface thread once it is back.
class FunPayLiveAPI : public QObject {
    Q_OBJECT
public:
    struct RaiseGroup {
        QString gameId;
        QStringList nodes;

        bool operator==(const RaiseGroup&) const = default;
    };

    // Origin from TARVELLO_ORIGIN, else "https://funpay.com"; scheme and host, no trailing slash.
    explicit FunPayLiveAPI(QObject* parent = nullptr);
    ~FunPayLiveAPI() override;

    // The process-wide instance, owned by the application object.
    static FunPayLiveAPI& shared();
    // The process's one network access manager. Other plain requests (the AI server check) share
    // it; marketplace cookies, redirects and headers are set per request, never on the manager.
    QNetworkAccessManager* network() const { return m_session; }

    static QString defaultOrigin();
    QString origin() const { return m_origin; }
    void setOrigin(const QString& origin);
    // Bounds of one transfer: no bytes for `idle`, or all hops together longer than `total`.
    void setTimeouts(std::chrono::milliseconds idle, std::chrono::milliseconds total);
    // The largest answer body read; a longer one fails as a network error.
    static constexpr qint64 kMaxBodyBytes = 32 * 1024 * 1024;
    void setMaxBodyBytes(qint64 bytes) { m_maxBodyBytes = bytes; }

    // ---- transport ----
    QCoro::Task<QString> get(QString path);
    // Fetches a page like get() and reads it with `reader` off the interface thread, in one go.
    template <typename Reader>
    QCoro::Task<std::invoke_result_t<Reader&, const QString&>> readPage(QString path, Reader reader);
    QCoro::Task<QString> postForm(QString path, QString body);
    QCoro::Task<QJsonObject> runner(QString objects, QString request);
    static void checkResponse(const QJsonObject& answer);
    static QString encode(const QList<QPair<QString, QString>>& pairs);
    QString cookieHeader() const;
    // Whether a redirect from one address to the next is followed: web addresses only, and never
    // from an encrypted connection down to a plain one.
    static bool mayFollow(const QUrl& from, const QUrl& to);

    // ---- sign-in ----
    static QString cleanKey(const QString& key);
    QCoro::Task<Account> signIn(QString key);

    // ---- dialogs and messages ----
    QList<Chat> parseChats(const QString& html) const;
    // The dialog list page, read off the interface thread.
    QCoro::Task<QList<Chat>> readChats(QString html);
    QCoro::Task<QList<Message>> history(QString node, std::optional<qint64> before = std::nullopt);
    QCoro::Task<QList<Message>> poll(QString node, qint64 lastId);
    QCoro::Task<> send(QString node, QString text);
    std::optional<Message> parseMessage(const QJsonObject& object) const;
    QList<Message> debugHistory(const QString& json, qint64 myId);

    // ---- lots and offers ----
    // Reads the lots of a profile page and keeps its categories and raise groups.
    QList<Lot> parseLots(const QString& html);
    // The same reading without touching this object: the categories and raise groups go out.
    QList<Lot> parseLots(const QString& html, QStringList* categoryNodes, QList<RaiseGroup>* raiseGroups) const;
    // parseLots off the interface thread; the categories are kept once the lots are back.
    QCoro::Task<QList<Lot>> readLots(QString html);
    QCoro::Task<> setActive(QString offerId, bool active);
    QCoro::Task<> updateOffer(QString offerId, std::optional<double> price, std::optional<qint64> amount);
    QCoro::Task<> saveOffer(QString offerId, std::function<void(FormFields&)> mutator);

    // ---- raising ----
    QCoro::Task<QStringList> raiseAll();
    // Raises only the group of one game: the one holding any of `nodes` (the game's categories).
    // Fails with a parse error when no known group holds them.
    QCoro::Task<QStringList> raiseGame(QStringList nodes);
    static QMap<QString, QString> parseHomeGames(const QString& html);

    // ---- orders ----
    QCoro::Task<QList<Order>> fetchOrders();
    QList<Order> parseOrders(const QString& html) const;
    QCoro::Task<> orderAction(QString orderId, QString action);

    // ---- JSON helpers ----
    static std::optional<qint64> intValue(const std::optional<QJsonValue>& value);
    // The text form of a JSON member as the marketplace's error flags are compared.
    static QString textForm(const QJsonValue& value);

    // ---- state ----
    QString ua() const { return m_ua; }
    const QMap<QString, QString>& cookies() const { return m_cookies; }
    QString goldenKey() const { return m_goldenKey; }
    qint64 userId() const { return m_userId; }
    QString csrf() const { return m_csrf; }
    QString userName() const { return m_userName; }
    QString balanceText() const { return m_balanceText; }
    const QList<RaiseGroup>& raiseGroups() const { return m_raiseGroups; }
    const QStringList& categoryNodes() const { return m_categoryNodes; }
    // The gate every request of this connection waits at (see RequestBudget).
    RequestBudget& budget() { return m_budget; }

private:
    // A bare instance that only reads: a worker's own, so a reader never touches the shared one.
    struct ReaderOnly {};
    FunPayLiveAPI(ReaderOnly, qint64 userId);

    struct Response {
        int status = 0;
        QByteArray body;
    };

    QString urlFor(const QString& path) const;
    void applyHeaders(QNetworkRequest& request, bool xhr) const;
    QCoro::Task<Response> send(QNetworkRequest request, QByteArray method, QByteArray body);
    bool sameOrigin(const QUrl& url) const;
    void capture(const QNetworkReply* reply, QList<QPair<QString, QString>>& into) const;
    static void checkStatus(int status);
    // The request part of get(): the body of a page whose status passed.
    QCoro::Task<QByteArray> fetch(QString path);
    template <typename Result>
    QCoro::Task<Result> readPageWith(QString path, std::function<Result(const QString&)> reader);
    // The reading part of get(): the page's text, or the failure get() reports.
    static QString pageText(QByteArray body);
    // The request part of postForm(): the body of an answer whose status passed.
    QCoro::Task<QByteArray> post(QString path, QString body);
    QString runnerBody(const QString& objects, const QString& request) const;
    // The reading part of runner(): the answer's object, or the failure runner() reports.
    static QJsonObject runnerAnswer(const QByteArray& body);
    // The messages newer than `lastId` in a runner answer about a dialog.
    QList<Message> polledMessages(const QJsonObject& answer, qint64 lastId) const;
    QList<Message> messagesOf(const QByteArray& json, bool* ok) const;
    // The raise groups, read from the profile page (or the front page) when none are known yet.
    QCoro::Task<> learnRaiseGroups();
    // Posts one group's raise, with the category choice the marketplace may ask for; its messages.
    QCoro::Task<QStringList> raiseGroup(RaiseGroup group);

    QNetworkAccessManager* m_session = nullptr;
    QString m_origin;
    std::chrono::milliseconds m_idleTimeout{25000};
    std::chrono::milliseconds m_totalTimeout{45000};
    qint64 m_maxBodyBytes = kMaxBodyBytes;

    QString m_ua;
    QMap<QString, QString> m_cookies;
    QString m_goldenKey;
    qint64 m_userId = 0;
    QString m_csrf;
    QString m_userName;
    QString m_balanceText;
    QList<RaiseGroup> m_raiseGroups;
    QStringList m_categoryNodes;
    RequestBudget m_budget;
};

template <typename Reader>
QCoro::Task<std::invoke_result_t<Reader&, const QString&>> FunPayLiveAPI::readPage(QString path, Reader reader)
{
    // The reader travels into the coroutine as a std::function (see OffThread::read).
    using Result = std::invoke_result_t<Reader&, const QString&>;
    return readPageWith<Result>(std::move(path), std::function<Result(const QString&)>(std::move(reader)));
}

template <typename Result>
QCoro::Task<Result> FunPayLiveAPI::readPageWith(QString path, std::function<Result(const QString&)> reader)
{
    // Named, never a temporary inside co_await: g++ 12 destroys such a lambda twice. Every copy of
    // it shares the one body, which the reading takes out and lets go of once it is text.
    const auto body = std::make_shared<QByteArray>(co_await fetch(std::move(path)));
    const auto read = [body, reader] { return reader(pageText(std::exchange(*body, QByteArray()))); };
    co_return co_await OffThread::read(read);
}
