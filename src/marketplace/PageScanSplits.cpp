#include "marketplace/HTML.h"
#include "marketplace/PageScanWalk.h"

// The page-wide splitting steps: the blocks of a page (every dialog item, every order item), the
// offer form, the section and game headings of the front page.
namespace PageScan {
namespace {

// Walks the opening tags `<TAG\b` that hold the needle before their first '>', left to right: the
// `<TAG\b[^>]*NEEDLE` that tagBlocks() and offerEditorForm() start with. `visit(i, k, g)` gets the
// tag's start, the first needle inside it and the tag's first '>' (-1 if none follows), and gives
// where the walk goes on, or -1 to stop.
template <typename Visit> void eachTagHolding(QStringView text, QStringView tag, QStringView needle, Visit visit)
{
    const QString open = QStringLiteral("<") + tag.toString();
    const qsizetype n = text.size();
    Finder gt(text, u">", Qt::CaseSensitive);
    Finder needles(text, needle, CI);
    qsizetype pos = 0;
    while (pos < n) {
        const qsizetype i = findCI(text, open, pos);
        if (i < 0)
            return;
        const qsizetype j = i + open.size();
        pos = i + 1;
        if (j < n && isWordChar(text[j]))
            continue;
        const qsizetype g = gt.next(j);
        const qsizetype k = needles.next(j);
        if (k < 0)
            return;  // no needle after this point: no later tag holds one either
        if (k + needle.size() > (g < 0 ? n : g))
            continue;
        pos = visit(i, k, g);
        if (pos < 0)
            return;
    }
}

}  // namespace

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
    Finder closes(text, close, CI);
    eachTagHolding(text, tag, needle, [&](qsizetype i, qsizetype, qsizetype g) -> qsizetype {
        if (g < 0)
            return -1;  // no '>' after this point: no later tag can close either
        const qsizetype c = closes.next(g + 1);
        if (c < 0)
            return -1;
        result.append({i, c + close.size()});
        return c + close.size();
    });
    return result;
}

std::optional<Span> offerEditorForm(QStringView text)
{
    static const QString needle = QStringLiteral("form-offer-editor");
    static const QString close = QStringLiteral("</form>");
    std::optional<Span> result;
    // The first form tag that holds the needle decides: if no closing tag follows it, none follows a
    // later one.
    eachTagHolding(text, u"form", needle, [&](qsizetype i, qsizetype k, qsizetype g) -> qsizetype {
        const qsizetype tagEnd = g < 0 ? text.size() : g;
        // The greedy `[^>]*` settles on the last needle inside the tag.
        for (qsizetype later = findCI(text, needle, k + 1); later >= 0 && later + needle.size() <= tagEnd;
             later = findCI(text, needle, later + 1))
            k = later;
        const qsizetype c = findCI(text, close, k + needle.size());
        if (c >= 0)
            result = Span{i, c + close.size()};
        return -1;
    });
    return result;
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
