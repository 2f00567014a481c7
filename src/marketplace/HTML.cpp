#include "marketplace/HTML.h"

#include "marketplace/HtmlEntities.h"
#include "marketplace/TextScan.h"

#include <algorithm>

namespace HTML {

QRegularExpression::PatternOptions defaultOptions()
{
    return QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption |
           QRegularExpression::UseUnicodePropertiesOption;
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

namespace {

bool isAsciiWord(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

// \s among ASCII characters.
bool isAsciiSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

std::optional<QString> attrByPattern(QStringView text, QStringView name)
{
    const QRegularExpression pattern = regex(QStringLiteral("\\b") + QRegularExpression::escape(name.toString()) +
                                             QStringLiteral("\\s*=\\s*\"([^\"]*)\""));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1);
}

}  // namespace

std::optional<QString> attr(const QString& text, const QString& name)
{
    return attr(QStringView(text), QStringView(name));
}

std::optional<QString> attr(QStringView text, QStringView name)
{
    // \bNAME\s*=\s*"([^"]*)" by hand. Where the answer hangs on Unicode character classes (a word
    // boundary after a non-ASCII character, a non-ASCII character where blanks may stand) the
    // pattern itself decides.
    const bool plainName = !name.isEmpty() && isAsciiWord(name[0].unicode()) &&
                           std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!plainName)
        return attrByPattern(text, name);
    if (!TextScan::isValidUtf16(text))
        return std::nullopt;  // as the pattern: no match at all in such a text
    const qsizetype size = text.size();
    for (qsizetype at = TextScan::indexOfCI(text, name); at >= 0; at = TextScan::indexOfCI(text, name, at + 1)) {
        if (at > 0) {
            const char16_t before = text[at - 1].unicode();
            if (before >= 0x80)
                return attrByPattern(text, name);
            if (isAsciiWord(before))
                continue;
        }
        qsizetype i = at + name.size();
        bool unicode = false;
        const auto blanks = [&] {
            while (i < size && isAsciiSpace(text[i].unicode()))
                ++i;
            unicode = i < size && text[i].unicode() >= 0x80;
        };
        blanks();
        if (unicode)
            return attrByPattern(text, name);
        if (i >= size || text[i] != u'=')
            continue;
        ++i;
        blanks();
        if (unicode)
            return attrByPattern(text, name);
        if (i >= size || text[i] != u'"')
            continue;
        const qsizetype close = text.indexOf(u'"', i + 1);
        if (close < 0)
            return std::nullopt;  // a later start would need a closing quote further on still
        return text.sliced(i + 1, close - i - 1).toString();
    }
    return std::nullopt;
}

QString decode(QString text)
{
    const qsizetype firstAmp = text.indexOf(u'&');
    if (firstAmp < 0)
        return text;
    // One pass, left to right. The same as replacing each entry over the whole text in turn with
    // "&amp;" last: entries cannot overlap (only their first character is "&"), and no replacement
    // but the last one's can be part of an entry.
    struct Entry {
        QStringView entity;
        QStringView replacement;
    };
    static const Entry table[] = {
        {u"&quot;", u"\""},      {u"&#34;", u"\""},       {u"&#39;", u"'"},        {u"&apos;", u"'"},
        {u"&lt;", u"<"},         {u"&gt;", u">"},         {u"&nbsp;", u" "},       {u"&laquo;", u"«"},
        {u"&raquo;", u"»"},      {u"&mdash;", u"\u2014"}, {u"&ndash;", u"\u2013"}, {u"&#8377;", u"\u20B9"},
        {u"&#8381;", u"\u20BD"}, {u"&amp;", u"&"},
    };
    const QStringView in(text);
    QString out;
    qsizetype done = 0;
    for (qsizetype amp = firstAmp; amp >= 0; amp = in.indexOf(u'&', amp + 1)) {
        const QStringView rest = in.sliced(amp);
        for (const Entry& e : table) {
            if (rest.startsWith(e.entity)) {
                if (out.isNull())
                    out.reserve(text.size());
                out.append(in.sliced(done, amp - done));
                out.append(e.replacement);
                done = amp + e.entity.size();
                amp = done - 1;
                break;
            }
        }
    }
    if (out.isNull())
        return text;
    out.append(in.sliced(done));
    return out;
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
    // The names pages write all the time, answered before the table search: each is a whole run
    // of letters ended by ";", which the table search below would take as it stands.
    static const std::pair<QStringView, QStringView> common[] = {
        {u"amp;", u"&"}, {u"lt;", u"<"}, {u"gt;", u">"}, {u"quot;", u"\""}, {u"nbsp;", u"\u00A0"}, {u"apos;", u"'"},
    };
    const QStringView after = text.sliced(at + 1);
    for (const auto& [name, replacement] : common) {
        if (after.startsWith(name)) {
            out.append(replacement);
            return name.size() + 1;
        }
    }
    qsizetype run = 0;
    const qsizetype limit = HtmlEntities::longestName();
    while (run < limit && at + 1 + run < text.size() && isAsciiAlnum(text[at + 1 + run]))
        ++run;
    if (run == 0)
        return 0;
    // The longest name wins: the whole run with its ";" first, then ever shorter legacy names.
    if (at + 1 + run < text.size() && text[at + 1 + run] == u';') {
        if (const char16_t* found = HtmlEntities::lookup(text.sliced(at + 1, run + 1))) {
            out.append(QStringView(found));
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
        out.append(QStringView(found));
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
QString replaceTags(QString text, QStringView open, qsizetype minInner, QStringView by)
{
    QString out;
    qsizetype pos = 0;
    qsizetype search = 0;
    while (search < text.size()) {
        const qsizetype i = TextScan::indexOfCI(text, open, search);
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
        if (out.isNull())
            out.reserve(text.size());
        out.append(QStringView(text).sliced(pos, i - pos));
        out.append(by);
        pos = search = g + 1;
    }
    if (out.isNull())
        return text;
    out.append(QStringView(text).sliced(pos));
    return out;
}

char16_t lowerAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// Replaces every match of <br\s*/?> and of </(p|div)>, case-insensitive, with a line feed.
// The end of the match at text[i] == '<', or -1.
qsizetype lineBreakEnd(QStringView text, qsizetype i)
{
    const qsizetype n = text.size();
    if (i + 2 < n && lowerAscii(text[i + 1].unicode()) == u'b' && lowerAscii(text[i + 2].unicode()) == u'r') {
        qsizetype k = i + 3;
        while (k < n && TextScan::isPatternSpace(text[k].unicode()))
            ++k;
        if (k < n && text[k] == u'/')
            ++k;
        return k < n && text[k] == u'>' ? k + 1 : -1;
    }
    return -1;
}

qsizetype blockEnd(QStringView text, qsizetype i)
{
    const qsizetype n = text.size();
    if (i + 1 >= n || text[i + 1] != u'/')
        return -1;
    if (i + 3 < n && lowerAscii(text[i + 2].unicode()) == u'p' && text[i + 3] == u'>')
        return i + 4;
    if (i + 5 < n && lowerAscii(text[i + 2].unicode()) == u'd' && lowerAscii(text[i + 3].unicode()) == u'i' &&
        lowerAscii(text[i + 4].unicode()) == u'v' && text[i + 5] == u'>')
        return i + 6;
    return -1;
}

QString replaceEach(QString text, qsizetype (*matchEnd)(QStringView, qsizetype), QStringView by)
{
    const QStringView in(text);
    QString out;
    qsizetype done = 0;
    for (qsizetype i = in.indexOf(u'<'); i >= 0; i = in.indexOf(u'<', i + 1)) {
        const qsizetype end = matchEnd(in, i);
        if (end < 0)
            continue;
        if (out.isNull())
            out.reserve(text.size());
        out.append(in.sliced(done, i - done));
        out.append(by);
        done = end;
        i = end - 1;
    }
    if (out.isNull())
        return text;
    out.append(in.sliced(done));
    return out;
}

// The four replacements of stripTags, each over the result of the one before, as the patterns
// <br\s*/?>, <img[^>]*>, </(p|div)> and <[^>]+> would make them.
// The steps that stand for patterns change nothing in a text with a broken surrogate pair, as a
// pattern finds nothing in it.
QString withoutTags(QString text)
{
    if (!text.contains(u'<'))
        return text;
    if (TextScan::isValidUtf16(text))
        text = replaceEach(std::move(text), &lineBreakEnd, u"\n");
    text = replaceTags(std::move(text), u"<img", 0, u" \U0001F5BC ");
    if (TextScan::isValidUtf16(text))
        text = replaceEach(std::move(text), &blockEnd, u"\n");
    return replaceTags(std::move(text), u"<", 1, u"");
}

}  // namespace

QString stripTags(const QString& html)
{
    return decode(withoutTags(html)).trimmed();
}

QString clean(const QString& html)
{
    QString text = decode(stripTags(html));
    if (!TextScan::isValidUtf16(text))
        return text.trimmed();
    // Every run of \s to one blank; untouched when there is no run but single blanks.
    const QStringView in(text);
    QString out;
    qsizetype done = 0;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (!TextScan::isPatternSpace(in[i].unicode()))
            continue;
        qsizetype end = i + 1;
        while (end < in.size() && TextScan::isPatternSpace(in[end].unicode()))
            ++end;
        if (end == i + 1 && in[i] == u' ')
            continue;
        if (out.isNull())
            out.reserve(text.size());
        out.append(in.sliced(done, i - done));
        out.append(u' ');
        done = end;
        i = end - 1;
    }
    if (out.isNull())
        return text.trimmed();
    out.append(in.sliced(done));
    return out.trimmed();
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
    // Each character is dropped, kept or changed on its own, so one pass does all five steps.
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : std::as_const(text)) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == 0x00A0 || u == 0x20BD || u == u'$')
            continue;
        kept.append(u == u',' ? QChar(u'.') : c);
    }
    kept = std::move(kept).trimmed();
    if (!isDecimal(kept))
        return std::nullopt;
    bool ok = false;
    const double value = kept.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

}  // namespace HTML
