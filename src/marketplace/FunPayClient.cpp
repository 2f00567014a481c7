/*
 * Pulls single values out of page text and reads the JSON object embedded in it. appData() ties
 * the helpers together: it takes the attribute's text with firstMatch(), unescapes it with
 * decodeEntities() and parses the result. A missing attribute, broken JSON and a JSON value that
 * is no object all come back as nullopt.
 */
#include "marketplace/FunPayClient.h"

#include <QHash>
#include <QJsonDocument>
#include <QMutex>

namespace FunPayClient {

QRegularExpression::PatternOptions options()
{
    return QRegularExpression::DotMatchesEverythingOption | QRegularExpression::UseUnicodePropertiesOption;
}

std::optional<QString> firstMatch(const QString& text, const QRegularExpression& pattern)
{
    if (!pattern.isValid() || pattern.captureCount() < 1)
        return std::nullopt;
    const QRegularExpressionMatch m = pattern.match(text);
    // The start is -1 when group 1 took no part, which keeps an absent group apart from one that
    // matched empty text.
    if (!m.hasMatch() || m.capturedStart(1) < 0)
        return std::nullopt;
    return m.captured(1);
}

std::optional<QString> firstMatch(const QString& text, const QString& pattern)
{
    static QMutex mutex;
    static QHash<QString, QRegularExpression> cache;
    QRegularExpression re;
    {
        // The lock covers only the shared cache. Matching runs after it is released, on a copy,
        // which is cheap because QRegularExpression is implicitly shared.
        QMutexLocker lock(&mutex);
        auto it = cache.find(pattern);
        if (it == cache.end())
            it = cache.insert(pattern, QRegularExpression(pattern, options()));
        re = *it;
    }
    return firstMatch(text, re);
}

QString decodeEntities(QString text)
{
    if (!text.contains(u'&'))
        return text;
    static const std::pair<const char16_t*, const char16_t*> table[] = {
        {u"&quot;", u"\""}, {u"&#34;", u"\""}, {u"&#39;", u"'"}, {u"&apos;", u"'"},
        {u"&lt;", u"<"},    {u"&gt;", u">"},   {u"&nbsp;", u" "},
        {u"&amp;", u"&"},  // last: a doubly escaped entity is unescaped once only
    };
    // "&amp;lt;" contains no "&lt;", so the earlier rows pass over it and it ends as "&lt;".
    for (const auto& [entity, replacement] : table)
        text.replace(QString::fromUtf16(entity), QString::fromUtf16(replacement));
    return text;
}

std::optional<QJsonObject> appData(const QString& html)
{
    static const QRegularExpression attribute(QStringLiteral(R"re(data-app-data="([^"]+)")re"), options());
    const std::optional<QString> raw = firstMatch(html, attribute);
    if (!raw)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(decodeEntities(*raw).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

}  // namespace FunPayClient
