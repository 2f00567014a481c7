#pragma once

#include "marketplace/PageScan.h"
#include "marketplace/TextScan.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

// The search primitives and the tag/class-attribute walk that the PageScan*.cpp files share: the
// page-wide splitting steps and the per-item element scans find their tags and class attributes
// the same way. Only those files include this.
namespace PageScan {

constexpr Qt::CaseSensitivity CI = Qt::CaseInsensitive;

// Case-insensitive searches of ASCII needles go through TextScan: Qt folds every character of the
// page on the way, several times slower.
inline qsizetype findCI(QStringView text, QStringView needle, qsizetype from)
{
    return TextScan::indexOfCI(text, needle, from);
}

inline qsizetype find(QStringView text, QStringView needle, qsizetype from, Qt::CaseSensitivity cs)
{
    if (cs == CI)
        return TextScan::indexOfCI(text, needle, from);
    // Qt's search for a text sets up a general matcher even for one character.
    return needle.size() == 1 ? text.indexOf(needle.front(), from) : text.indexOf(needle, from, cs);
}

// PCRE2 checks a subject's UTF-16 on every single match call: on a page searched at hundreds of
// offsets that check alone is quadratic. Checked here once instead, so the calls may skip it.
inline QRegularExpression::MatchOptions anchoredOptions(QStringView text)
{
    return QRegularExpression::AnchorAtOffsetMatchOption |
           (TextScan::isValidUtf16(text) ? QRegularExpression::DontCheckSubjectStringMatchOption
                                         : QRegularExpression::NoMatchOption);
}

inline bool isWordChar(QChar c)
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

// Every class attribute whose value holds one of the needles, compared with `cs`.
std::vector<ClassAttr> classAttrs(QStringView text, const QStringList& needles, Qt::CaseSensitivity cs);
// The attributes of `all` whose value contains the needle, in any case.
std::vector<ClassAttr> withNeedle(QStringView text, const ClassAttributes& all, QStringView needle);
// The class attributes whose value holds the needle, in any case, found from its occurrences.
std::vector<ClassAttr> classAttrs(QStringView text, QStringView needle);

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

}  // namespace PageScan
