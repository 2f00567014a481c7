#include "marketplace/TextScan.h"

#include <QChar>
#include <QVarLengthArray>

#include <emmintrin.h>

namespace TextScan {
namespace {

constexpr char16_t kLongS = 0x017F;
constexpr char16_t kKelvin = 0x212A;
constexpr char16_t kDottedI = 0x0130;

char16_t lowerAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

bool isAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// The first index from `from` whose unit is `n` (a lower-case ASCII character) in either case, or
// `extra`. Eight units at a time: the readers spend most of their time looking for the next '<'.
[[gnu::always_inline]] inline qsizetype findUnit(const char16_t* p, qsizetype size, qsizetype from, char16_t n,
                                                 char16_t extra)
{
    const bool letter = n >= u'a' && n <= u'z';
    const __m128i wanted = _mm_set1_epi16(short(n));
    const __m128i fold = _mm_set1_epi16(short(letter ? 0x20 : 0));
    const __m128i other = _mm_set1_epi16(short(extra));
    qsizetype i = from;
    for (; i + 8 <= size; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i hit = _mm_or_si128(_mm_cmpeq_epi16(_mm_or_si128(v, fold), wanted), _mm_cmpeq_epi16(v, other));
        const int mask = _mm_movemask_epi8(hit);
        if (mask != 0)
            return i + (__builtin_ctz(unsigned(mask)) >> 1);
    }
    for (; i < size; ++i) {
        const char16_t c = p[i];
        if ((letter ? lowerAscii(c) : c) == n || c == extra)
            return i;
    }
    return -1;
}

// Whether text unit c equals the lower-case ASCII character n under case folding.
bool folds(char16_t c, char16_t n)
{
    if (c < 0x80)
        return lowerAscii(c) == n;
    return (c == kLongS && n == u's') || (c == kKelvin && n == u'k');
}

using Needle = QVarLengthArray<char16_t, 32>;

Needle lowered(QStringView needle)
{
    Needle out;
    for (const QChar c : needle)
        out.append(lowerAscii(c.unicode()));
    return out;
}

// How a needle character (lower-case ASCII) is met under case folding: by itself, by itself in
// either case, or also by a character beyond ASCII (U+017F for s, U+212A for k).
enum class Fold { None, Case, Wide };

Fold foldOf(char16_t n)
{
    return n == u's' || n == u'k' ? Fold::Wide : n >= u'a' && n <= u'z' ? Fold::Case : Fold::None;
}

// Which of the eight units from `at` meet n: all ones in the places that do.
template <Fold F> [[gnu::always_inline]] inline __m128i hits(const char16_t* at, char16_t n)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    if constexpr (F == Fold::None)
        return _mm_cmpeq_epi16(v, _mm_set1_epi16(short(n)));
    const __m128i h = _mm_cmpeq_epi16(_mm_or_si128(v, _mm_set1_epi16(0x20)), _mm_set1_epi16(short(n)));
    if constexpr (F == Fold::Case)
        return h;
    return _mm_or_si128(h, _mm_cmpeq_epi16(v, _mm_set1_epi16(short(n == u's' ? kLongS : kKelvin))));
}

[[gnu::always_inline]] inline bool matchesAt(const char16_t* p, const char16_t* n, qsizetype length)
{
    for (qsizetype j = 0; j < length; ++j) {
        if (!folds(p[j], n[j]))
            return false;
    }
    return true;
}

// Sixteen starts at a time from `start` while all sixteen lie at or before `last`, tested on the
// needle's characters k and k2; the first match, or -1 with `start` where the blocks stopped.
template <Fold A, Fold B>
qsizetype blocks(const char16_t* p, const char16_t* n, qsizetype length, qsizetype k, qsizetype k2, qsizetype& start,
                 qsizetype last)
{
    const char16_t a = n[k];
    const char16_t b = n[k2];
    for (; start + 16 <= last + 1; start += 16) {
        const __m128i low = _mm_and_si128(hits<A>(p + start + k, a), hits<B>(p + start + k2, b));
        const __m128i high = _mm_and_si128(hits<A>(p + start + 8 + k, a), hits<B>(p + start + 8 + k2, b));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
        while (mask != 0) {
            const qsizetype at = start + __builtin_ctz(mask);
            if (matchesAt(p + at, n, length))
                return at;
            mask &= mask - 1;
        }
    }
    return -1;
}

template <Fold A>
qsizetype blocksFor(Fold b, const char16_t* p, const char16_t* n, qsizetype length, qsizetype k, qsizetype k2,
                    qsizetype& start, qsizetype last)
{
    switch (b) {
    case Fold::None: return blocks<A, Fold::None>(p, n, length, k, k2, start, last);
    case Fold::Case: return blocks<A, Fold::Case>(p, n, length, k, k2, start, last);
    case Fold::Wide: break;
    }
    return blocks<A, Fold::Wide>(p, n, length, k, k2, start, last);
}

// The search itself, for a needle of lower-case ASCII. Sixteen starts at a time are tested on two
// of the needle's characters: its first one that is no letter (in markup, '<', '=', '-' and '"'
// are rarer than any letter), else its first, and its last. Two places let through far fewer
// false starts than one: "/lots/" would stop at every closing tag on its '/' alone. When the last
// is the same character ("/lots/" again), the middle one stands in for it, or every "</a></li>"
// would pass.
qsizetype search(const char16_t* p, qsizetype size, const char16_t* n, qsizetype length, qsizetype from)
{
    qsizetype k = 0;
    while (k < length && n[k] >= u'a' && n[k] <= u'z')
        ++k;
    if (k == length)
        k = 0;
    qsizetype k2 = length - 1;
    if (length > 2 && n[k2] == n[k])
        k2 = length / 2;
    if (k2 == k)
        k2 = (k + 1) % length;
    const qsizetype last = size - length;  // the last start
    qsizetype start = from;
    qsizetype found = -1;
    switch (foldOf(n[k])) {
    case Fold::None: found = blocksFor<Fold::None>(foldOf(n[k2]), p, n, length, k, k2, start, last); break;
    case Fold::Case: found = blocksFor<Fold::Case>(foldOf(n[k2]), p, n, length, k, k2, start, last); break;
    case Fold::Wide: found = blocksFor<Fold::Wide>(foldOf(n[k2]), p, n, length, k, k2, start, last); break;
    }
    if (found >= 0)
        return found;
    for (; start <= last; ++start) {
        if (matchesAt(p + start, n, length))
            return start;
    }
    return -1;
}

}  // namespace

qsizetype indexOfCI(QStringView text, QStringView needle, qsizetype from)
{
    // Both checks in one branch-free pass: the readers call this tens of thousands of times a page.
    const char16_t* units = needle.utf16();
    const qsizetype length = needle.size();
    unsigned wide = 0;
    unsigned upper = 0;
    for (qsizetype j = 0; j < length; ++j) {
        wide |= units[j] & 0xFF80u;
        upper |= unsigned(char16_t(units[j] - u'A') < 26);
    }
    if (wide != 0)
        return text.indexOf(needle, from, Qt::CaseInsensitive);
    const bool lower = upper == 0;
    const qsizetype size = text.size();
    if (from < 0 || from + length > size)
        return -1;
    if (length == 0)
        return from;
    if (lower)
        return search(text.utf16(), size, needle.utf16(), length, from);
    const Needle n = lowered(needle);
    return search(text.utf16(), size, n.data(), length, from);
}

qsizetype lastIndexOfCI(QStringView text, QStringView needle)
{
    if (!isAscii(needle) || needle.isEmpty())
        return text.lastIndexOf(needle, -1, Qt::CaseInsensitive);
    const qsizetype length = needle.size();
    if (length > text.size())
        return -1;
    const Needle n = lowered(needle);
    const char16_t* p = text.utf16();
    for (qsizetype i = text.size() - length; i >= 0; --i) {
        if (!folds(p[i], n[0]))
            continue;
        qsizetype j = 1;
        while (j < length && folds(p[i + j], n[j]))
            ++j;
        if (j == length)
            return i;
    }
    return -1;
}

bool containsLowered(QStringView text, QStringView needle)
{
    const qsizetype length = needle.size();
    if (length == 0)
        return true;
    const char16_t* p = text.utf16();
    const qsizetype size = text.size();
    // Lower-casing U+0130 gives "i" and a combining dot: an "i" that ends the needle.
    const auto matches = [&](char16_t c, qsizetype j) {
        const char16_t n = needle[j].unicode();
        if (c < 0x80)
            return lowerAscii(c) == n;
        return (c == kKelvin && n == u'k') || (c == kDottedI && n == u'i' && j == length - 1);
    };
    const char16_t first = needle[0].unicode();
    const char16_t extra = first == u'k' ? kKelvin : first == u'i' && length == 1 ? kDottedI : first;
    for (qsizetype i = 0; i + length <= size; ++i) {
        i = findUnit(p, size - length + 1, i, first, extra);
        if (i < 0)
            return false;
        qsizetype j = 1;
        while (j < length && matches(p[i + j], j))
            ++j;
        if (j == length)
            return true;
    }
    return false;
}

bool isValidUtf16(QStringView text)
{
    const char16_t* p = text.utf16();
    const qsizetype size = text.size();
    const __m128i mask = _mm_set1_epi16(short(0xF800));
    const __m128i surrogate = _mm_set1_epi16(short(0xD800));
    qsizetype i = 0;
    // Eight units at a time up to the next surrogate, that one by hand, then on at full speed: a
    // page with an emoji in its header is otherwise checked one unit at a time after it.
    while (i < size) {
        for (; i + 8 <= size; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const int hits = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, mask), surrogate));
            if (hits != 0) {
                i += __builtin_ctz(unsigned(hits)) >> 1;
                break;
            }
        }
        for (; i < size; ++i) {
            const char16_t c = p[i];
            if (c < 0xD800 || c > 0xDFFF)
                continue;
            if (c >= 0xDC00 || i + 1 >= size || p[i + 1] < 0xDC00 || p[i + 1] > 0xDFFF)
                return false;
            i += 2;
            break;
        }
    }
    return true;
}

bool isPatternSpace(char16_t c)
{
    return QChar::isSpace(char32_t(c)) || c == 0x180E;
}

}  // namespace TextScan
