#include "marketplace/PageScanWalk.h"

// The element scans of one item (a message, an order row, a form): the content, text, inner div,
// number attribute or opening tag of the element with a given class, and the elements of a tag.
namespace PageScan {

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

}  // namespace PageScan
