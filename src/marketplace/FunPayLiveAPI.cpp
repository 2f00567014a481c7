#include "marketplace/FunPayLiveAPI.h"

#include "marketplace/FunPayClient.h"
#include "marketplace/HTML.h"
#include "marketplace/NetworkFailure.h"
#include "marketplace/PageScan.h"
#include "marketplace/QueryEncoding.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int kMaxRedirects = 10;
const char* const kTimedOut = "tarvelloTimedOut";
const char* const kTooLarge = "tarvelloTooLarge";
// How much of a body Qt may hold before this thread has taken it.
constexpr qint64 kReadAhead = 256 * 1024;

// Deletion goes through the event loop, because the reply may still be delivering its signals when
// its owner lets go of it.
struct DeleteLater {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

// Malformed bytes give nullopt instead of replacement characters. The Stateless flag makes a
// sequence that is cut off at the end an error too, as no later call will complete it.
std::optional<QString> strictUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Letters, marks and digits of every script stay as they are, so Cyrillic text goes out as plain
// UTF-8, while a space, "&", "=", "+" and "%" are escaped.
bool keepsUnescaped(char32_t cp)
{
    switch (QChar::category(cp)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
        return true;
    default:
        return cp == u'-' || cp == u'.' || cp == u'_' || cp == u'~';
    }
}

QString percentEncode(const QString& text)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        qsizetype length = 1;
        char32_t cp = text[i].unicode();
        // A surrogate pair is one character and is encoded as a whole, since half of a pair has no
        // valid UTF-8 form. An emoji becomes four escaped bytes this way.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
            length = 2;
        }
        const QStringView piece = QStringView(text).sliced(i, length);
        if (keepsUnescaped(cp)) {
            out.append(piece);
        } else {
            for (const char byte : piece.toUtf8()) {
                out.append(u'%');
                out.append(QLatin1Char(hex[(quint8(byte) >> 4) & 0xF]));
                out.append(QLatin1Char(hex[quint8(byte) & 0xF]));
            }
        }
        i += length;
    }
    return out;
}

// A header value must stay one line: a pasted key with control characters would otherwise
// smuggle extra headers into every request.
bool headerSafe(const QString& text)
{
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

}  // namespace

FunPayLiveAPI::FunPayLiveAPI(QObject* parent)
    : QObject(parent),
      m_session(new QNetworkAccessManager(this)),
      m_origin(defaultOrigin()),
      m_ua(QStringLiteral("Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 (KHTML, like Gecko) "
                          "Chrome/130.0.0.0 Safari/537.36"))
{
    // Redirects are followed by send() so that the cookies of every hop are seen; the cookie
    // header is ours alone (see applyHeaders), and nothing is cached.
    m_session->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_session->setCookieJar(nullptr);
    m_session->setCache(nullptr);
}

// Creates no network manager, so an object made this way is not for sending requests.
FunPayLiveAPI::FunPayLiveAPI(ReaderOnly, qint64 userId) : QObject(nullptr), m_userId(userId) {}

FunPayLiveAPI::~FunPayLiveAPI() = default;

FunPayLiveAPI& FunPayLiveAPI::shared()
{
    // The application object owns the instance as its parent. QPointer turns null when the
    // instance is deleted, so a stale pointer is not handed out.
    static QPointer<FunPayLiveAPI> instance;
    if (!instance)
        instance = new FunPayLiveAPI(QCoreApplication::instance());
    return *instance;
}

QString FunPayLiveAPI::defaultOrigin()
{
    QString origin = qEnvironmentVariable("TARVELLO_ORIGIN").trimmed();
    // Trailing slashes go because urlFor() joins the origin and a path without looking at either,
    // and paths begin with a slash of their own.
    while (origin.endsWith(u'/'))
        origin.chop(1);
    return origin.isEmpty() ? QStringLiteral("https://funpay.com") : origin;
}

void FunPayLiveAPI::setOrigin(const QString& origin)
{
    m_origin = origin;
    while (m_origin.endsWith(u'/'))
        m_origin.chop(1);
}

void FunPayLiveAPI::setTimeouts(std::chrono::milliseconds idle, std::chrono::milliseconds total)
{
    m_idleTimeout = idle;
    m_totalTimeout = total;
}

// ---------------------------------------------------------------------------------------------
// Transport

QString FunPayLiveAPI::urlFor(const QString& path) const
{
    return m_origin + path;
}

QString FunPayLiveAPI::cookieHeader() const
{
    QStringList parts{QStringLiteral("golden_key=") + m_goldenKey, QStringLiteral("cookie_prefs=1")};
    for (auto it = m_cookies.cbegin(); it != m_cookies.cend(); ++it) {
        // These two are already at the front of the list; a stored cookie of the same name would
        // send them twice, perhaps with another value.
        if (it.key() == u"golden_key" || it.key() == u"cookie_prefs")
            continue;
        parts.append(it.key() + u'=' + it.value());
    }
    return parts.join(QStringLiteral("; "));
}

void FunPayLiveAPI::applyHeaders(QNetworkRequest& request, bool xhr) const
{
    request.setRawHeader("User-Agent", m_ua.toUtf8());
    request.setRawHeader("Accept-Language", "ru-RU,ru;q=0.9,en;q=0.8");
    request.setRawHeader("Cookie", cookieHeader().toUtf8());
    // The extra headers mark the request as one made by a script on the marketplace's chat page.
    if (xhr) {
        request.setRawHeader("X-Requested-With", "XMLHttpRequest");
        request.setRawHeader("Accept", "application/json, text/javascript, */*; q=0.01");
        request.setRawHeader("Referer", (m_origin + QStringLiteral("/chat/")).toUtf8());
        request.setRawHeader("Origin", m_origin.toUtf8());
    }
}

bool FunPayLiveAPI::sameOrigin(const QUrl& url) const
{
    const QUrl origin(m_origin);
    // A missing port counts as the scheme's default, so an https address with ":443" and one
    // without it are the same origin.
    const auto port = [](const QUrl& u) {
        return u.port(u.scheme() == u"https" ? 443 : u.scheme() == u"http" ? 80 : -1);
    };
    return url.scheme().compare(origin.scheme(), Qt::CaseInsensitive) == 0 &&
           url.host().compare(origin.host(), Qt::CaseInsensitive) == 0 && port(url) == port(origin);
}

bool FunPayLiveAPI::mayFollow(const QUrl& from, const QUrl& to)
{
    // Only http and https addresses with a host can be followed. The second test also refuses a
    // step from https to http, which would carry on the chain over an unencrypted connection.
    if (!to.isValid() || to.host().isEmpty() || (to.scheme() != u"http" && to.scheme() != u"https"))
        return false;
    return !(from.scheme() == u"https" && to.scheme() != u"https");
}

void FunPayLiveAPI::capture(const QNetworkReply* reply, QList<QPair<QString, QString>>& into) const
{
    // Only the marketplace sets the marketplace's cookies: a hop through another site must not
    // plant or remove anything that is then sent with the key.
    if (!reply->url().isValid() || !sameOrigin(reply->url()))
        return;
    for (const auto& [name, value] : reply->rawHeaderPairs()) {
        if (name.compare("set-cookie", Qt::CaseInsensitive) != 0)
            continue;
        // Qt joins repeated Set-Cookie headers into one value with line breaks between them, and
        // parseCookies() splits them again.
        for (const QNetworkCookie& cookie : QNetworkCookie::parseCookies(value)) {
            const QString cookieName = QString::fromUtf8(cookie.name());
            const QString cookieValue = QString::fromUtf8(cookie.value());
            // Every captured cookie goes out again in each Cookie header: bytes that would break
            // that header's line are refused here, once.
            if (cookieName.isEmpty() || !headerSafe(cookieName) || !headerSafe(cookieValue))
                continue;
            into.append({cookieName, cookieValue});
        }
    }
}

QCoro::Task<FunPayLiveAPI::Response> FunPayLiveAPI::send(QNetworkRequest request, QByteArray method, QByteArray body)
{
    // Every request, whoever makes it, waits its turn in the account's request budget.
    const RequestBudget::Ticket ticket = co_await m_budget.admit();
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(int(m_idleTimeout.count()));

    // The headers that carry the key or speak for the marketplace's own page: sent to the
    // marketplace only, never to a site a redirect names.
    static const QByteArray privateHeaders[] = {"Cookie", "Origin", "Referer", "X-Requested-With"};
    QList<QPair<QByteArray, QByteArray>> ownHeaders;
    for (const QByteArray& name : privateHeaders) {
        if (request.hasRawHeader(name))
            ownHeaders.append({name, request.rawHeader(name)});
    }

    const QDeadlineTimer deadline(m_totalTimeout.count());
    QList<QPair<QString, QString>> captured;
    for (int hop = 0;; ++hop) {
        const bool own = sameOrigin(request.url());
        for (const auto& [name, value] : std::as_const(ownHeaders))
            request.setRawHeader(name, own ? value : QByteArray());

        QNetworkReply* raw = method == "POST" ? m_session->post(request, body) : m_session->get(request);
        std::unique_ptr<QNetworkReply, DeleteLater> reply(raw);
        auto* limit = new QTimer(raw);
        limit->setSingleShot(true);
        connect(limit, &QTimer::timeout, raw, [raw] {
            raw->setProperty(kTimedOut, true);
            raw->abort();
        });
        limit->start(int(std::max<qint64>(deadline.remainingTime(), 0)));

        // The body goes straight from the reply into one buffer that never moves: room for the
        // whole bound is reserved (the system hands out the pages only as they are written), and
        // Qt may read only a little ahead of it. Without that, Qt's network thread runs ahead of
        // this one, and an endless answer weighs many times the bound before the bound is seen.
        raw->setReadBufferSize(kReadAhead);
        // Said again once the request has started, and once the answer has begun: for a request
        // that carries a body, Qt 6.4 loses the bound set before it started, and its network
        // thread then reads without one.
        QMetaObject::invokeMethod(
            raw, [raw] { raw->setReadBufferSize(kReadAhead); }, Qt::QueuedConnection);
        auto received = std::make_shared<QByteArray>();
        const qint64 maxBody = m_maxBodyBytes;
        const auto tooLarge = [raw, received] {
            raw->setProperty(kTooLarge, true);
            *received = QByteArray();
            raw->abort();
        };
        connect(raw, &QNetworkReply::metaDataChanged, raw, [raw, maxBody, tooLarge] {
            raw->setReadBufferSize(kReadAhead);
            const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > maxBody)
                tooLarge();
        });
        connect(raw, &QIODevice::readyRead, raw, [raw, received, maxBody, tooLarge] {
            if (raw->property(kTooLarge).toBool())
                return;
            if (received->capacity() == 0)
                received->reserve(qsizetype(maxBody) + 1);
            for (qint64 available = raw->bytesAvailable(); available > 0; available = raw->bytesAvailable()) {
                const qsizetype filled = received->size();
                if (filled + available > maxBody) {
                    tooLarge();
                    return;
                }
                received->resize(filled + qsizetype(available));
                const qint64 got = raw->read(received->data() + filled, available);
                received->resize(filled + qsizetype(std::max<qint64>(got, 0)));
                if (got <= 0)
                    return;
            }
        });

        co_await raw;
        limit->stop();

        if (raw->property(kTimedOut).toBool())
            throw FunPayError::network(QStringLiteral("сервер не ответил вовремя"));
        if (raw->property(kTooLarge).toBool())
            throw FunPayError::network(QStringLiteral("ответ сервера слишком большой"));
        const QVariant statusAttribute = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QNetworkReply::NetworkError error = raw->error();
        if (!statusAttribute.isValid()) {
            if (error != QNetworkReply::NoError)
                throw FunPayError::network(NetworkFailure::describe(error));
            throw FunPayError::parse(QStringLiteral("нет ответа"));
        }
        const int status = statusAttribute.toInt();
        // Below 400 an error can only mean the transfer itself broke after the status line (a
        // connection cut mid-body, a body that does not decompress): what arrived is not the answer.
        // From 400 on, Qt reports the status as an error of its own; the status decides there.
        if (error != QNetworkReply::NoError && (status < 400 || int(error) < int(QNetworkReply::ContentAccessDenied))) {
            const bool late = error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError;
            throw FunPayError::network(late ? NetworkFailure::describe(error)
                                            : QStringLiteral("ответ сервера повреждён или оборван"));
        }

        capture(raw, captured);

        const QByteArray location = raw->rawHeader("Location");
        const bool redirect = (status == 301 || status == 302 || status == 303 || status == 307 || status == 308);
        if (redirect && !location.isEmpty()) {
            if (hop + 1 >= kMaxRedirects)
                throw FunPayError::network(QStringLiteral("слишком много перенаправлений"));
            const QUrl next = raw->url().resolved(QUrl(QString::fromUtf8(location)));
            if (!mayFollow(raw->url(), next)) {
                const bool downgrade = next.isValid() && next.scheme() == u"http";
                throw FunPayError::network(downgrade ? QStringLiteral("перенаправление на незащищённый адрес")
                                                     : QStringLiteral("неверное перенаправление"));
            }
            // A form carries the CSRF token and the seller's words: it goes to the marketplace only,
            // whatever the status asks. A page may be fetched from elsewhere (without the key).
            if (method == "POST" && !sameOrigin(next))
                throw FunPayError::network(QStringLiteral("перенаправление формы на другой сайт"));
            request.setUrl(next);
            // As browsers do: 303, and 301/302 after a form post, continue as a plain GET.
            if (status == 303 || ((status == 301 || status == 302) && method == "POST")) {
                method = "GET";
                body.clear();
                request.setHeader(QNetworkRequest::ContentTypeHeader, QVariant());
                request.setRawHeader("Content-Type", QByteArray());
            }
            continue;
        }

        // Cookies of every hop count once the whole transfer has gone through, in hop order.
        for (const auto& [name, value] : captured) {
            if (value.isEmpty())
                m_cookies.remove(name);
            else
                m_cookies.insert(name, value);
        }
        // What is left was read ahead by Qt after the last signal.
        const QByteArray rest = raw->readAll();
        if (received->size() + rest.size() > maxBody)
            throw FunPayError::network(QStringLiteral("ответ сервера слишком большой"));
        received->append(rest);
        // Gives back the room reserved and not used, without copying the bytes.
        received->squeeze();
        co_return Response{status, std::move(*received)};
    }
}

void FunPayLiveAPI::checkStatus(int status)
{
    // The one session-end failure, which the live session tells from every other by its text.
    if (status == 428)
        throw RequestBudget::sessionEnded();
    if (status >= 400)
        throw FunPayError::badStatus(status);
}

QCoro::Task<QByteArray> FunPayLiveAPI::fetch(QString path)
{
    const QUrl url(path.startsWith(QStringLiteral("http")) ? path : urlFor(path));
    if (!url.isValid() || url.host().isEmpty())
        throw FunPayError::network(QStringLiteral("неверный адрес"));
    QNetworkRequest request(url);
    const bool xhr = path.contains(QStringLiteral("/chat/history")) || path.contains(QStringLiteral("/orders/"));
    applyHeaders(request, xhr);

    Response response = co_await send(request, "GET", {});
    checkStatus(response.status);
    co_return std::move(response.body);
}

QString FunPayLiveAPI::pageText(QByteArray body)
{
    const std::optional<QString> text = strictUtf8(body);
    // Converted once; from here on only the text is held.
    body = QByteArray();
    if (!text)
        throw FunPayError::parse(QStringLiteral("не UTF-8"));
    if (text->contains(QStringLiteral("cf-browser-verification"))
        || (text->contains(QStringLiteral("challenge-platform")) && !text->contains(QStringLiteral("data-app-data"))))
        throw FunPayError::parse(QStringLiteral("Cloudflare challenge"));
    return *text;
}

QCoro::Task<QString> FunPayLiveAPI::get(QString path)
{
    // Decoding and checking a page of megabytes is reading too: off the interface thread.
    const auto read = [](const QString& text) { return text; };
    co_return co_await readPage(std::move(path), read);
}

QCoro::Task<QByteArray> FunPayLiveAPI::post(QString path, QString body)
{
    const QUrl url(urlFor(path));
    if (!url.isValid() || url.host().isEmpty())
        throw FunPayError::network(QStringLiteral("неверный адрес"));
    QNetworkRequest request(url);
    applyHeaders(request, true);
    request.setRawHeader("Content-Type", "application/x-www-form-urlencoded; charset=UTF-8");

    Response response = co_await send(request, "POST", body.toUtf8());
    checkStatus(response.status);
    co_return std::move(response.body);
}

// An answer that is not valid UTF-8 gives an empty string and no error; a bad HTTP status or a
// broken transfer still throws from post().
QCoro::Task<QString> FunPayLiveAPI::postForm(QString path, QString body)
{
    const QByteArray answer = co_await post(std::move(path), std::move(body));
    co_return strictUtf8(answer).value_or(QString());
}

// Gives JSON values one text form, so that a flag compares alike whatever type the server chose:
// true and 1 become "1", false and 0 become "0". A value that is absent gives empty text.
QString FunPayLiveAPI::textForm(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::Double: {
        // Numbers that Qt kept as integers are printed exactly; through a double, large ids would
        // lose their last digits.
        if (value.toVariant().typeId() == QMetaType::LongLong)
            return QString::number(value.toInteger());
        const double d = value.toDouble();
        // A whole double is printed without a fraction or an exponent. The bound lies just below
        // 2^53, up to which a double holds every integer exactly.
        if (std::trunc(d) == d && std::abs(d) < 9.0e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

QString FunPayLiveAPI::runnerBody(const QString& objects, const QString& request) const
{
    return encode({{QStringLiteral("objects"), objects},
                   {QStringLiteral("request"), request},
                   {QStringLiteral("csrf_token"), m_csrf}});
}

QCoro::Task<QJsonObject> FunPayLiveAPI::runner(QString objects, QString request)
{
    const QByteArray body = co_await post(QStringLiteral("/runner/"), runnerBody(objects, request));
    // The bytes are captured by value, so the function that runs off this thread does not depend
    // on the coroutine's local variable.
    const auto read = [body] { return runnerAnswer(body); };
    co_return co_await OffThread::read(read);
}

QJsonObject FunPayLiveAPI::runnerAnswer(const QByteArray& body)
{
    if (body.contains("account-blocked-box"))
        throw FunPayError::blocked(QStringLiteral("ответ runner"));
    // Read from the bytes as they came: the JSON reader refuses what is not UTF-8 by itself.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw FunPayError::parse(QStringLiteral("runner не JSON"));
    const QJsonObject object = doc.object();
    if (object.contains(QStringLiteral("error"))) {
        const QString flag = textForm(object.value(QStringLiteral("error")));
        if (flag != u"0" && flag != u"false") {
            const QJsonValue msg = object.value(QStringLiteral("msg"));
            throw FunPayError::parse(msg.isString() ? msg.toString() : QStringLiteral("ошибка runner"));
        }
    }
    return object;
}

// Checks the error inside the nested "response" object, which runnerAnswer() does not look at. An
// answer without that object or without an error in it passes. Empty text, 0, false and null mean
// no error, in any letter case; other text is the server's message and is thrown as it is.
void FunPayLiveAPI::checkResponse(const QJsonObject& answer)
{
    const QJsonValue response = answer.value(QStringLiteral("response"));
    if (!response.isObject() || !response.toObject().contains(QStringLiteral("error")))
        return;
    const QString flag = textForm(response.toObject().value(QStringLiteral("error")));
    if (flag.isEmpty() || flag == u"0" || flag.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0
        || flag.compare(QStringLiteral("null"), Qt::CaseInsensitive) == 0)
        return;
    throw FunPayError::parse(flag);
}

// Order and repeated names are kept. A "&" or "=" inside a name or value is escaped, so it cannot
// split a pair: the name "a&b" with the value "1" gives "a%26b=1".
QString FunPayLiveAPI::encode(const QList<QPair<QString, QString>>& pairs)
{
    QStringList parts;
    parts.reserve(pairs.size());
    for (const auto& [name, value] : pairs)
        parts.append(percentEncode(name) + u'=' + percentEncode(value));
    return parts.join(u'&');
}

std::optional<qint64> FunPayLiveAPI::intValue(const std::optional<QJsonValue>& value)
{
    if (!value)
        return std::nullopt;
    switch (value->type()) {
    case QJsonValue::Double: {
        if (value->toVariant().typeId() == QMetaType::LongLong)
            return value->toInteger();
        // Fractions are cut toward zero, 3.9 to 3 and -3.9 to -3. The limits are -2^63, which is
        // allowed, and 2^63, which is not; outside them the cast to qint64 would be undefined.
        const double d = std::trunc(value->toDouble());
        if (!std::isfinite(d) || d < -9.2233720368547748e18 || d >= 9.2233720368547758e18)
            return std::nullopt;
        return qint64(d);
    }
    case QJsonValue::String: {
        // A sign, ASCII digits and nothing else, but for one line feed at the very end, which
        // the pattern ^[+-]?[0-9]+$ this stands for let through, and the conversion skips.
        const QString text = value->toString();
        QStringView digits(text);
        if (digits.endsWith(u'\n'))
            digits.chop(1);
        if (digits.startsWith(u'+') || digits.startsWith(u'-'))
            digits = digits.sliced(1);
        if (digits.isEmpty() ||
            !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return std::nullopt;
        bool ok = false;
        // Digits alone do not ensure that the number fits: a value beyond the qint64 range fails
        // here and gives nullopt.
        const qint64 n = text.toLongLong(&ok);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    }
    case QJsonValue::Bool:
        return value->toBool() ? 1 : 0;
    default:
        return std::nullopt;
    }
}

// ---------------------------------------------------------------------------------------------
// Sign-in

QString FunPayLiveAPI::cleanKey(const QString& key)
{
    // Accepts a whole cookie fragment as well as a bare key: golden_key="abc123"; gives abc123,
    // because the group stops at the first character that is no ASCII letter or digit.
    static const QRegularExpression named(
        QStringLiteral(R"re(golden_key["']?\s*[=:]\s*["']?([A-Za-z0-9]+))re"), HTML::defaultOptions());
    QString k = key.trimmed();
    if (const auto m = named.match(k); m.hasMatch())
        k = m.captured(1);
    const auto strip = [](QChar c) { return c == u'"' || c == u'\'' || c == u' ' || c == u';'; };
    qsizetype from = 0, to = k.size();
    // For a key pasted without its name, quotes, spaces and semicolons go from both ends only:
    // 'abc123'; gives abc123. A text made up of nothing else comes out empty, which signIn()
    // refuses.
    while (from < to && strip(k[from]))
        ++from;
    while (to > from && strip(k[to - 1]))
        --to;
    return k.mid(from, to - from);
}

QCoro::Task<Account> FunPayLiveAPI::signIn(QString key)
{
    static const QRegularExpression decimal(QStringLiteral(R"re(^[+-]?[0-9]+$)re"));

    const QString k = cleanKey(key);
    if (k.isEmpty() || !headerSafe(k))
        throw FunPayError::invalidKey();
    // Set before the request, because cookieHeader() reads it. The former session's cookies are
    // dropped so that they do not travel with another key.
    m_goldenKey = k;
    m_cookies.clear();

    // What the home page tells about the signed-in seller, read off the interface thread.
    struct Home {
        qint64 id = 0;
        QString csrf;
        QString userName;
        QString balanceText;
        QString ratingText;
    };
    // Touches no members of this object, since it runs off the interface thread; what it finds
    // travels back in Home.
    const auto readHome = [](const QString& html) {
        const std::optional<QJsonObject> app = FunPayClient::appData(html);
        if (!app)
            throw FunPayError::parse(QStringLiteral("нет data-app-data"));

        const QJsonValue idValue = app->value(QStringLiteral("userId"));
        std::optional<qint64> id;
        // A whole number is taken directly. Other forms go through text, where the pattern refuses
        // what toLongLong() alone would let through, such as leading blanks.
        if (idValue.isDouble() && idValue.toVariant().typeId() == QMetaType::LongLong) {
            id = idValue.toInteger();
        } else {
            const QString text = idValue.isUndefined() ? QStringLiteral("0") : textForm(idValue);
            bool ok = false;
            const qint64 n = text.toLongLong(&ok);
            if (ok && decimal.match(text).hasMatch())
                id = n;
        }
        // A missing userId was read as 0 above, so a page that names no signed-in user ends here,
        // the same as an id of 0.
        if (!id || *id <= 0)
            throw FunPayError::invalidKey();

        Home read;
        read.id = *id;
        const QJsonValue token = app->value(QStringLiteral("csrf-token"));
        read.csrf = token.isString() ? token.toString() : QString();
        // The header texts, read with linear scans (the patterns they stand for backtrack
        // quadratically on a hostile page): the name and balance case-sensitively, the rating in any case.
        const auto headerText = [&html](const QStringList& needles, Qt::CaseSensitivity cs, bool unicodeSpace) {
            const auto found = PageScan::classText(html, needles, cs, unicodeSpace);
            return found ? std::optional<QString>(found->toString()) : std::nullopt;
        };
        // A header text that is not found does not fail the sign-in: the name falls back to
        // "FunPay", and the balance and rating to empty text, which counts as 0 below.
        read.userName = HTML::clean(headerText({QStringLiteral("user-link-name")}, Qt::CaseSensitive, false)
                                        .value_or(QStringLiteral("FunPay")));
        read.balanceText = HTML::clean(
            headerText({QStringLiteral("badge-balance"), QStringLiteral("balances-value")}, Qt::CaseSensitive, false)
                .value_or(QString()));
        read.ratingText =
            headerText({QStringLiteral("rating-mini-count")}, Qt::CaseInsensitive, true).value_or(QString());
        return read;
    };
    const Home home = co_await readPage(QStringLiteral("/"), readHome);

    // Raise categories belong to the account they were learned from.
    if (home.id != m_userId) {
        m_raiseGroups.clear();
        m_categoryNodes.clear();
    }
    // The members change only now, after the page has been loaded and read without an error, so a
    // failure before this point leaves the former id, token and texts in place.
    m_userId = home.id;
    m_csrf = home.csrf;
    m_userName = home.userName;
    m_balanceText = home.balanceText;
    const QString ratingText = home.ratingText;

    Account account;
    account.id = m_userId;
    account.username = m_userName;
    account.displayName = m_userName;
    account.color = QStringLiteral("#4384D0");
    account.balance = HTML::number(m_balanceText).value_or(0);
    // The home page is not read for the frozen sum, reviews, level, verification and joining date,
    // so they get fixed starting values.
    account.frozen = 0;
    account.rating = HTML::number(ratingText).value_or(0);
    account.reviews = 0;
    account.level = 0;
    account.verified = false;
    account.joined = QString();
    account.online = true;
    co_return account;
}
