#include "marketplace/HTML.h"

#include <QHash>
#include <QMutex>

namespace HTML {

QRegularExpression::PatternOptions defaultOptions()
{
    return QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption
        | QRegularExpression::UseUnicodePropertiesOption;
}

QRegularExpression regex(const QString& pattern)
{
    return QRegularExpression(pattern, defaultOptions());
}

QList<QStringList> all(const QString& text, const QRegularExpression& pattern)
{
    QList<QStringList> result;
    if (!pattern.isValid())
        return result;
    const int groups = pattern.captureCount();
    auto it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QStringList row;
        row.reserve(groups + 1);
        for (int g = 0; g <= groups; ++g)
            row.append(m.captured(g));
        result.append(row);
    }
    return result;
}

QList<QStringList> all(const QString& text, const QString& pattern)
{
    return all(text, regex(pattern));
}

std::optional<QString> first(const QString& text, const QRegularExpression& pattern)
{
    if (!pattern.isValid() || pattern.captureCount() < 1)
        return std::nullopt;
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1);
}

std::optional<QString> attr(const QString& text, const QString& name)
{
    // Readers ask for a handful of names over and over: compile each once.
    static QMutex mutex;
    static QHash<QString, QRegularExpression> cache;
    QRegularExpression pattern;
    {
        QMutexLocker lock(&mutex);
        auto it = cache.find(name);
        if (it == cache.end()) {
            it = cache.insert(name,
                regex(QStringLiteral("\\b") + QRegularExpression::escape(name) + QStringLiteral("\\s*=\\s*\"([^\"]*)\"")));
        }
        pattern = *it;
    }
    return first(text, pattern);
}

QString decode(QString text)
{
    if (!text.contains(u'&'))
        return text;
    static const std::pair<const char16_t*, const char16_t*> table[] = {
        {u"&quot;", u"\""},
        {u"&#34;", u"\""},
        {u"&#39;", u"'"},
        {u"&apos;", u"'"},
        {u"&lt;", u"<"},
        {u"&gt;", u">"},
        {u"&nbsp;", u" "},
        {u"&laquo;", u"«"},
        {u"&raquo;", u"»"},
        {u"&mdash;", u"\u2014"},
        {u"&ndash;", u"\u2013"},
        {u"&#8377;", u"\u20B9"},
        {u"&#8381;", u"\u20BD"},
        // Last, so that a doubly escaped entity comes out as written once ("&lt;"), whatever the page.
        {u"&amp;", u"&"},
    };
    for (const auto& [entity, replacement] : table)
        text.replace(QString::fromUtf16(entity), QString::fromUtf16(replacement));
    return text;
}

QString stripTags(const QString& html)
{
    static const QRegularExpression br(QStringLiteral(R"re(<br\s*/?>)re"), defaultOptions());
    static const QRegularExpression img(QStringLiteral(R"re(<img[^>]*>)re"), defaultOptions());
    static const QRegularExpression blockEnd(QStringLiteral(R"re(</(p|div)>)re"), defaultOptions());
    static const QRegularExpression tag(QStringLiteral(R"re(<[^>]+>)re"), defaultOptions());
    QString text = html;
    if (text.contains(u'<')) {
        text.replace(br, QStringLiteral("\n"));
        text.replace(img, QStringLiteral(" \U0001F5BC "));
        text.replace(blockEnd, QStringLiteral("\n"));
        text.remove(tag);
    }
    return decode(std::move(text)).trimmed();
}

QString clean(const QString& html)
{
    static const QRegularExpression spaces(QStringLiteral(R"re(\s+)re"), defaultOptions());
    QString text = decode(stripTags(html));
    text.replace(spaces, QStringLiteral(" "));
    return text.trimmed();
}

std::optional<double> number(QString text)
{
    static const QRegularExpression decimal(QStringLiteral(R"re(^[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?$)re"));
    text.remove(u' ');
    text.remove(QChar(0x00A0));
    text.replace(u',', u'.');
    text.remove(QChar(0x20BD));
    text.remove(u'$');
    text = text.trimmed();
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

}  // namespace HTML
