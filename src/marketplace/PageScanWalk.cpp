#include "marketplace/PageScanWalk.h"

namespace PageScan {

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

}  // namespace PageScan
