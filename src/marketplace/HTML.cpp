#include "marketplace/HTML.h"

#include "marketplace/HtmlEntities.h"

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

namespace {

bool isAsciiAlnum(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

// Code points 0x80-0x9F of a numeric reference mean what windows-1252 puts there.
char32_t windows1252(char32_t cp)
{
    static const char16_t table[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                       0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    return cp >= 0x80 && cp <= 0x9F ? table[cp - 0x80] : cp;
}

// A numeric reference at text[at] == '&', text[at + 1] == '#': appends its character and returns
// the length consumed, or 0 when it is none (no digits).
qsizetype numericReference(QStringView text, qsizetype at, QString& out)
{
    qsizetype i = at + 2;
    const bool hex = i < text.size() && (text[i] == u'x' || text[i] == u'X');
    if (hex)
        ++i;
    const qsizetype digitsStart = i;
    char32_t cp = 0;
    bool overflow = false;
    for (; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        int digit = -1;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (hex && u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (hex && u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        if (digit < 0)
            break;
        if (!overflow) {
            cp = cp * (hex ? 16 : 10) + char32_t(digit);
            overflow = cp > 0x10FFFF;
        }
    }
    if (i == digitsStart)
        return 0;
    if (i < text.size() && text[i] == u';')
        ++i;
    if (overflow || cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    cp = windows1252(cp);
    out.append(QString::fromUcs4(&cp, 1));
    return i - at;
}

// A named reference at text[at] == '&': appends its text and returns the length consumed, or 0.
qsizetype namedReference(QStringView text, qsizetype at, RefContext context, QString& out)
{
    qsizetype run = 0;
    const qsizetype limit = HtmlEntities::longestName();
    while (run < limit && at + 1 + run < text.size() && isAsciiAlnum(text[at + 1 + run]))
        ++run;
    if (run == 0)
        return 0;
    // The longest name wins: the whole run with its ";" first, then ever shorter legacy names.
    if (at + 1 + run < text.size() && text[at + 1 + run] == u';') {
        if (const char16_t* found = HtmlEntities::lookup(text.sliced(at + 1, run + 1))) {
            out.append(QString::fromUtf16(found));
            return run + 2;
        }
    }
    for (qsizetype length = run; length > 0; --length) {
        const char16_t* found = HtmlEntities::lookup(text.sliced(at + 1, length));
        if (!found)
            continue;
        const qsizetype next = at + 1 + length;
        if (context == RefContext::Attribute && next < text.size() && (text[next] == u'=' || isAsciiAlnum(text[next])))
            return 0;
        out.append(QString::fromUtf16(found));
        return length + 1;
    }
    return 0;
}

}  // namespace

bool tagHasAttribute(QStringView tag, QStringView name)
{
    const auto space = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; };
    qsizetype i = 0;
    if (i < tag.size() && tag[i] == u'<')
        ++i;
    while (i < tag.size() && !space(tag[i]) && tag[i] != u'/' && tag[i] != u'>')
        ++i;  // the tag name
    while (i < tag.size()) {
        while (i < tag.size() && (space(tag[i]) || tag[i] == u'/'))
            ++i;
        if (i >= tag.size() || tag[i] == u'>')
            return false;
        const qsizetype nameStart = i;
        ++i;  // a name may begin with '='
        while (i < tag.size() && !space(tag[i]) && tag[i] != u'/' && tag[i] != u'>' && tag[i] != u'=')
            ++i;
        if (tag.sliced(nameStart, i - nameStart).compare(name, Qt::CaseInsensitive) == 0)
            return true;
        while (i < tag.size() && space(tag[i]))
            ++i;
        if (i >= tag.size() || tag[i] != u'=')
            continue;
        ++i;
        while (i < tag.size() && space(tag[i]))
            ++i;
        if (i < tag.size() && (tag[i] == u'"' || tag[i] == u'\'')) {
            const qsizetype close = tag.indexOf(tag[i], i + 1);
            i = close < 0 ? tag.size() : close + 1;
        } else {
            while (i < tag.size() && !space(tag[i]) && tag[i] != u'>')
                ++i;
        }
    }
    return false;
}

QString decodeReferences(QStringView text, RefContext context)
{
    if (!text.contains(u'&'))
        return text.toString();
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype amp = text.indexOf(u'&', i);
        if (amp < 0) {
            out.append(text.sliced(i));
            break;
        }
        out.append(text.sliced(i, amp - i));
        const bool numeric = amp + 1 < text.size() && text[amp + 1] == u'#';
        const qsizetype used = numeric ? numericReference(text, amp, out) : namedReference(text, amp, context, out);
        if (used == 0) {
            out.append(u'&');
            i = amp + 1;
        } else {
            i = amp + used;
        }
    }
    return out;
}

namespace {

// Replaces every match of <OPEN[^>]*> (minInner 0) or <OPEN[^>]+> (minInner 1) with `by`, left to
// right. A regular expression retries every '<' up to the end of a text that lacks '>', which is
// quadratic on a hostile message; this scan never looks at a character twice for long.
QString replaceTags(const QString& text, QStringView open, qsizetype minInner, QStringView by)
{
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    qsizetype search = 0;
    while (search < text.size()) {
        const qsizetype i = text.indexOf(open, search, Qt::CaseInsensitive);
        if (i < 0)
            break;
        const qsizetype from = i + open.size();
        const qsizetype g = text.indexOf(u'>', from);
        if (g < 0)
            break;  // no '>' anywhere after: nothing further can match
        if (g - from < minInner) {
            search = i + 1;
            continue;
        }
        out.append(QStringView(text).sliced(pos, i - pos));
        out.append(by);
        pos = search = g + 1;
    }
    out.append(QStringView(text).sliced(pos));
    return out;
}

}  // namespace

QString stripTags(const QString& html)
{
    static const QRegularExpression br(QStringLiteral(R"re(<br\s*/?>)re"), defaultOptions());
    static const QRegularExpression blockEnd(QStringLiteral(R"re(</(p|div)>)re"), defaultOptions());
    QString text = html;
    if (text.contains(u'<')) {
        text.replace(br, QStringLiteral("\n"));
        text = replaceTags(text, u"<img", 0, u" \U0001F5BC ");
        text.replace(blockEnd, QStringLiteral("\n"));
        text = replaceTags(text, u"<", 1, u"");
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

namespace {

// ^[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?$ in one pass: as a backtracking pattern it
// tries every split of a long digit run between its two digit groups, quadratic on a hostile price.
bool isDecimal(QStringView t)
{
    const auto digit = [&t](qsizetype i) { return i < t.size() && t[i] >= u'0' && t[i] <= u'9'; };
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    const qsizetype intStart = i;
    while (digit(i))
        ++i;
    const bool intDigits = i > intStart;
    if (i < t.size() && t[i] == u'.')
        ++i;
    const qsizetype fracStart = i;
    while (digit(i))
        ++i;
    if (!intDigits && i == fracStart)
        return false;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        const qsizetype expStart = i;
        while (digit(i))
            ++i;
        if (i == expStart)
            return false;
    }
    return i == t.size();
}

}  // namespace

std::optional<double> number(QString text)
{
    text.remove(u' ');
    text.remove(QChar(0x00A0));
    text.replace(u',', u'.');
    text.remove(QChar(0x20BD));
    text.remove(u'$');
    text = text.trimmed();
    if (!isDecimal(text))
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

}  // namespace HTML
