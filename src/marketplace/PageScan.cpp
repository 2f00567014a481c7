#include "marketplace/PageScan.h"

#include "marketplace/HTML.h"
#include "marketplace/TextScan.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace PageScan {
namespace {

constexpr Qt::CaseSensitivity CI = Qt::CaseInsensitive;

// Case-insensitive searches of ASCII needles go through TextScan: Qt folds every character of the
// page on the way, several times slower.
qsizetype findCI(QStringView text, QStringView needle, qsizetype from)
{
    return TextScan::indexOfCI(text, needle, from);
}

qsizetype find(QStringView text, QStringView needle, qsizetype from, Qt::CaseSensitivity cs)
{
    if (cs == CI)
        return TextScan::indexOfCI(text, needle, from);
    // Qt's search for a text sets up a general matcher even for one character.
    return needle.size() == 1 ? text.indexOf(needle.front(), from) : text.indexOf(needle, from, cs);
}

// PCRE2 checks a subject's UTF-16 on every single match call: on a page searched at hundreds of
// offsets that check alone is quadratic. Checked here once instead, so the calls may skip it.
QRegularExpression::MatchOptions anchoredOptions(QStringView text)
{
    return QRegularExpression::AnchorAtOffsetMatchOption |
           (TextScan::isValidUtf16(text) ? QRegularExpression::DontCheckSubjectStringMatchOption
                                         : QRegularExpression::NoMatchOption);
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c == u'_';
}

// "First occurrence at or after x", remembering the last answer: the readers ask with growing x,
// so each stretch of the page is searched once.
class Finder {
public:
    Finder(QStringView text, QStringView needle, Qt::CaseSensitivity cs) : m_text(text), m_needle(needle), m_cs(cs) {}

    qsizetype next(qsizetype from)
    {
        from = std::max<qsizetype>(from, 0);
        if (m_from >= 0 && from >= m_from && (m_result < 0 || from <= m_result))
            return m_result;
        m_from = from;
        m_result = from > m_text.size() ? -1 : find(m_text, m_needle, from, m_cs);
        return m_result;
    }

private:
    QStringView m_text;
    QStringView m_needle;
    Qt::CaseSensitivity m_cs;
    qsizetype m_from = -1;
    qsizetype m_result = -1;
};

using ClassAttr = ClassAttribute;

// Values cannot contain quotes, so they never overlap: one pass over the page.
std::vector<ClassAttr> classAttrs(QStringView text, const QStringList& needles, Qt::CaseSensitivity cs)
{
    std::vector<ClassAttr> result;
    Finder gt(text, u">", Qt::CaseSensitive);
    static const QString marker = QStringLiteral("class=\"");
    qsizetype at = 0;
    for (;;) {
        const qsizetype c = find(text, marker, at, cs);
        if (c < 0)
            break;
        const qsizetype valueStart = c + marker.size();
        const qsizetype valueEnd = text.indexOf(u'"', valueStart);
        if (valueEnd < 0)
            break;
        const QStringView value = text.sliced(valueStart, valueEnd - valueStart);
        if (std::any_of(needles.cbegin(), needles.cend(), [&](const QString& n) { return find(value, n, 0, cs) >= 0; }))
            result.push_back({c, valueEnd, gt.next(valueEnd + 1)});
        at = c + 1;
    }
    return result;
}

// The attributes of `all` whose value contains the needle, in any case.
std::vector<ClassAttr> withNeedle(QStringView text, const ClassAttributes& all, QStringView needle)
{
    std::vector<ClassAttr> result;
    for (const ClassAttr& a : all) {
        const qsizetype valueStart = a.pos + 7;
        if (findCI(text.sliced(valueStart, a.valueEnd - valueStart), needle, 0) >= 0)
            result.push_back(a);
    }
    return result;
}

// The class attributes whose value holds the needle, found from the needle's occurrences: a page
// has thousands of class attributes and few of them hold a given name. A value holds no quote, so
// the value around an occurrence opens at the last quote before it, and that quote must close
// the marker.
std::vector<ClassAttr> classAttrs(QStringView text, QStringView needle)
{
    if (needle.isEmpty())
        return withNeedle(text, classAttributes(text), needle);
    static const QString marker = QStringLiteral("class=\"");
    std::vector<ClassAttr> result;
    Finder gt(text, u">", Qt::CaseSensitive);
    Finder quotes(text, u"\"", Qt::CaseSensitive);
    qsizetype lastQuote = -1;
    qsizetype scanned = 0;  // lastQuote is the last quote before this place
    for (qsizetype t = findCI(text, needle, 0); t >= 0; t = findCI(text, needle, t + 1)) {
        const qsizetype q = text.sliced(scanned, t - scanned).lastIndexOf(u'"');
        if (q >= 0)
            lastQuote = scanned + q;
        scanned = t;
        const qsizetype c = lastQuote - (marker.size() - 1);
        if (c < 0 || (!result.empty() && result.back().pos == c))
            continue;
        if (findCI(text.sliced(c, marker.size()), marker, 0) != 0)
            continue;
        const qsizetype valueEnd = quotes.next(lastQuote + 1);
        if (valueEnd < 0)
            break;  // no later value closes either
        if (t + needle.size() <= valueEnd)
            result.push_back({c, valueEnd, gt.next(valueEnd + 1)});
    }
    return result;
}

// Walks the opening tags `<TAG\b` left to right. `usable` holds, in page order, the class
// attributes for which the rest of the pattern is known to succeed; the greedy `[^>]*` of the
// pattern settles on the latest of them before the tag's first '>', found by binary search, and
// `finish` gives the end of the match for it. Only the tags that can hold a usable attribute are
// looked at: those after the last '>' before it.
template <typename Finish>
void eachOpening(QStringView text, QStringView tag, const std::vector<ClassAttr>& usable, Finish finish)
{
    const QString open = QStringLiteral("<") + tag.toString();
    const qsizetype n = text.size();
    Finder gt(text, u">", Qt::CaseSensitive);
    qsizetype lastGt = -1;
    qsizetype scanned = 0;  // lastGt is the last '>' before this place
    auto next = usable.begin();
    qsizetype pos = 0;
    while (pos < n) {
        // A tag from pos on holds an attribute only from pos + open.size() on.
        while (next != usable.end() && next->pos < pos + open.size())
            ++next;
        if (next == usable.end())
            break;
        if (next->pos > scanned) {
            const qsizetype g = text.sliced(scanned, next->pos - scanned).lastIndexOf(u'>');
            if (g >= 0)
                lastGt = scanned + g;
            scanned = next->pos;
        }
        const qsizetype i = findCI(text, open, std::max(pos, lastGt + 1));
        if (i < 0)
            break;
        const qsizetype j = i + open.size();
        if (j > next->pos) {
            pos = i;  // no tag before i holds this attribute or a later one
            continue;
        }
        if (j < n && isWordChar(text[j])) {
            pos = i + 1;
            continue;
        }
        qsizetype g = gt.next(j);
        if (g < 0)
            g = n;
        const auto upper = std::lower_bound(usable.begin(), usable.end(), g,
                                            [](const ClassAttr& a, qsizetype v) { return a.pos < v; });
        qsizetype end = -1;
        if (upper != usable.begin() && std::prev(upper)->pos >= j)
            end = finish(i, *std::prev(upper));
        pos = end >= 0 ? end : i + 1;
    }
}

}  // namespace

ClassAttributes classAttributes(QStringView text)
{
    // Values cannot contain quotes, so they never overlap: one pass over the text.
    ClassAttributes result;
    Finder gt(text, u">", Qt::CaseSensitive);
    static const QString marker = QStringLiteral("class=\"");
    for (qsizetype c = findCI(text, marker, 0); c >= 0; c = findCI(text, marker, c + 1)) {
        const qsizetype valueEnd = text.indexOf(u'"', c + marker.size());
        if (valueEnd < 0)
            break;
        result.push_back({c, valueEnd, gt.next(valueEnd + 1)});
    }
    return result;
}

QStringView upToLast(QStringView text, QStringView close)
{
    const qsizetype last = TextScan::lastIndexOfCI(text, close);
    return last < 0 ? QStringView() : text.first(last + close.size());
}

QList<Span> classBlocks(QStringView text, QStringView tag, QStringView needle, QStringView close)
{
    QList<Span> result;
    const qsizetype lastClose = TextScan::lastIndexOfCI(text, close);
    if (lastClose < 0)
        return result;
    const std::vector<ClassAttr> attrs = classAttrs(text, needle);
    // Tag ends grow with the attribute position, so "a closing tag follows" holds for a prefix of attrs.
    const auto usable = std::partition_point(
        attrs.begin(), attrs.end(), [&](const ClassAttr& a) { return a.tagEnd >= 0 && a.tagEnd + 1 <= lastClose; });
    const std::vector<ClassAttr> candidates(attrs.begin(), usable);
    Finder closes(text, close, CI);
    eachOpening(text, tag, candidates, [&](qsizetype start, const ClassAttr& a) -> qsizetype {
        const qsizetype c = closes.next(a.tagEnd + 1);
        if (c < 0)
            return -1;
        result.append({start, c + close.size()});
        return c + close.size();
    });
    return result;
}

QList<Span> tagBlocks(QStringView text, QStringView tag, QStringView needle, QStringView close)
{
    QList<Span> result;
    const QString open = QStringLiteral("<") + tag.toString();
    const qsizetype n = text.size();
    Finder gt(text, u">", Qt::CaseSensitive);
    Finder needles(text, needle, CI);
    Finder closes(text, close, CI);
    qsizetype pos = 0;
    while (pos < n) {
        const qsizetype i = findCI(text, open, pos);
        if (i < 0)
            break;
        const qsizetype j = i + open.size();
        pos = i + 1;
        if (j < n && isWordChar(text[j]))
            continue;
        const qsizetype g = gt.next(j);
        if (g < 0)
            break;  // no '>' after this point: no later tag can close either
        const qsizetype k = needles.next(j);
        if (k < 0)
            break;
        if (k + needle.size() > g)
            continue;
        const qsizetype c = closes.next(g + 1);
        if (c < 0)
            break;
        result.append({i, c + close.size()});
        pos = c + close.size();
    }
    return result;
}

std::optional<Span> offerEditorForm(QStringView text)
{
    static const QString open = QStringLiteral("<form");
    static const QString needle = QStringLiteral("form-offer-editor");
    static const QString close = QStringLiteral("</form>");
    const qsizetype n = text.size();
    Finder gt(text, u">", Qt::CaseSensitive);
    Finder needles(text, needle, CI);
    Finder closes(text, close, CI);
    qsizetype pos = 0;
    while (pos < n) {
        const qsizetype i = findCI(text, open, pos);
        if (i < 0)
            return std::nullopt;
        const qsizetype j = i + open.size();
        pos = i + 1;
        if (j < n && isWordChar(text[j]))
            continue;
        qsizetype g = gt.next(j);
        if (g < 0)
            g = n;
        qsizetype k = needles.next(j);
        if (k < 0)
            return std::nullopt;
        if (k + needle.size() > g)
            continue;
        // The greedy `[^>]*` settles on the last needle inside the tag.
        for (qsizetype later = findCI(text, needle, k + 1); later >= 0 && later + needle.size() <= g;
             later = findCI(text, needle, later + 1))
            k = later;
        const qsizetype c = closes.next(k + needle.size());
        if (c < 0)
            return std::nullopt;
        return Span{i, c + close.size()};
    }
    return std::nullopt;
}

std::optional<Span> nodeForm(QStringView text)
{
    static const QString open = QStringLiteral("<form");
    static const QString marker = QStringLiteral("name=\"node_id\"");
    static const QString close = QStringLiteral("</form>");
    const qsizetype n = text.size();
    qsizetype pos = 0;
    while (pos < n) {
        const qsizetype i = findCI(text, open, pos);
        if (i < 0)
            return std::nullopt;
        const qsizetype j = i + open.size();
        if (j < n && isWordChar(text[j])) {
            pos = i + 1;
            continue;
        }
        // The first form start with the marker and a closing tag after it wins; if the first
        // start has none, no later start can.
        const qsizetype m = findCI(text, marker, j);
        if (m < 0)
            return std::nullopt;
        const qsizetype c = findCI(text, close, m + marker.size());
        if (c < 0)
            return std::nullopt;
        return Span{i, c + close.size()};
    }
    return std::nullopt;
}

std::optional<QStringView> classContent(QStringView text, QStringView needle, QStringView close)
{
    return classContent(text, classAttributes(text), needle, close);
}

std::optional<QStringView> classContent(QStringView text, const ClassAttributes& all, QStringView needle,
                                        QStringView close)
{
    // Later attributes end their tags no earlier, so if the first one finds no closing text after
    // its tag, none does: the first attribute decides.
    const std::vector<ClassAttr> attrs = withNeedle(text, all, needle);
    if (attrs.empty() || attrs.front().tagEnd < 0)
        return std::nullopt;
    const qsizetype from = attrs.front().tagEnd + 1;
    const qsizetype c = findCI(text, close, from);
    if (c < 0)
        return std::nullopt;
    return text.sliced(from, c - from);
}

std::optional<QStringView> classText(QStringView text, const QStringList& needles, Qt::CaseSensitivity cs,
                                     bool unicodeSpace)
{
    const auto space = [unicodeSpace](QChar c) {
        return unicodeSpace ? c.isSpace()
                            : (c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r');
    };
    qsizetype tried = -1;
    for (const ClassAttr& a : classAttrs(text, needles, cs)) {
        // Attributes of one tag share its end and so its outcome; later tags end later.
        if (a.tagEnd < 0)
            return std::nullopt;
        if (a.tagEnd == tried)
            continue;
        tried = a.tagEnd;
        const qsizetype from = a.tagEnd + 1;
        qsizetype w = from;
        while (w < text.size() && space(text[w]))
            ++w;
        if (w < text.size() && text[w] != u'<') {
            const qsizetype lt = text.indexOf(u'<', w);
            return text.sliced(w, (lt < 0 ? text.size() : lt) - w);
        }
        if (w > from)  // the blanks give one back to the group, which needs a character
            return text.sliced(w - 1, 1);
    }
    return std::nullopt;
}

std::optional<QStringView> classInnerDiv(QStringView text, QStringView needle)
{
    return classInnerDiv(text, classAttributes(text), needle);
}

std::optional<QStringView> classInnerDiv(QStringView text, const ClassAttributes& all, QStringView needle)
{
    const std::vector<ClassAttr> attrs = withNeedle(text, all, needle);
    if (attrs.empty() || attrs.front().tagEnd < 0)
        return std::nullopt;
    // The lazy gap takes the first "<div" after the tag; a later one ends its tag no earlier and
    // so finds no "</div>" where the first found none. Likewise for later attributes.
    const qsizetype div = findCI(text, u"<div", attrs.front().tagEnd + 1);
    if (div < 0)
        return std::nullopt;
    const qsizetype g = text.indexOf(u'>', div + 4);
    if (g < 0)
        return std::nullopt;
    const qsizetype c = findCI(text, u"</div>", g + 1);
    if (c < 0)
        return std::nullopt;
    return text.sliced(g + 1, c - g - 1);
}

std::optional<QStringView> classNumberAttr(QStringView text, QStringView needle, QStringView attr)
{
    return classNumberAttr(text, classAttributes(text), needle, attr);
}

std::optional<QStringView> classNumberAttr(QStringView text, const ClassAttributes& all, QStringView needle,
                                           QStringView attr)
{
    // Every ATTR="digits-and-dots" of the text; such occurrences never overlap.
    const QString marker = attr.toString() + QStringLiteral("=\"");
    struct Occurrence {
        qsizetype start, end, valueStart;
    };
    std::vector<Occurrence> found;
    for (qsizetype at = findCI(text, marker, 0); at >= 0; at = findCI(text, marker, at + 1)) {
        const qsizetype valueStart = at + marker.size();
        qsizetype k = valueStart;
        while (k < text.size() && ((text[k] >= u'0' && text[k] <= u'9') || text[k] == u'.'))
            ++k;
        if (k > valueStart && k < text.size() && text[k] == u'"')
            found.push_back({at, k + 1, valueStart});
    }
    if (found.empty())
        return std::nullopt;
    // After the class value the greedy [^>]* settles on the last occurrence before the tag's end.
    for (const ClassAttr& a : withNeedle(text, all, needle)) {
        const qsizetype limit = a.tagEnd >= 0 ? a.tagEnd : text.size();
        auto it = std::upper_bound(found.begin(), found.end(), limit,
                                   [](qsizetype v, const Occurrence& o) { return v < o.end; });
        if (it == found.begin())
            continue;
        --it;
        if (it->start > a.valueEnd)
            return text.sliced(it->valueStart, it->end - 1 - it->valueStart);
    }
    return std::nullopt;
}

std::optional<Span> tagWithClass(QStringView text, QStringView tag, QStringView needle)
{
    return tagWithClass(text, classAttributes(text), tag, needle);
}

std::optional<Span> tagWithClass(QStringView text, const ClassAttributes& all, QStringView tag, QStringView needle)
{
    const std::vector<ClassAttr> attrs = withNeedle(text, all, needle);
    if (attrs.empty())
        return std::nullopt;
    const QString open = QStringLiteral("<") + tag.toString();
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype i = findCI(text, open, pos);
        if (i < 0)
            return std::nullopt;
        const qsizetype from = i + open.size();
        const qsizetype g = text.indexOf(u'>', from);
        const qsizetype limit = g < 0 ? text.size() : g;
        // The class attributes that start inside this tag; the greedy [^>]* prefers the last.
        auto last = std::lower_bound(attrs.begin(), attrs.end(), limit,
                                     [](const ClassAttr& a, qsizetype v) { return a.pos < v; });
        while (last != attrs.begin() && std::prev(last)->pos >= from) {
            --last;
            if (last->tagEnd >= 0)
                return Span{i, last->tagEnd + 1};
        }
        if (g < 0)
            return std::nullopt;
        // Every start inside this tag sees a subset of these attributes.
        pos = g;
    }
    return std::nullopt;
}

namespace {

// The opening tags `<TAG\b` that a pattern <TAG\b…>…CLOSE may start at, left to right, in a text
// already cut after its last CLOSE: those whose first '>' comes before that last CLOSE, as the
// content must begin after the tag. `tryAt(i, g)` tries the tag at i whose '>' is at g and gives
// where the walk goes on.
template <typename TryAt>
void eachTagBeforeLastClose(QStringView bounded, QStringView tag, qsizetype closeSize, TryAt tryAt)
{
    const qsizetype lastClose = bounded.size() - closeSize;
    const QString open = QStringLiteral("<") + tag.toString();
    Finder gt(bounded, u">", Qt::CaseSensitive);
    qsizetype pos = 0;
    while (pos < bounded.size()) {
        const qsizetype i = findCI(bounded, open, pos);
        if (i < 0)
            break;
        const qsizetype j = i + open.size();
        if (j < bounded.size() && isWordChar(bounded[j])) {
            pos = i + 1;
            continue;
        }
        const qsizetype g = gt.next(j);
        if (g < 0 || g + 1 > lastClose)
            break;
        pos = tryAt(i, g);
    }
}

}  // namespace

QList<QRegularExpressionMatch> tagMatches(QStringView text, QStringView tag, const QRegularExpression& pattern,
                                          QStringView close)
{
    QList<QRegularExpressionMatch> result;
    const QStringView bounded = upToLast(text, close);
    if (bounded.isEmpty() || !pattern.isValid())
        return result;
    const QRegularExpression::MatchOptions options = anchoredOptions(bounded);
    eachTagBeforeLastClose(bounded, tag, close.size(), [&](qsizetype i, qsizetype g) {
        const QRegularExpressionMatch m = pattern.match(bounded, i, QRegularExpression::NormalMatch, options);
        if (!m.hasMatch())
            return g;
        result.append(m);
        return std::max(m.capturedEnd(0), i + 1);
    });
    return result;
}

QList<Element> elements(QStringView text, QStringView tag, const QRegularExpression& open,
                        const QRegularExpression& whole, QStringView close)
{
    QList<Element> result;
    const QStringView bounded = upToLast(text, close);
    if (bounded.isEmpty() || !open.isValid() || !whole.isValid())
        return result;
    const QRegularExpression::MatchOptions options = anchoredOptions(bounded);
    Finder closes(bounded, close, CI);
    eachTagBeforeLastClose(bounded, tag, close.size(), [&](qsizetype i, qsizetype g) {
        // The whole pattern tries the opening tag's readings in the order `open` does; the first
        // one with CLOSE somewhere after it wins, with the first such CLOSE.
        const QRegularExpressionMatch o = open.match(bounded, i, QRegularExpression::NormalMatch, options);
        if (!o.hasMatch())
            return g;
        Element element;
        const qsizetype c = closes.next(o.capturedEnd(0));
        if (c >= 0) {
            element = {{i, c + close.size()}, o.capturedTexts(), {o.capturedEnd(0), c}};
        } else {
            const QRegularExpressionMatch m = whole.match(bounded, i, QRegularExpression::NormalMatch, options);
            if (!m.hasMatch())
                return g;
            const int last = whole.captureCount();
            QStringList groups = m.capturedTexts().mid(0, last);
            groups[0] = bounded.sliced(i, m.capturedStart(last) - i).toString();
            element = {{i, m.capturedEnd(0)}, groups, {m.capturedStart(last), m.capturedEnd(last)}};
        }
        result.append(element);
        return std::max(element.whole.end, i + 1);
    });
    return result;
}

QList<Section> sections(const QString& text)
{
    static const QRegularExpression link(
        QStringLiteral(R"re(<a\b[^>]*href="[^"]*/(?:lots|chips)/(\d+)/"[^>]*>([\s\S]*?)</a>)re"),
        HTML::defaultOptions());
    QList<Section> result;
    const QStringView page(text);
    const QStringView bounded = upToLast(page, u"</a>");
    if (bounded.isEmpty())
        return result;
    const std::vector<ClassAttr> attrs = classAttrs(bounded, u"offer-list-title-container");
    Finder h3s(bounded, u"<h3", CI);
    Finder gt(bounded, u">", Qt::CaseSensitive);
    Finder anchors(bounded, u"<a", CI);
    const QRegularExpression::MatchOptions linkOptions = anchoredOptions(bounded);

    // The first heading link at or after x, remembered for growing x.
    struct Link {
        qsizetype start = -1, end = -1;
        QString node, title;
    };
    qsizetype memoFrom = -1;
    std::optional<Link> memo;
    auto firstLink = [&](qsizetype x) -> std::optional<Link> {
        if (memoFrom >= 0 && x >= memoFrom && (!memo || x <= memo->start))
            return memo;
        memoFrom = x;
        memo.reset();
        for (qsizetype k = anchors.next(x); k >= 0; k = anchors.next(k + 1)) {
            const QRegularExpressionMatch m = link.match(bounded, k, QRegularExpression::NormalMatch, linkOptions);
            if (m.hasMatch()) {
                memo = Link{k, m.capturedEnd(0), m.captured(1), m.captured(2)};
                break;
            }
        }
        return memo;
    };

    // Where the heading link is found from the end of a class attribute's tag, or nothing. Success
    // only gets easier the earlier the tag ends, and tag ends grow along attrs: the attributes that
    // can succeed form a prefix, found by binary search.
    const auto linkAfter = [&](const ClassAttr& a) -> std::optional<Link> {
        if (a.tagEnd < 0)
            return std::nullopt;
        const qsizetype h3 = h3s.next(a.tagEnd + 1);
        if (h3 < 0)
            return std::nullopt;
        const qsizetype h3End = gt.next(h3 + 3);
        if (h3End < 0)
            return std::nullopt;
        return firstLink(h3End + 1);
    };
    const auto usableEnd =
        std::partition_point(attrs.begin(), attrs.end(), [&](const ClassAttr& a) { return linkAfter(a).has_value(); });
    const std::vector<ClassAttr> usable(attrs.begin(), usableEnd);
    eachOpening(bounded, u"div", usable, [&](qsizetype start, const ClassAttr& a) -> qsizetype {
        const std::optional<Link> l = linkAfter(a);
        if (!l)
            return -1;
        result.append({{start, l->end}, l->node, l->title});
        return l->end;
    });
    return result;
}

QList<Heading> gameHeadings(const QString& text)
{
    return gameHeadings(text, TextScan::isValidUtf16(text));
}

QList<Heading> gameHeadings(const QString& text, bool validUtf16)
{
    static const QRegularExpression dataId(QStringLiteral(R"re(data-id="(\d+)")re"), HTML::defaultOptions());
    QList<Heading> result;
    const QStringView page(text);
    // The data-id="digits" that follow a class value inside its tag. Occurrences never overlap one
    // another, so those a search of the whole page would find there are exactly those found by
    // searching each tag alone; tags that share a stretch search it once.
    struct DataId {
        qsizetype start, end;
        QString id;
    };
    std::vector<DataId> ids;
    const auto byPattern = [&] {
        ids.clear();
        for (auto it = dataId.globalMatch(page); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            ids.push_back({m.capturedStart(0), m.capturedEnd(0), m.captured(1)});
        }
    };
    const std::vector<ClassAttr> attrs = classAttrs(page, u"game-title");
    // By hand, unless \d might meet a digit of another script, or the text is one no pattern
    // matches in.
    static const QString marker = QStringLiteral("data-id=\"");
    const auto byHand = [&] {
        qsizetype scanned = 0;
        for (const ClassAttr& a : attrs) {
            const qsizetype limit = a.tagEnd >= 0 ? a.tagEnd : page.size();
            const QStringView tag = page.first(limit);
            qsizetype pos = std::max(a.valueEnd + 1, scanned);
            scanned = std::max(scanned, limit);
            for (qsizetype at = findCI(tag, marker, pos); at >= 0; at = findCI(tag, marker, pos)) {
                const qsizetype digits = at + marker.size();
                qsizetype end = digits;
                while (end < page.size() && page[end] >= u'0' && page[end] <= u'9')
                    ++end;
                if (end < page.size() && page[end].unicode() >= 0x80)
                    return false;
                if (end > digits && end < page.size() && page[end] == u'"') {
                    ids.push_back({at, end + 1, page.sliced(digits, end - digits).toString()});
                    pos = end + 1;
                } else {
                    pos = at + 1;
                }
            }
        }
        return true;
    };
    if (!validUtf16 || !byHand())
        byPattern();
    // After the class value, `[^>]*data-id="(\d+)"` takes the last such attribute before the next '>'.
    const auto lastIdIn = [&](const ClassAttr& a) -> const DataId* {
        const qsizetype from = a.valueEnd + 1;
        const qsizetype limit = a.tagEnd >= 0 ? a.tagEnd : page.size();
        auto it =
            std::lower_bound(ids.begin(), ids.end(), limit, [](const DataId& d, qsizetype v) { return d.end <= v; });
        if (it == ids.begin())
            return nullptr;
        --it;
        return it->start >= from ? &*it : nullptr;
    };
    std::vector<ClassAttr> usable;
    for (const ClassAttr& a : attrs) {
        if (lastIdIn(a))
            usable.push_back(a);
    }
    eachOpening(page, u"div", usable, [&](qsizetype start, const ClassAttr& a) -> qsizetype {
        const DataId* d = lastIdIn(a);
        result.append({start, d->id});
        return d->end;
    });
    return result;
}

}  // namespace PageScan
